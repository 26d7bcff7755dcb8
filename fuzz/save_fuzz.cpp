// Feeds arbitrary bytes to everything that reads a save or a server envelope. Each may refuse its
// input with its documented error; anything else (a crash, another exception, a sanitizer report)
// is a finding.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"
#include "engine/json/JsonRecord.h"
#include "game/data/DeviceData.h"
#include "game/data/Encryption.h"
#include "game/data/UserData.h"
#include "game/framework/Const.h"

namespace {

using Tromlet::Encryption;

constexpr std::string_view kPassPhrase = "0409596f72bb8e2fbe0e72386f57cc85";
constexpr std::string_view kServerKey = "0618cb90267e2f1ce12a2283cb83561d";

// DecryptAES reports every failure on standard output; the fuzzer's own output is on stderr.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

bool Setup() {
    static NullBuffer discard;
    std::cout.rdbuf(&discard);
    engine::Log::SetConsole(false);
    Tromlet::Const::GAME_SECRET = std::string(kPassPhrase);
    return true;
}

template <class T>
void ParseRecord(std::string_view json) {
    try {
        T record = engine::RecordFromText<T>(json);
        // What was read must write and read back as the same record.
        if (engine::RecordFromText<T>(engine::RecordToText(record)) != record) __builtin_trap();
    } catch (const engine::JsonError&) {
    }
}

void DecryptAndParse(std::string_view stored) {
    try {
        std::string json = Encryption::Decrypt(stored);
        ParseRecord<Tromlet::UserData>(json);
        ParseRecord<Tromlet::DeviceData>(json);
    } catch (const engine::CryptoError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The stored text as found in the preference store.
    DecryptAndParse(text);
    // The same bytes past the Base64 layer, so the cipher and the padding check see them.
    DecryptAndParse(engine::Base64Encode(engine::Bytes(data, data + size)));

    // The bytes as the JSON text of a record, and as a save the game itself wrote.
    ParseRecord<Tromlet::UserData>(text);
    ParseRecord<Tromlet::DeviceData>(text);
    try {
        const engine::Bytes salt(32, 0x5a), iv(32, 0xa5);
        if (Encryption::Decrypt(Encryption::EncryptWith(text, kPassPhrase, salt, iv)) != text) __builtin_trap();
    } catch (const engine::CryptoError&) {
        // Not UTF-8: the game never writes such a save.
    }

    // The server's answer envelope, with the input as the envelope and as the key.
    Encryption::DecryptAES(text, kServerKey);
    Encryption::DecryptAES(std::string(kServerKey.substr(0, 32)) + ":" + std::string(text), kServerKey);
    Encryption::DecryptAES("00000000000000000000000000000000:00000000000000000000000000000000", text);
    return 0;
}
