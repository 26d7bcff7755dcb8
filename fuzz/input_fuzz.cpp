// Feeds arbitrary bytes to the three readers of files a player may hand the game: the settings
// parser, the preference store's file format and the harness script parser. Each may refuse its
// input with its documented error; anything else (a crash, another exception, a sanitizer report)
// is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/Script.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SettingsError.h"
#include "engine/storage/PrefFileFormat.h"

namespace {

bool Setup() {
    engine::Log::SetConsole(false);
    return true;
}

void ReadSettings(std::string_view text) {
    try {
        engine::Settings settings = engine::Settings::Parse(text, "fuzz");
        // Every getter answers a value or its fallback, whatever the tree holds.
        (void)settings.GetString("gameSecret");
        (void)settings.GetString("server.gameHost");
        (void)settings.GetBool("tvMode");
        (void)settings.GetInt("x");
        (void)settings.GetFloat("x");
        (void)settings.GetFloat("a.b.c");
    } catch (const engine::SettingsError&) {
    }
}

void ReadStore(std::string_view bytes) {
    engine::PrefEntries entries;
    std::string error;
    if (!engine::DecodePrefFile(bytes, entries, error)) return;
    // A whole file must write back as the very same bytes.
    if (engine::EncodePrefFile(entries) != bytes) __builtin_trap();
}

void ReadScript(std::string_view text) {
    try {
        kickvane::Script script = kickvane::ParseScript(text, "fuzz.txt");
        double last = 0;
        for (const kickvane::ScriptCommand& command : script.commands) {
            if (command.time < last) __builtin_trap();  // times never go backwards
            last = command.time;
        }
    } catch (const kickvane::ScriptError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadSettings(text);
    ReadStore(text);
    ReadScript(text);
    return 0;
}
