#pragma once
#include <string>

namespace Tromlet {

// The English name of a system-language number as the device reports it (10 is English); the
// phrase tables are named by these. Empty for a number outside the list.
std::string SystemLanguageName(int number);

}  // namespace Tromlet
