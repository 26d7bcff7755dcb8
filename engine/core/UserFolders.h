#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// The per-user base folder the XDG rules name by an environment variable ("XDG_DATA_HOME",
// "XDG_CONFIG_HOME"), else the given folder under the home directory (".local/share", ".config").
// Empty when neither the variable nor a home directory is known. Relative values are ignored, as
// the rules ask.
std::filesystem::path UserBaseFolder(const char* variable, std::string_view underHome);

// $HOME when it is absolute, else the home directory of the password file; empty when unknown.
std::filesystem::path HomeDirectory();

}  // namespace engine
