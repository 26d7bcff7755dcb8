#include "app/CommandLine.h"

#include <ostream>

#include "app/ExitCode.h"

#ifndef KV_VERSION
#define KV_VERSION "unknown"
#endif

namespace kickvane {

const char* Version() { return KV_VERSION; }

int RunCommandLine(const std::vector<std::string>& args, AppHooks hooks, std::ostream& out, std::ostream& err) {
    Options options;
    try {
        options = ParseOptions(args);
    } catch (const UsageError& e) {
        err << "kickvane: " << e.what() << "\n" << UsageText();
        return ExitUsageError;
    }
    if (options.help) {
        out << HelpText();
        return ExitOk;
    }
    if (options.version) {
        out << "kickvane " << Version() << "\n";
        return ExitOk;
    }
    return Runner(std::move(options), std::move(hooks)).Run(err);
}

}  // namespace kickvane
