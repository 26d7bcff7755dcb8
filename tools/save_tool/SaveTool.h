#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace kickvane {

enum SaveToolExit { SaveToolOk = 0, SaveToolFailed = 1, SaveToolUsage = 2 };

// kickvane-save: shows the stored player and device records decrypted, exports one to a JSON file,
// imports one from a JSON file (checked against the record's members, then encrypted as the game
// does), and reads or writes an entry's stored text as it is. args are the arguments after the
// program name; in is read for "set KEY -".
int RunSaveTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

std::string SaveToolUsageText();

}  // namespace kickvane
