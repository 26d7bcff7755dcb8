/*
 * Passes the arguments after the program name to the command-line runner, with a hook that adds
 * the engine systems first and the game after them.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/EngineSystems.h"
#include "app/GameSetup.h"

int main(int argc, char** argv) {
    kickvane::AppHooks hooks;
    hooks.addSystems = [](kickvane::RunContext& context) {
        kickvane::AddEngineSystems(context);
        kickvane::AddGame(context);
    };
    return kickvane::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::move(hooks), std::cout,
                                    std::cerr);
}
