#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DemoScene.h"
#include "app/EngineSystems.h"

int main(int argc, char** argv) {
    kickvane::AppHooks hooks;
    hooks.registerScenes = kickvane::RegisterDemoScene;
    hooks.addSystems = kickvane::AddEngineSystems;
    hooks.describers.push_back(kickvane::DescribeDemoComponent);
    return kickvane::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::move(hooks), std::cout,
                                    std::cerr);
}
