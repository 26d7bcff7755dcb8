#pragma once

namespace kickvane {

// What the kickvane executable returns; scripts and CI tell failures apart by these.
enum ExitCode : int {
    ExitOk = 0,
    ExitRuntimeFailure = 1,
    ExitUsageError = 2,
    ExitScriptError = 3,
};

}  // namespace kickvane
