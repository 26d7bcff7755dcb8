/*
 * Reads the text of an input script into a list of timed commands, or throws a ScriptError that
 * names the faulty line. LoadScript fetches the file and hands its text to ParseScript, which cuts
 * it into lines, splits each into words and passes them to ParseLine. ParseLine picks the command
 * by its second word and reads the arguments through a LineParser, which knows the file and line
 * for its messages. Parsing stops at the first fault, so a Script is returned only when all its
 * lines were accepted. The order of times is checked in ParseScript, the one place that sees more
 * than one line.
 */
#include "app/Script.h"

#include "engine/core/FileReader.h"

#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/NumberChars.h"
#include "engine/input/ScriptedInputSource.h"

namespace kickvane {
namespace {

std::string Where(const std::string& file, int line) {
    return line > 0 ? file + ":" + std::to_string(line) : file;
}

// Splits at white space, which also swallows the '\r' of a Windows line ending. Only a '#' at the
// start of a word ends the line, so "a#b" stays one word.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) {
        if (w[0] == '#') break;
        words.push_back(w);
    }
    return words;
}

// Reads lines and keeps the line number for every complaint.
class LineParser {
public:
    LineParser(const std::string& file, int line) : _file(file), _line(line) {}

    [[noreturn]] void Fail(const std::string& message) const { throw ScriptError(_file, _line, message); }

    double Number(const std::string& word, const char* what) const {
        double value = 0;
        // The whole word must be used up: "12px" stops at the p and is refused. The isfinite test
        // turns away infinities and NaN, which would slip through later range comparisons.
        auto [end, ec] = engine::FromChars(word.data(), word.data() + word.size(), value);
        if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
            Fail(std::string(what) + " '" + word + "' is not a number");
        return value;
    }
    double Seconds(const std::string& word, const char* what) const {
        double value = Number(word, what);
        if (value < 0) Fail(std::string(what) + " " + word + " is negative");
        return value;
    }
    ScriptCoord Coord(const std::string& word) const {
        double value = Number(word, "coordinate");
        // The decimal point in the text decides, not the value: "1" is pixel 1 but "1.0" is the
        // full extent, "0.5" is half of it, and "1.5" is pixel 1.5 because it lies above 1.
        bool fraction = word.find('.') != std::string::npos && value >= 0 && value <= 1;
        return {static_cast<float>(value), fraction};
    }
    // Does not check the word count; callers must have made sure that w[at] and w[at + 1] exist.
    ScriptPoint Point(const std::vector<std::string>& w, size_t at) const { return {Coord(w[at]), Coord(w[at + 1])}; }

private:
    // Refers to the caller's string, so a parser must not outlive it.
    const std::string& _file;
    int _line;
};

// Pointer gestures: the fixed arguments, then an optional "mouse".
void ReadGesture(const LineParser& p, const std::vector<std::string>& w, size_t fixed, const char* form,
                 ScriptCommand& c) {
    // Counts the words after the time and the verb; ParseLine has already made sure there are at
    // least two words, so this cannot wrap. "3 tap 10 20 mouse" has n = 3 against fixed = 2, so
    // the last word must be "mouse".
    size_t n = w.size() - 2;
    if (n == fixed + 1 && w.back() == "mouse") {
        c.mouse = true;
    } else if (n != fixed) {
        p.Fail(std::string("expected: <time> ") + form);
    }
}

// Needs at least one word. The command's line number stays 0 here; ParseScript fills it in. Only
// click uses rawLine, as the split words have lost their spacing.
ScriptCommand ParseLine(const LineParser& p, const std::vector<std::string>& w, std::string_view rawLine) {
    ScriptCommand c;
    c.time = p.Seconds(w[0], "time");
    if (w.size() < 2) p.Fail("a time needs a command after it");
    const std::string& verb = w[1];
    if (verb == "tap" || verb == "doubletap") {
        c.action = verb == "tap" ? ScriptAction::Tap : ScriptAction::DoubleTap;
        // Must come before Point, because it checks the word count that Point relies on. The same
        // order holds for hold and drag.
        ReadGesture(p, w, 2, verb == "tap" ? "tap <x> <y> [mouse]" : "doubletap <x> <y> [mouse]", c);
        c.at = p.Point(w, 2);
    } else if (verb == "hold") {
        c.action = ScriptAction::Hold;
        ReadGesture(p, w, 3, "hold <x> <y> <seconds> [mouse]", c);
        c.at = p.Point(w, 2);
        c.seconds = p.Seconds(w[4], "duration");
    } else if (verb == "drag") {
        c.action = ScriptAction::Drag;
        ReadGesture(p, w, 5, "drag <x1> <y1> <x2> <y2> <seconds> [mouse]", c);
        c.at = p.Point(w, 2);
        c.to = p.Point(w, 4);
        c.seconds = p.Seconds(w[6], "duration");
        // Unlike a hold, which may last 0 seconds, a drag must take some time to travel.
        if (c.seconds == 0) p.Fail("a drag needs a duration above 0");
    } else if (verb == "key") {
        c.action = ScriptAction::Key;
        if (w.size() != 3 && w.size() != 4) p.Fail("expected: <time> key <name> [<seconds>]");
        auto key = engine::KeyFromName(w[2]);
        if (!key)
            p.Fail("unknown key '" + w[2] + "'; known: Escape, Return, Space, Backspace, Tab, Up, Down, Left, Right, "
                   "ControllerButton0, F11, F12");
        c.key = *key;
        // Without a duration the key is held as long as a tap's press.
        c.seconds = w.size() == 4 ? p.Seconds(w[3], "duration") : engine::ScriptedInputSource::TapPressSeconds;
    } else if (verb == "pad") {
        c.action = ScriptAction::Pad;
        if (w.size() != 3 && w.size() != 4) p.Fail("expected: <time> pad <button> [<seconds>]");
        auto button = engine::ControllerButtonFromName(w[2]);
        if (!button)
            p.Fail("unknown pad button '" + w[2] + "'; known: A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, "
                   "LeftShoulder, RightShoulder, Up, Down, Left, Right");
        c.button = *button;
        c.seconds = w.size() == 4 ? p.Seconds(w[3], "duration") : engine::ScriptedInputSource::TapPressSeconds;
    } else if (verb == "stick") {
        c.action = ScriptAction::Stick;
        if (w.size() != 4 && w.size() != 5) p.Fail("expected: <time> stick <x> <y> [<seconds>]");
        double x = p.Number(w[2], "stick x"), y = p.Number(w[3], "stick y");
        // Values outside the range are refused, not clamped.
        if (x < -1 || x > 1 || y < -1 || y > 1) p.Fail("a stick position runs from -1 to 1 on each axis");
        c.stick = {static_cast<float>(x), static_cast<float>(y)};
        c.seconds = w.size() == 5 ? p.Seconds(w[4], "duration") : engine::ScriptedInputSource::TapPressSeconds;
    } else if (verb == "click") {
        // The time before the verb has parsed as a number, so the first "click" in the line is the
        // verb itself.
        c.action = ScriptAction::Click;
        // The path is the rest of the line: object names may hold spaces.
        std::string_view rest = rawLine.substr(rawLine.find("click") + 5);
        // A '#' starts a comment only after a space or tab, as in Words: " Menu/Play Button # go"
        // gives "Menu/Play Button", while "Slot#2" keeps its '#'.
        for (size_t i = 1; i < rest.size(); ++i)
            if (rest[i] == '#' && (rest[i - 1] == ' ' || rest[i - 1] == '\t')) {
                rest = rest.substr(0, i);
                break;
            }
        size_t first = rest.find_first_not_of(" \t"), last = rest.find_last_not_of(" \t\r");
        if (first == std::string_view::npos) p.Fail("expected: <time> click <object/path>");
        c.path = std::string(rest.substr(first, last - first + 1));
    } else if (verb == "quit") {
        c.action = ScriptAction::Quit;
        if (w.size() != 2) p.Fail("expected: <time> quit");
    } else {
        p.Fail("unknown command '" + verb + "'; known: tap, doubletap, hold, drag, key, pad, stick, click, quit");
    }
    return c;
}

}  // namespace

// The base class is initialised before the members, so Where still sees the full file name before
// it is moved into _file.
ScriptError::ScriptError(std::string file, int line, const std::string& message)
    : std::runtime_error(Where(file, line) + ": " + message), _file(std::move(file)), _line(line) {}

Script ParseScript(std::string_view text, const std::string& file) {
    Script script;
    script.file = file;
    int number = 0;
    double previous = 0;
    int previousLine = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a final newline the rest of the text is the last line; with one, no extra empty
        // line follows.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counted before empty and comment lines are skipped, so the numbers match those in an
        // editor.
        ++number;
        std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        LineParser parser(script.file, number);
        ScriptCommand c = ParseLine(parser, words, line);
        // Equal times are allowed and keep their written order. The first command always passes,
        // since previous starts at 0 and negative times were refused.
        if (c.time < previous)
            parser.Fail("time " + words[0] + " comes before the time of line " + std::to_string(previousLine));
        c.line = number;
        previous = c.time;
        previousLine = number;
        script.commands.push_back(std::move(c));
    }
    return script;
}

Script LoadScript(const std::string& path) {
    // With an error code the check does not throw; a path that cannot be examined goes on to the
    // read below, which reports the reason.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw ScriptError(path, 0, "is a directory, not a script");
    // At most one byte past the limit: a script of that size is a mistake, not a timeline. A
    // pipe nothing writes to is refused after a short wait.
    std::string text, error;
    switch (engine::ReadFileUpTo(path, MaxScriptBytes, text, error)) {
        // The only case that goes on to parsing; the other two throw, so a failed or cut-off read
        // is never parsed.
        case engine::FileReadResult::Read: break;
        case engine::FileReadResult::Failed: throw ScriptError(path, 0, "cannot be read: " + error);
        case engine::FileReadResult::TooLarge:
            throw ScriptError(path, 0, "is larger than " + std::to_string(MaxScriptBytes) + " bytes; no script is that long");
    }
    return ParseScript(text, path);
}

}  // namespace kickvane
