/*
 * Turns a recorded session into lines of text and back. RecordingText writes a header, the frames
 * with their events and, if there is one, an end section; ParseRecording walks the same stages and
 * refuses what does not fit, naming the line. The two must change together, and FormatVersion
 * marks the one format the reader accepts. Beside them, StripSecrets takes secret values out of
 * the settings and notes their dot paths, and Find and Put use those paths to fill them in again.
 */
#include "app/Recording.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "engine/core/NumberChars.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"
#include "engine/json/Json.h"

namespace kickvane {
namespace {

constexpr const char* kMagic = "kickvane-recording";

// Shortest text that reads back as the very same number.
template <class T>
std::string Exact(T value) {
    // 64 characters are more than the shortest form of a double ever needs (24). The type matters:
    // a float time step of 1/60 is written as 0.016666668, while the same value passed as a double
    // would take more digits. The "0" serves only if the conversion fails.
    std::array<char, 64> buffer{};
    auto [end, ec] = engine::ToChars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

struct EventCode {
    engine::InputEventType type;
    char code;
};
// Used in both directions, by CodeOf and ReadEvent, so the letters are part of the file format and
// must differ from one another, if only in case: 'K' is a key down, 'k' a key up. A new event type
// needs an entry here and a case in both WriteEvent and ReadEvent.
constexpr std::array<EventCode, 11> kCodes = {{
    {engine::InputEventType::FingerDown, 'd'},
    {engine::InputEventType::FingerMove, 'm'},
    {engine::InputEventType::FingerUp, 'u'},
    {engine::InputEventType::FingerCancel, 'c'},
    {engine::InputEventType::MouseMove, 'M'},
    {engine::InputEventType::MouseButtonDown, 'B'},
    {engine::InputEventType::MouseButtonUp, 'b'},
    {engine::InputEventType::KeyDown, 'K'},
    {engine::InputEventType::KeyUp, 'k'},
    {engine::InputEventType::WindowResize, 'W'},
    {engine::InputEventType::FocusChange, 'F'},
}};

char CodeOf(engine::InputEventType type) {
    for (const auto& c : kCodes)
        if (c.type == type) return c.code;
    return '?';
}

// The time comes last on every line, after fields that depend on the type: finger 7 going down at
// (100, 200.5) at 1.25 s gives "e d 7 100 200.5 1.25". ReadEvent counts on this order and number
// of words.
void WriteEvent(std::ostringstream& out, const engine::InputEvent& e) {
    using T = engine::InputEventType;
    out << "e " << CodeOf(e.type);
    switch (e.type) {
        case T::FingerDown:
        case T::FingerMove:
        case T::FingerUp:
        case T::FingerCancel: out << ' ' << e.pointer << ' ' << Exact(e.position.x) << ' ' << Exact(e.position.y); break;
        case T::MouseMove: out << ' ' << Exact(e.position.x) << ' ' << Exact(e.position.y); break;
        case T::MouseButtonDown:
        case T::MouseButtonUp:
            out << ' ' << e.button << ' ' << Exact(e.position.x) << ' ' << Exact(e.position.y);
            break;
        case T::KeyDown:
        // The name has to be one word without spaces, as ReadEvent expects four words and looks up
        // the third with KeyFromName.
        case T::KeyUp: out << ' ' << engine::KeyName(e.key); break;
        case T::WindowResize: out << ' ' << Exact(e.position.x) << ' ' << Exact(e.position.y); break;
        case T::FocusChange: out << ' ' << e.button; break;
    }
    out << ' ' << Exact(e.time) << '\n';
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Holds the source name and line for error messages, with the checks that report them. SetLine
// must be called for each new line, or errors point at an earlier one.
class Reader {
public:
    Reader(const std::string& source) : _source(source) {}
    void SetLine(size_t line) { _line = line; }

    [[noreturn]] void Fail(const std::string& why) const {
        throw RecordingError(_source + ":" + std::to_string(_line) + ": " + why);
    }
    template <class T>
    T Number(const std::string& text, const char* what) const {
        T value{};
        std::from_chars_result read;
        if constexpr (std::is_floating_point_v<T>)
            read = engine::FromChars(text.data(), text.data() + text.size(), value);
        else
            read = std::from_chars(text.data(), text.data() + text.size(), value);
        auto [end, ec] = read;
        // The conversion must use up the whole word: "12x" stops at the x and fails, and so does a
        // number outside the range of T.
        if (ec != std::errc() || end != text.data() + text.size()) Fail(std::string("bad ") + what + " '" + text + "'");
        return value;
    }
    void Count(const std::vector<std::string>& w, size_t n, const char* form) const {
        if (w.size() != n) Fail(std::string("expected: ") + form);
    }

private:
    std::string _source;
    size_t _line = 0;
};

// w holds the whole line, "e" included, so the fields start at w[2]. Each case checks the word
// count before it reads a field, which also makes w.back() the time at the end.
engine::InputEvent ReadEvent(const Reader& r, const std::vector<std::string>& w) {
    using T = engine::InputEventType;
    if (w.size() < 2 || w[1].size() != 1) r.Fail("expected an event code after 'e'");
    auto code = std::find_if(kCodes.begin(), kCodes.end(), [&](const EventCode& c) { return c.code == w[1][0]; });
    if (code == kCodes.end()) r.Fail("unknown event code '" + w[1] + "'");
    engine::InputEvent e;
    e.type = code->type;
    switch (e.type) {
        case T::FingerDown:
        case T::FingerMove:
        case T::FingerUp:
        case T::FingerCancel:
            r.Count(w, 6, "e <d|m|u|c> <pointer> <x> <y> <time>");
            e.pointer = r.Number<uint64_t>(w[2], "pointer");
            e.position = {r.Number<float>(w[3], "x"), r.Number<float>(w[4], "y")};
            break;
        case T::MouseMove:
        case T::WindowResize:
            r.Count(w, 5, "e <M|W> <x> <y> <time>");
            e.position = {r.Number<float>(w[2], "x"), r.Number<float>(w[3], "y")};
            break;
        case T::MouseButtonDown:
        case T::MouseButtonUp:
            r.Count(w, 6, "e <B|b> <button> <x> <y> <time>");
            e.button = r.Number<int>(w[2], "button");
            e.position = {r.Number<float>(w[3], "x"), r.Number<float>(w[4], "y")};
            break;
        case T::KeyDown:
        case T::KeyUp: {
            r.Count(w, 4, "e <K|k> <key> <time>");
            auto key = engine::KeyFromName(w[2]);
            if (!key) r.Fail("unknown key '" + w[2] + "'");
            e.key = *key;
            break;
        }
        case T::FocusChange:
            r.Count(w, 4, "e F <0|1> <time>");
            e.button = r.Number<int>(w[2], "focus");
            break;
    }
    e.time = r.Number<double>(w.back(), "time");
    return e;
}

// A name is secret if it holds "secret" or "password" anywhere or ends in "key", in any mix of
// case: "apiKey" matches, "keyboard" does not.
bool IsSecretName(const std::string& name) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto endsWith = [&](const char* tail) {
        std::string t(tail);
        return lower.size() >= t.size() && lower.compare(lower.size() - t.size(), t.size(), t) == 0;
    };
    return lower.find("secret") != std::string::npos || lower.find("password") != std::string::npos ||
           endsWith("key");
}

// Changes the tree in place. {"login":{"user":"a","apiKey":"b"}} becomes {"login":{"user":"a"}}
// and adds "login.apiKey" to secrets. An object with a secret-looking name is not removed whole
// but searched like other objects.
void StripSecrets(engine::JsonValue& node, const std::string& prefix, std::vector<std::string>& secrets) {
    if (!node.is_object()) return;
    for (auto it = node.begin(); it != node.end();) {
        std::string path = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (IsSecretName(it.key()) && !it->is_object()) {
            secrets.push_back(path);
            // erase returns the entry after the removed one, so only the other branch steps on;
            // stepping here as well would skip an entry.
            it = node.erase(it);
        } else {
            StripSecrets(*it, path, secrets);
            ++it;
        }
    }
}

// Follows the path one key at a time; a missing key, or a step through something that is not an
// object, gives nullptr. The result points into root and must not outlive it.
const engine::JsonValue* Find(const engine::JsonValue& root, const std::string& path) {
    const engine::JsonValue* node = &root;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!node->is_object() || !node->contains(part)) return nullptr;
        node = &(*node)[part];
        if (dot == std::string::npos) return node;
        start = dot + 1;
    }
}

// Counterpart of Find that builds the way: a step that is missing or not an object becomes an
// empty object, which replaces a plain value that stood there. What is at the end of the path is
// overwritten.
void Put(engine::JsonValue& root, const std::string& path, const engine::JsonValue& value) {
    engine::JsonValue* node = &root;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (dot == std::string::npos) {
            (*node)[part] = value;
            return;
        }
        if (!(*node)[part].is_object()) (*node)[part] = engine::JsonValue::object();
        node = &(*node)[part];
        start = dot + 1;
    }
}

}  // namespace

std::string Digest(const std::string& bytes) {
    uint64_t h = UINT64_C(1469598103934665603);
    // The bytes go in as unsigned char, so the result does not depend on whether char is signed.
    // Each step works on the result of the one before, so the order of the bytes counts.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= UINT64_C(1099511628211);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// Adds to secrets without clearing it first. The result goes on the single settings line of a
// recording, so it must not hold line breaks.
std::string SettingsWithoutSecrets(const std::string& settingsJson, std::vector<std::string>& secrets) {
    engine::JsonValue tree = engine::ParseJson(settingsJson);
    StripSecrets(tree, "", secrets);
    return engine::ToCompactText(tree);
}

std::string SettingsWithSecrets(const std::string& recordedJson, const std::vector<std::string>& secrets,
                                const std::string& ownSettingsJson) {
    engine::JsonValue tree = engine::ParseJson(recordedJson);
    // Empty text stands for a player without settings and fills in nothing. A secret that the
    // player's own settings lack is likewise left out of the result.
    engine::JsonValue own = ownSettingsJson.empty() ? engine::JsonValue::object() : engine::ParseJson(ownSettingsJson);
    for (const std::string& path : secrets)
        if (const engine::JsonValue* value = Find(own, path)) Put(tree, path, *value);
    return engine::ToCompactText(tree);
}

std::string RecordingText(const Recording& r) {
    std::ostringstream out;
    out << kMagic << ' ' << Recording::FormatVersion << '\n';
    out << "build " << r.build << '\n';
    out << "seed " << r.seed << '\n';
    out << "screen " << r.width << ' ' << r.height << '\n';
    out << "mode " << (r.window ? "window" : "headless") << '\n';
    out << "tv " << (r.tv ? 1 : 0) << '\n';
    out << "dev-panel " << (r.devPanel ? 1 : 0) << '\n';
    out << "clock " << r.clockMilliseconds << '\n';
    if (r.droppedSeconds > 0) out << "dropped " << Exact(r.droppedSeconds) << '\n';
    out << "settings " << r.settingsJson << '\n';
    for (const std::string& s : r.secrets) out << "secret " << s << '\n';
    // The name is written bare, so it must be one word. An empty file leaves nothing after the
    // name, and ParseRecording takes such a two-word line as an empty file.
    for (const RecordedFile& f : r.files)
        out << "file " << f.name << ' ' << engine::Base64Encode(engine::Bytes(f.bytes.begin(), f.bytes.end())) << '\n';
    out << "frames\n";
    // A run of equal frames without input is one line: "f <time step> x<count>".
    for (size_t i = 0; i < r.frames.size();) {
        const RecordedFrame& f = r.frames[i];
        // Only frames without events are joined, as events belong to the frame line above them.
        // Five frames of 0.5 s with one event in the third give "f 0.5 x2", "f 0.5", the event, "f
        // 0.5 x2". run starts at 1, so i always moves on.
        size_t run = 1;
        if (f.events.empty())
            while (i + run < r.frames.size() && r.frames[i + run].events.empty() &&
                   r.frames[i + run].deltaTime == f.deltaTime)
                ++run;
        out << "f " << Exact(f.deltaTime);
        if (run > 1) out << " x" << run;
        out << '\n';
        for (const engine::InputEvent& e : f.events) WriteEvent(out, e);
        i += run;
    }
    if (r.end) {
        out << "end " << r.end->frames << '\n';
        for (const auto& [name, digest] : r.end->digests) out << "digest " << name << ' ' << digest << '\n';
        out << "log " << r.end->logLines << ' ' << r.end->logDigest << '\n';
    }
    return out.str();
}

// The first line that is not blank must hold the format name and version. Header lines follow in
// any order up to "frames", then frames and events up to "end", after which only digest and log
// lines fit. A repeated header line such as seed overwrites the earlier one, while secret and file
// lines add up.
Recording ParseRecording(const std::string& text, const std::string& sourceName) {
    Reader reader(sourceName);
    Recording r;
    std::istringstream in(text);
    std::string line;
    size_t lineNumber = 0;
    bool inFrames = false;
    bool sawMagic = false;
    while (std::getline(in, line)) {
        reader.SetLine(++lineNumber);
        // Lets files with CRLF line ends through; it comes before the blank test so that a lone
        // '\r' counts as blank.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (!sawMagic) {
            auto w = Words(line);
            if (w.size() != 2 || w[0] != kMagic) reader.Fail("not a kickvane recording");
            int version = reader.Number<int>(w[1], "format version");
            if (version != Recording::FormatVersion)
                reader.Fail("format version " + w[1] + " is not " + std::to_string(Recording::FormatVersion) +
                            ", the one this build reads");
            sawMagic = true;
            continue;
        }
        // The settings line holds JSON with spaces of its own; take the rest of the line whole.
        if (line.rfind("settings ", 0) == 0 && !inFrames) {
            // 9 is the length of "settings ". The JSON is checked at once, so that the error names
            // this line.
            r.settingsJson = line.substr(9);
            if (!engine::TryParseJson(r.settingsJson)) reader.Fail("the settings are not JSON");
            continue;
        }
        auto w = Words(line);
        const std::string& verb = w[0];
        // Tested before inFrames, which stays true after the end line and would otherwise have the
        // digest and log lines refused.
        if (r.end) {
            if (verb == "digest") {
                reader.Count(w, 3, "digest <name> <digest>");
                r.end->digests.emplace_back(w[1], w[2]);
            } else if (verb == "log") {
                reader.Count(w, 3, "log <lines> <digest>");
                r.end->logLines = reader.Number<uint64_t>(w[1], "line count");
                r.end->logDigest = w[2];
            } else {
                reader.Fail("unexpected '" + verb + "' after the end line");
            }
            continue;
        }
        if (inFrames) {
            if (verb == "f") {
                if (w.size() != 2 && w.size() != 3) reader.Fail("expected: f <time step> [x<count>]");
                RecordedFrame frame;
                frame.deltaTime = reader.Number<float>(w[1], "time step");
                // Written as a negated range so that a NaN, for which both comparisons are false,
                // is refused as well.
                if (!(frame.deltaTime >= 0 && frame.deltaTime <= 1)) reader.Fail("a time step from 0 to 1 s");
                int64_t count = 1;
                if (w.size() == 3) {
                    if (w[2].size() < 2 || w[2][0] != 'x') reader.Fail("expected x<count>, not '" + w[2] + "'");
                    count = reader.Number<int64_t>(w[2].substr(1), "count");
                    if (count < 1 || count > (INT64_C(1) << 32)) reader.Fail("a count from 1 on");
                }
                for (int64_t i = 0; i < count; ++i) r.frames.push_back(frame);
            } else if (verb == "e") {
                if (r.frames.empty()) reader.Fail("an event before the first frame");
                // After "f 0.5 x3" the event goes to the third of the three frames, the last one
                // added.
                r.frames.back().events.push_back(ReadEvent(reader, w));
            } else if (verb == "end") {
                reader.Count(w, 2, "end <frames>");
                r.end = RecordingEnd{};
                r.end->frames = reader.Number<int64_t>(w[1], "frame count");
                // Catches frame lines lost or doubled in the file: "f 0.5 x3" and "f 0.5" make 4
                // frames, so only "end 4" passes.
                if (r.end->frames != static_cast<int64_t>(r.frames.size()))
                    reader.Fail("the end line counts " + w[1] + " frames; the file holds " +
                                std::to_string(r.frames.size()));
            } else {
                reader.Fail("unexpected '" + verb + "' among the frames");
            }
            continue;
        }
        if (verb == "build") {
            r.build = w.size() > 1 ? line.substr(6) : "";
        } else if (verb == "seed") {
            reader.Count(w, 2, "seed <number>");
            r.seed = reader.Number<uint64_t>(w[1], "seed");
        } else if (verb == "screen") {
            reader.Count(w, 3, "screen <width> <height>");
            r.width = reader.Number<int>(w[1], "width");
            r.height = reader.Number<int>(w[2], "height");
            if (r.width < 1 || r.height < 1 || r.width > 16384 || r.height > 16384) reader.Fail("a screen of 1 to 16384");
        } else if (verb == "mode") {
            reader.Count(w, 2, "mode <window|headless>");
            if (w[1] != "window" && w[1] != "headless") reader.Fail("mode is window or headless");
            r.window = w[1] == "window";
        } else if (verb == "tv" || verb == "dev-panel") {
            reader.Count(w, 2, "<tv|dev-panel> <0|1>");
            (verb == "tv" ? r.tv : r.devPanel) = reader.Number<int>(w[1], verb.c_str()) != 0;
        } else if (verb == "clock") {
            reader.Count(w, 2, "clock <milliseconds>");
            r.clockMilliseconds = reader.Number<int64_t>(w[1], "clock");
        } else if (verb == "dropped") {
            reader.Count(w, 2, "dropped <seconds>");
            r.droppedSeconds = reader.Number<double>(w[1], "seconds");
        } else if (verb == "secret") {
            reader.Count(w, 2, "secret <key>");
            r.secrets.push_back(w[1]);
        } else if (verb == "file") {
            if (w.size() != 2 && w.size() != 3) reader.Fail("expected: file <name> <base64>");
            const std::string& name = w[1];
            // Only plain names: a recording must not write outside the replay's data directory.
            if (name.find('/') != std::string::npos || name == "." || name == "..")
                reader.Fail("a file name without folders, not '" + name + "'");
            RecordedFile file{name, {}};
            if (w.size() == 3) {
                try {
                    engine::Bytes bytes = engine::Base64Decode(w[2]);
                    file.bytes.assign(bytes.begin(), bytes.end());
                } catch (const std::exception&) {
                    reader.Fail("the file " + name + " is not Base64");
                }
            }
            r.files.push_back(std::move(file));
        } else if (verb == "frames") {
            inFrames = true;
        } else {
            reader.Fail("unknown line '" + verb + "'");
        }
    }
    // These checks need the whole text; the error points at the last line, or at 0 for an empty
    // text. An end line is not asked for, so r.end may stay empty.
    reader.SetLine(lineNumber);
    if (!sawMagic) reader.Fail("not a kickvane recording");
    if (!inFrames) reader.Fail("the recording has no frames line");
    if (r.settingsJson.empty()) reader.Fail("the recording has no settings line");
    return r;
}

Recording LoadRecording(const std::filesystem::path& file) {
    std::error_code ec;
    // Opening a directory can succeed on some systems, so it is refused first. The overload with
    // ec does not throw: a file that does not exist gets past this test and fails at the open
    // below.
    if (std::filesystem::is_directory(file, ec)) throw RecordingError(file.string() + ": a directory, not a recording");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw RecordingError(file.string() + ": cannot be read");
    auto size = std::filesystem::file_size(file, ec);
    // Tested before the read, so a refused file is not loaded into memory. Exactly 64 MB still
    // passes; the shift by 20 turns bytes into MB for the message.
    if (!ec && size > kMaxRecordingBytes)
        throw RecordingError(file.string() + ": larger than " + std::to_string(kMaxRecordingBytes >> 20) + " MB");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseRecording(text, file.string());
}

}  // namespace kickvane
