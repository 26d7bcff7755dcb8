#include <iostream>
#include <string>
#include <vector>

#include "tools/save_tool/SaveTool.h"

// The engine's log lines go to standard error, so "get KEY > file" stays clean.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return kickvane::RunSaveTool(args, std::cin, std::cout, std::cerr);
}
