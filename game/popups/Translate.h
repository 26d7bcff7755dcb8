#pragma once
#include <string>

namespace Tromlet {

// The phrase of a key in the current language; empty for an unknown key, or while the phrase
// table is not loaded yet.
std::string Translate(const std::string& key);

}  // namespace Tromlet
