/*
 * Runs one command line against the game's saved data: it prints, exports or imports whole records
 * as JSON, or reads and writes a single raw entry. RunSaveTool has the arguments parsed into a
 * Command, and Dispatch checks that completely before it builds a Session, which opens the save
 * when the command first asks for it. Record types are described by a table of RecordKind values,
 * so the record commands need no code of their own for each type. Problems travel as exceptions up
 * to RunSaveTool, which turns them into a message and an exit code.
 */
#include "tools/save_tool/SaveTool.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/json/JsonRecord.h"
#include "engine/platform/Settings.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/SafeFile.h"
#include "game/data/DeviceData.h"
#include "game/data/LocalSave.h"
#include "game/data/PlayerPrefManager.h"
#include "game/data/UserData.h"
#include "game/framework/Const.h"

namespace kickvane {
namespace {

using engine::JsonValue;

// A mistake in the command line itself. RunSaveTool answers it with the usage text and its own
// exit code, unlike a Failure.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure to report and stop on; the message is for the person at the terminal.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// After Parse, words holds at least the command in words[0], followed by its arguments. An empty
// dataDir or settings means the flag was not given, because TakeFlag refuses empty values.
struct Command {
    std::string dataDir;
    std::string settings;
    std::vector<std::string> words;
};

// What the inspector needs to know about one record type.
struct RecordKind {
    // Both the key the record is stored under and the name typed on the command line.
    std::string key;
    // The JSON of a default-constructed record, which CheckMembers uses as the pattern for member
    // names and for which members may be null.
    JsonValue emptyJson;
    // Reads the checked JSON into the record and stores it, written at once.
    std::function<bool(Tromlet::LocalSave&, const JsonValue&)> store;
};

// The lambda captures nothing; T alone ties the key, the pattern and the conversion together. If
// FromJson throws, Save is never reached and the stored record stays as it was.
template <class T>
RecordKind KindOf() {
    return {Tromlet::PlayerPrefManager::GetKey<T>(), engine::ToJson(T{}), [](Tromlet::LocalSave& save, const JsonValue& json) {
                T record{};
                engine::FromJson(json, record);
                return save.Save(Tromlet::PlayerPrefManager::GetKey<T>(), &record, true);
            }};
}

const std::vector<RecordKind>& Kinds() {
    // Built on the first call and kept until the program ends, so the references KindNamed hands
    // out stay valid. A type added here must also be added to the message in KindNamed and to the
    // usage text.
    static const std::vector<RecordKind> kinds{KindOf<Tromlet::UserData>(), KindOf<Tromlet::DeviceData>()};
    return kinds;
}

const RecordKind& KindNamed(const std::string& name) {
    for (const RecordKind& kind : Kinds()) {
        // The comparison is exact, so upper and lower case count.
        if (kind.key == name) return kind;
    }
    throw UsageError("unknown record \"" + name + "\"; the records are User and Device");
}

// "--flag VALUE" and "--flag=VALUE"; false when arg is not that flag.
bool TakeFlag(const std::vector<std::string>& args, size_t& i, const std::string& flag, std::string& value) {
    const std::string& arg = args[i];
    // Matches only at the start of arg and only with the equals sign: "--data-dir=saves" gives
    // substr(11), "saves", while "--data-directory=saves" is not this flag.
    if (arg.rfind(flag + "=", 0) == 0) {
        value = arg.substr(flag.size() + 1);
    } else if (arg == flag) {
        if (i + 1 >= args.size()) throw UsageError(flag + " needs a value");
        // Moves the caller's index as well, so the loop in Parse does not see the value again as a
        // word.
        value = args[++i];
    } else {
        return false;
    }
    // Catches "--settings=" and an empty argument after the flag.
    if (value.empty()) throw UsageError(flag + " needs a value");
    return true;
}

Command Parse(const std::vector<std::string>& args) {
    Command command;
    for (size_t i = 0; i < args.size(); ++i) {
        // Flags may stand before or after the command, and a repeated flag keeps its last value.
        if (TakeFlag(args, i, "--data-dir", command.dataDir) || TakeFlag(args, i, "--settings", command.settings)) continue;
        // A lone "-" passes as a word because set reads standard input for it. A text that begins
        // with a dash, such as -5, is taken for an option and has to come through standard input.
        if (args[i].size() > 1 && args[i][0] == '-' && args[i] != "-") throw UsageError("unknown option " + args[i]);
        command.words.push_back(args[i]);
    }
    // CheckUsage and Dispatch read words[0] without a test and rely on this.
    if (command.words.empty()) throw UsageError("no command given");
    return command;
}

// No record comes near this; a larger file or text is refused before it is read whole.
constexpr size_t kMaxRecordBytes = engine::PrefStore::MaxValueBytes;

std::string TooLarge(const std::string& what) {
    return what + " is larger than " + std::to_string(kMaxRecordBytes) + " bytes; no record is that large";
}

std::string ReadFile(const std::filesystem::path& path) {
    std::string bytes, error;
    // Only Failed leaves the switch, to be thrown below with the text from error.
    switch (engine::ReadWholeFile(path, bytes, error, kMaxRecordBytes)) {
        case engine::ReadResult::Read: return bytes;
        case engine::ReadResult::Missing: throw Failure("cannot read " + path.string() + ": no such file");
        case engine::ReadResult::TooLarge: throw Failure(TooLarge(path.string()));
        case engine::ReadResult::Failed: break;
    }
    throw Failure(error);
}

// At most one byte past the limit, so an endless stream is refused instead of held in memory.
std::string ReadLimited(std::istream& in) {
    std::string text;
    char buffer[64 * 1024];
    while (in && text.size() <= kMaxRecordBytes) {
        in.read(buffer, sizeof buffer);
        // The last read usually comes up short and sets the fail bit, yet gcount still tells how
        // many bytes arrived, so they are appended before the loop ends.
        text.append(buffer, static_cast<size_t>(in.gcount()));
    }
    if (text.size() > kMaxRecordBytes) throw Failure(TooLarge("the text on standard input"));
    return text;
}

// The game's own files, chosen by the game's own rules.
class Session {
public:
    // The game secret is loaded here so that it is in place before either method below opens the
    // save.
    explicit Session(const Command& command) : _dataDir(engine::DataDir::Resolve(command.dataDir)) {
        Tromlet::Const::LoadGameSecret(engine::Settings::Load(command.settings));
    }

    // Reading needs a store that is there: a mistyped folder must not look like an empty save. It
    // takes no lock and changes nothing, even when the store is damaged.
    Tromlet::LocalSave& ForReading() {
        std::filesystem::path file = _dataDir / engine::PrefStore::FileName;
        // symlink_status does not follow a link, so a link counts as present even when its target
        // is gone. With ec an error does not throw; it ends in the "no saved game" message.
        std::error_code ec;
        if (_dataDir.empty() || !std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
            throw Failure("no saved game at " + file.string());
        engine::PrefStore::OpenOptions options;
        options.readOnly = true;
        return Open(options);
    }
    // The store stays locked until the command ends, so the whole read-modify-write is ours.
    Tromlet::LocalSave& ForWriting() { return Open({}); }

private:
    // The first call fixes the options, and a later one would get the same save back whatever it
    // asked for. Each command therefore uses just one of ForReading and ForWriting.
    Tromlet::LocalSave& Open(engine::PrefStore::OpenOptions options) {
        if (!_save) _save.emplace(_dataDir, options);
        if (_save->DataDirPath().empty()) throw Failure("the data directory " + _dataDir.string() + " cannot be used");
        if (std::string why = _save->Unusable(); !why.empty()) throw Failure(why);
        return *_save;
    }

    std::filesystem::path _dataDir;
    // Empty until a command asks for it, because the way to open it depends on the command. It is
    // destroyed with the Session, at the end of Dispatch.
    std::optional<Tromlet::LocalSave> _save;
};

// Why a write stored nothing: the store's own reason, or an entry over its limit.
std::string NotStored(Tromlet::LocalSave& save) {
    const std::string& why = save.Store().LastSaveError();
    return "nothing was stored: " +
           (why.empty() ? "the entry would be larger than the " + std::to_string(kMaxRecordBytes) + " bytes it may hold"
                        : why);
}

// The record decrypted and parsed; none when not stored. Throws Failure when unreadable.
std::optional<JsonValue> ReadRecord(Tromlet::LocalSave& save, const std::string& key) {
    // Errors from reading and from parsing both become a Failure, the type Show catches to go on
    // with the next record.
    try {
        std::optional<std::string> text = save.ReadJson(key);
        if (!text) return std::nullopt;
        return engine::ParseJson(*text);
    } catch (const std::exception& e) {
        throw Failure("the stored " + key + " record cannot be read: " + e.what());
    }
}

int Show(Session& session, const Command& command, std::ostream& out, std::ostream& err) {
    Tromlet::LocalSave& save = session.ForReading();
    int exit = SaveToolOk;
    for (const RecordKind& kind : Kinds()) {
        // With a name given, the other kinds are skipped. CheckUsage has already looked the name
        // up, so KindNamed does not throw here.
        if (command.words.size() == 2 && KindNamed(command.words[1]).key != kind.key) continue;
        try {
            std::optional<JsonValue> json = ReadRecord(save, kind.key);
            // A record that is not stored is a normal answer here, while Export treats it as a
            // Failure.
            out << kind.key << ": " << (json ? json->dump(2) : "(not stored)") << "\n";
        } catch (const Failure& e) {
            // One unreadable record does not hide the others: if User fails and Device can be
            // read, Device is still printed and the exit code is SaveToolFailed.
            err << "kickvane-save: " << e.what() << "\n";
            exit = SaveToolFailed;
        }
    }
    return exit;
}

int Export(Session& session, const Command& command, std::ostream& out) {
    // CheckUsage demands exactly two arguments, so words[1] and words[2] exist here and in Import.
    const RecordKind& kind = KindNamed(command.words[1]);
    std::optional<JsonValue> json = ReadRecord(session.ForReading(), kind.key);
    if (!json) throw Failure("no " + kind.key + " record is stored");
    std::string error;
    // The target is touched only after the record was read, so a failed read leaves an existing
    // file alone.
    if (!engine::WriteFileAtomically(command.words[2], json->dump(2) + "\n", error)) throw Failure(error);
    out << "Exported " << kind.key << " to " << command.words[2] << "\n";
    return SaveToolOk;
}

// Exactly the record's members, each of its type; null only where the record can hold none.
void CheckMembers(const RecordKind& kind, const JsonValue& json) {
    if (!json.is_object()) throw Failure("the file does not hold a JSON object");
    // Problems are collected, not thrown one by one, so a single run lists them together. A
    // misspelt member shows up twice: as unknown under its wrong name and as missing under the
    // right one.
    std::string problems;
    for (const auto& [name, value] : json.items()) {
        if (!kind.emptyJson.contains(name)) {
            problems += "\n  unknown member \"" + name + "\"";
        } else if (value.is_null() && (kind.emptyJson[name].is_number() || kind.emptyJson[name].is_boolean())) {
            problems += "\n  member \"" + name + "\" cannot be null";
        }
    }
    for (const auto& [name, value] : kind.emptyJson.items()) {
        if (!json.contains(name)) problems += "\n  missing member \"" + name + "\"";
    }
    if (!problems.empty()) throw Failure("the file does not match the " + kind.key + " record:" + problems);
}

int Import(Session& session, const Command& command, std::ostream& out) {
    const RecordKind& kind = KindNamed(command.words[1]);
    // The file is read and checked before ForWriting, so a bad file fails without opening or
    // locking the store.
    std::optional<JsonValue> json = engine::TryParseJson(ReadFile(command.words[2]));
    if (!json) throw Failure(command.words[2] + " is not JSON text");
    CheckMembers(kind, *json);
    Tromlet::LocalSave& save = session.ForWriting();
    try {
        if (!kind.store(save, *json)) throw Failure(NotStored(save));
    } catch (const engine::JsonError& e) {
        throw Failure("the file does not match the " + kind.key + " record: " + e.what());
    }
    out << "Imported " << kind.key << " from " << command.words[2] << "\n";
    return SaveToolOk;
}

// Works on any key and does not decrypt, so for a record it prints the stored form. HasKey tells a
// missing entry from an empty one.
int Get(Session& session, const Command& command, std::ostream& out) {
    Tromlet::LocalSave& save = session.ForReading();
    const std::string& key = command.words[1];
    if (!save.Store().HasKey(key)) throw Failure("no entry \"" + key + "\" is stored");
    out << save.Store().GetString(key) << "\n";
    return SaveToolOk;
}

int Set(Session& session, const Command& command, std::istream& in, std::ostream& out) {
    std::string text = command.words[2];
    if (text == "-") {
        // Piped text usually ends in a line break that is not part of the value: "abc\r\n" is
        // stored as "abc". Breaks inside the text stay, as do those in a text given as an
        // argument.
        text = ReadLimited(in);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    }
    // Refuses an oversized argument before the store is opened and locked.
    if (text.size() > kMaxRecordBytes) throw Failure(TooLarge("the text"));
    Tromlet::LocalSave& save = session.ForWriting();
    if (!save.Store().SetString(command.words[1], text)) throw Failure(TooLarge("the text"));
    // Success is reported only after the flush, since SetString alone does not tell that the entry
    // was written out.
    if (!save.Flush()) throw Failure(NotStored(save));
    out << "Stored " << text.size() << " characters under " << command.words[1] << "\n";
    return SaveToolOk;
}

// Words after the command: how many, and whether the first names a record.
struct Verb {
    const char* name;
    // Bounds on the number of words after the command, both inclusive.
    size_t least, most;
    bool namesRecord;
};
// A new command needs a row here and a branch in Dispatch, whose last line takes whatever is left
// to be set.
constexpr Verb kVerbs[] = {
    {"show", 0, 1, true}, {"export", 2, 2, true}, {"import", 2, 2, true}, {"get", 1, 1, false}, {"set", 2, 2, false},
};

// The whole command line is checked before any file is touched.
void CheckUsage(const Command& command) {
    for (const Verb& verb : kVerbs) {
        if (command.words[0] != verb.name) continue;
        // "export User out.json" has three words, so given is 2.
        size_t given = command.words.size() - 1;
        if (given < verb.least || given > verb.most) throw UsageError("wrong number of arguments for " + command.words[0]);
        // Called only for the UsageError it throws on an unknown name; the result is not needed.
        if (verb.namesRecord && given > 0) KindNamed(command.words[1]);
        return;
    }
    throw UsageError("unknown command " + command.words[0]);
}

int Dispatch(const Command& command, std::istream& in, std::ostream& out, std::ostream& err) {
    // Must come before the Session, whose constructor already loads the settings.
    CheckUsage(command);
    Session session(command);
    const std::string& verb = command.words[0];
    if (verb == "show") return Show(session, command, out, err);
    if (verb == "export") return Export(session, command, out);
    if (verb == "import") return Import(session, command, out);
    if (verb == "get") return Get(session, command, out);
    return Set(session, command, in, out);
}

}  // namespace

// Printed to the normal output for a help request and to the error output after a usage mistake.
std::string SaveToolUsageText() {
    return "usage: kickvane-save [--data-dir DIR] [--settings FILE] COMMAND\n"
           "  show [User|Device]        print the stored records, decrypted\n"
           "  export User|Device FILE   write one record, decrypted, to a JSON file\n"
           "  import User|Device FILE   check a JSON file against the record, encrypt and store it\n"
           "  get KEY                   print an entry's stored text as it is\n"
           "  set KEY TEXT|-            store TEXT (or standard input) under KEY as it is\n"
           "The data directory and the settings are found as the game finds them.\n";
}

int RunSaveTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    try {
        // Help is recognised only as the sole argument; in "show --help" Parse refuses it as an
        // unknown option.
        if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
            out << SaveToolUsageText();
            return SaveToolOk;
        }
        return Dispatch(Parse(args), in, out, err);
    } catch (const UsageError& e) {
        // This handler has to stand before the one for std::exception, which would also match a
        // UsageError and leave out the usage text.
        err << "kickvane-save: " << e.what() << "\n" << SaveToolUsageText();
        return SaveToolUsage;
    } catch (const std::exception& e) {
        err << "kickvane-save: " << e.what() << "\n";
        return SaveToolFailed;
    } catch (...) {
        // Reached by thrown values that do not derive from std::exception, so the caller still
        // gets an exit code.
        err << "kickvane-save: stopped by an unexpected failure\n";
        return SaveToolFailed;
    }
}

}  // namespace kickvane
