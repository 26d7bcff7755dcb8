#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "tools/save_tool/SaveTool.h"

// The engine's log lines go to standard error, so "get KEY > file" stays clean.
int main(int argc, char** argv) {
    // The last catch: whatever the tool itself did not report ends in a message and exit 1.
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        return kickvane::RunSaveTool(args, std::cin, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "kickvane-save: stopped by an unexpected failure: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "kickvane-save: stopped by an unexpected failure\n";
    }
    return 1;
}
