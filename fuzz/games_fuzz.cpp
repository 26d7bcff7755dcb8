// Feeds arbitrary bytes to what the games service reads: its record file and ID tokens. A record
// may refuse its input; anything else (a crash, an exception, a sanitizer report) is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/GamesRecord.h"
#include "engine/platform/IdToken.h"

namespace {

bool Setup() {
    engine::Log::SetConsole(false);
    return true;
}

void ReadRecord(std::string_view text) {
    engine::GamesRecord record;
    if (!record.ReadText(text)) return;
    // What was read writes out, and reads back as the same record.
    const std::string written = record.Text();
    engine::GamesRecord again;
    if (!again.ReadText(written) || again.Text() != written) __builtin_trap();
}

void CheckToken(std::string_view text) {
    engine::IdTokenClaims claims;
    engine::CheckIdToken(text, "fuzz-key", 1000, &claims);
    // Base64url is read strictly: whatever decodes encodes back to the same text.
    if (auto bytes = engine::Base64UrlDecode(text); bytes && engine::Base64UrlEncode(*bytes) != text) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = Setup();
    (void)ready;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadRecord(text);
    CheckToken(text);
    return 0;
}
