#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "tools/server/ServerOptions.h"

// Log lines go to standard error; standard output carries only the "Listening on" line.
int main(int argc, char** argv) {
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        return kickvane::server::RunServer(args, std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "kickvane-server: " << error.what() << "\n";
        return 1;
    } catch (...) {
        std::cerr << "kickvane-server: unknown failure\n";
        return 1;
    }
}
