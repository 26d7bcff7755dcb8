#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "app/Runner.h"

namespace kickvane {

// The whole kickvane program behind main(): reads the arguments (without the program name), answers
// --help and --version, and runs. Returns the exit code (see ExitCode.h).
int RunCommandLine(const std::vector<std::string>& args, AppHooks hooks, std::ostream& out, std::ostream& err);

// The program's version, as the build was configured.
const char* Version();

}  // namespace kickvane
