/*
 * Turns an argument list into an exit code. Options are parsed first, help and version are
 * answered on out, and anything else is handed to a Runner together with the hooks. A bad command
 * line or an exception that escapes the run becomes a message on err and its own code.
 */
#include "app/CommandLine.h"

#include <ostream>

#include "app/ExitCode.h"
#include "engine/core/Log.h"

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
    // Help is tested before the version, so a line holding both prints only the help text.
    if (options.help) {
        out << HelpText();
        return ExitOk;
    }
    if (options.version) {
        out << "kickvane " << Version() << "\n";
        return ExitOk;
    }
    // The last catch: whatever escapes the run ends in a message and an exit code, never an abort.
    try {
        return Runner(std::move(options), std::move(hooks)).Run(err);
    } catch (const std::exception& e) {
        err << "kickvane: stopped by an unexpected failure: " << e.what() << "\n";
        engine::Log::FileOnly(engine::LogLevel::Error, std::string("stopped by an unexpected failure: ") + e.what());
    } catch (...) {
        err << "kickvane: stopped by an unexpected failure\n";
        engine::Log::FileOnly(engine::LogLevel::Error, "stopped by an unexpected failure");
    }
    // Reached only from the two handlers above, since a finished run returns its own code.
    return ExitRuntimeFailure;
}

}  // namespace kickvane
