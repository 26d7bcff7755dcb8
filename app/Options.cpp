/*
 * Turns the program's arguments into an Options value or throws UsageError. ParseOptions first
 * looks for a request for help or the version, then looks up each argument in two tables: switches
 * that take no value, and flags whose setter checks and stores one. Rules that tie flags together
 * are checked after the loop, so they do not depend on the order of the flags. The usage and help
 * texts do not draw on the tables: a new flag needs both a table entry and a line in HelpText.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "engine/core/NumberChars.h"

namespace kickvane {
namespace {

// The whole text must be a number: "1.5" gives 1.5, while "1.5s" stops at the s and is refused, as
// is an empty text. allowZero separates a moment, where 0 is the start of the run, from a length
// of time, which must be above 0.
double ParseSeconds(const std::string& flag, const std::string& text, bool allowZero) {
    double value = 0;
    auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), value);
    // A NaN is neither below 0 nor equal to 0, so it would pass the range check below; isfinite
    // has to stop it here, along with the infinities.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw UsageError(flag + " needs a number of seconds, not '" + text + "'");
    if (value < 0 || (!allowZero && value == 0))
        throw UsageError(flag + " needs " + (allowZero ? "a time of 0 or more" : "a time above 0") + ", not " + text);
    return value;
}

// Accepts 1 to most, both ends included. A number too large for int64_t is already refused by
// from_chars, with the whole-number message. The callers that narrow the result to int pass a
// limit of 16384, so the cast keeps the value.
int64_t ParseCount(const std::string& flag, const std::string& text, int64_t most) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw UsageError(flag + " needs a whole number, not '" + text + "'");
    if (value < 1 || value > most)
        throw UsageError(flag + " needs a number from 1 to " + std::to_string(most) + ", not " + text);
    return value;
}

// "T:FILE"; the file name may itself hold colons.
TimedFile ParseTimedFile(const std::string& flag, const std::string& text) {
    // The first colon ends the time: "2.5:C:/a.json" gives 2.5 and "C:/a.json". A missing colon is
    // tested first, since npos + 1 would wrap round to 0.
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        throw UsageError(flag + " needs TIME:FILE, not '" + text + "'");
    return {ParseSeconds(flag, text.substr(0, colon), true), text.substr(colon + 1)};
}

// An empty string in Options stands for a flag that was not given, as in the tests of record and
// replay in ParseOptions. An empty value would therefore drop the flag without a word.
std::string NonEmpty(const std::string& flag, const std::string& text) {
    if (text.empty()) throw UsageError(flag + " needs a value");
    return text;
}

using Setter = std::function<void(Options&, const std::string& flag, const std::string& value)>;

const std::map<std::string, void (*)(Options&)>& Switches() {
    static const std::map<std::string, void (*)(Options&)> switches = {
        {"--headless", [](Options& o) { o.headless = true; }},
        {"--tv", [](Options& o) { o.tv = true; }},
        {"--dev-panel", [](Options& o) { o.devPanel = true; }},
        {"--autoplay", [](Options& o) { o.autoplay = true; }},
        {"--watch", [](Options& o) { o.watch = true; }},
        {"--help", [](Options& o) { o.help = true; }},
        {"-h", [](Options& o) { o.help = true; }},
        {"--version", [](Options& o) { o.version = true; }},
    };
    return switches;
}

// Each setter also gets the flag's name, for its error message. --dump-scene and --screenshot add
// to a list every time they are given; the others overwrite, so "--seed 1 --seed 2" leaves 2.
const std::map<std::string, Setter>& ValueFlags() {
    static const std::map<std::string, Setter> flags = {
        {"--frames", [](Options& o, const std::string& f, const std::string& v) { o.frames = ParseCount(f, v, INT64_C(1) << 40); }},
        {"--seconds", [](Options& o, const std::string& f, const std::string& v) { o.seconds = ParseSeconds(f, v, false); }},
        {"--frame-time",
         [](Options& o, const std::string& f, const std::string& v) {
             o.frameTime = ParseSeconds(f, v, false);
             // One second is also the longest time step ParseRecording accepts in a frame line, so
             // the two limits have to move together.
             if (o.frameTime > 1) throw UsageError(f + " needs at most 1 second, not " + v);
         }},
        {"--script", [](Options& o, const std::string& f, const std::string& v) { o.script = NonEmpty(f, v); }},
        {"--dump-scene", [](Options& o, const std::string& f, const std::string& v) { o.dumps.push_back(ParseTimedFile(f, v)); }},
        {"--screenshot", [](Options& o, const std::string& f, const std::string& v) { o.screenshots.push_back(ParseTimedFile(f, v)); }},
        {"--data-dir", [](Options& o, const std::string& f, const std::string& v) { o.dataDir = NonEmpty(f, v); }},
        {"--settings", [](Options& o, const std::string& f, const std::string& v) { o.settings = NonEmpty(f, v); }},
        {"--log-file", [](Options& o, const std::string& f, const std::string& v) { o.logFile = NonEmpty(f, v); }},
        {"--skill",
         [](Options& o, const std::string& f, const std::string& v) {
             if (v != "weak" && v != "normal" && v != "strong")
                 throw UsageError(f + " needs weak, normal or strong, not '" + v + "'");
             o.skill = v;
         }},
        {"--rounds", [](Options& o, const std::string& f, const std::string& v) { o.rounds = ParseCount(f, v, INT64_C(1) << 40); }},
        {"--seed",
         [](Options& o, const std::string& f, const std::string& v) {
             // ParseCount does not fit here, as 0 is a valid seed and the range is that of
             // uint64_t. from_chars takes no minus sign for an unsigned type, so "-1" is refused
             // rather than wrapped.
             uint64_t value = 0;
             auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
             if (ec != std::errc() || end != v.data() + v.size())
                 throw UsageError(f + " needs a whole number of 0 or more, not '" + v + "'");
             o.seed = value;
         }},
        {"--record", [](Options& o, const std::string& f, const std::string& v) { o.record = NonEmpty(f, v); }},
        {"--record-last", [](Options& o, const std::string& f, const std::string& v) { o.recordLast = ParseSeconds(f, v, false); }},
        {"--replay", [](Options& o, const std::string& f, const std::string& v) { o.replay = NonEmpty(f, v); }},
        {"--until", [](Options& o, const std::string& f, const std::string& v) { o.until = ParseSeconds(f, v, false); }},
        {"--assets", [](Options& o, const std::string& f, const std::string& v) { o.assets = NonEmpty(f, v); }},
        {"--width", [](Options& o, const std::string& f, const std::string& v) { o.width = static_cast<int>(ParseCount(f, v, 16384)); }},
        {"--height", [](Options& o, const std::string& f, const std::string& v) { o.height = static_cast<int>(ParseCount(f, v, 16384)); }},
    };
    return flags;
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    // Asking for help or the version is answered whatever else the line holds.
    for (const std::string& arg : args) {
        // Only the exact words count here. They are found even where another flag would take them
        // as its value, as in "--script --help"; "--help=1" is left to the loop below, which
        // refuses it.
        o.help |= arg == "--help" || arg == "-h";
        o.version |= arg == "--version";
    }
    if (o.help || o.version) return o;
    bool frameTimeGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        size_t eq = arg.find('=');
        // Splits at the first '=', so "--script=a=b" gives the flag "--script" and the value
        // "a=b". Without an '=', eq is npos and substr returns the whole argument. An argument
        // without two leading dashes is not split.
        std::string flag = arg.rfind("--", 0) == 0 ? arg.substr(0, eq) : arg;

        if (auto s = Switches().find(flag); s != Switches().end()) {
            if (flag != arg) throw UsageError(flag + " takes no value");
            s->second(o);
            continue;
        }
        auto v = ValueFlags().find(flag);
        if (v == ValueFlags().end()) {
            if (arg.rfind("-", 0) == 0) throw UsageError("unknown flag " + flag);
            throw UsageError("unexpected argument '" + arg + "'");
        }
        std::string value;
        if (eq != std::string::npos && flag != arg) {
            value = arg.substr(eq + 1);
        } else {
            if (i + 1 >= args.size()) throw UsageError(flag + " needs a value");
            // The next argument is taken whatever it looks like: "--script --tv" reads a script
            // named "--tv". The ++i keeps the loop from reading it again as a flag.
            value = args[++i];
        }
        v->second(o, flag, value);
        // Options::frameTime has a default and cannot show whether it was given, so this remembers
        // it, even when the value given equals the default.
        frameTimeGiven |= flag == "--frame-time";
    }
    if (o.rounds && !o.autoplay) throw UsageError("--rounds applies to --autoplay runs");
    if (o.skill != "normal" && !o.autoplay) throw UsageError("--skill applies to --autoplay runs");
    if (o.recordLast && o.record.empty()) throw UsageError("--record-last applies to --record runs");
    if ((o.watch || o.until) && o.replay.empty()) throw UsageError("--watch and --until apply to --replay runs");
    if (!o.replay.empty()) {
        // A replay's input, screen, seed and data all come from the recording.
        if (o.autoplay || !o.script.empty() || !o.record.empty())
            throw UsageError("--replay plays a recording: it takes no --autoplay, --script or --record");
        // seed, width, height, frames and seconds are optionals tested for being present, not for
        // their value, so even "--seed 0" is refused here.
        if (o.headless || o.seed || o.width || o.height || o.frames || o.seconds || o.tv || o.devPanel || frameTimeGiven)
            throw UsageError("--replay takes its screen, seed, mode and frames from the recording (--watch shows it in "
                             "a window, --until stops it early)");
    }
    if (frameTimeGiven && !o.headless)
        throw UsageError("--frame-time applies to --headless runs; a window measures its frame time");
    return o;
}

std::string UsageText() {
    return "usage: kickvane [--headless] [--frames N | --seconds S] [--script FILE]\n"
           "                [--dump-scene T:FILE]... [--screenshot T:FILE]... [--help] ...\n"
           "Try 'kickvane --help' for every flag.\n";
}

// Kept in step by hand with Switches and ValueFlags; the defaults quoted here, such as 1/60 and
// 540 x 960, repeat those in Options.
std::string HelpText() {
    return "usage: kickvane [flags]\n"
           "\n"
           "  --headless            no window and no sound; a fixed frame time, as fast as possible\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop once S seconds have run\n"
           "  --frame-time S        seconds per frame of a headless run (default 1/60)\n"
           "  --script FILE         play a timeline of taps, holds, drags, keys and clicks\n"
           "  --dump-scene T:FILE   write the scene tree as JSON once T seconds have run (repeatable)\n"
           "  --screenshot T:FILE   save the screen as PNG once T seconds have run (repeatable)\n"
           "  --data-dir DIR        keep the game's files in DIR\n"
           "  --settings FILE       read the settings from FILE\n"
           "  --log-file FILE       append the log to FILE as well\n"
           "  --assets DIR          read the game's assets from DIR\n"
           "  --tv                  play as on a TV: remote keys, Return confirms\n"
           "  --dev-panel           show the developer test panel (F12 shows the log)\n"
           "  --autoplay            a bot plays rounds through the input, one line per round\n"
           "  --rounds N            with --autoplay: stop after N rounds\n"
           "  --skill LEVEL         with --autoplay: weak, normal (default) or strong\n"
           "  --seed N              seed of the game's randomness (headless default 1; a window: the clock)\n"
           "  --width W, --height H the logical screen in pixels (default 540 x 960)\n"
           "  --record FILE         record the session (input, frame times, starting records) into FILE\n"
           "  --record-last S       with --record: keep only the last S seconds, written at the end or on F11\n"
           "  --replay FILE         play a recording headless and check it ends as the recorded run did\n"
           "  --watch               with --replay: show it in a window at its recorded pace\n"
           "  --until T             with --replay: stop once T seconds have run\n"
           "  --help, --version\n"
           "\n"
           "Exit codes: 0 done, 1 runtime failure, 2 bad command line, 3 bad script.\n";
}

}  // namespace kickvane
