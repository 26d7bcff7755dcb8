#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"
#include "engine/crypto/CryptoError.h"

namespace Tromlet {

// No game secret is loaded: nothing about the text itself is wrong, so a save that meets this
// must never be treated as damaged.
class NoGameSecretError : public engine::CryptoError {
public:
    using engine::CryptoError::CryptoError;
};

// Text to encrypted text and back, in the two formats the game uses: the local save format
// (pass phrase Const::GAME_SECRET, fresh salt and vector per call) and the game server's envelope
// (AES with a hexadecimal key). Nothing here logs a key or a plain text.
class Encryption {
public:
    static constexpr int Keysize = 256;
    static constexpr int DerivationIterations = 1000;

    // Base64 of salt, vector and cipher text. Throws NoGameSecretError when no game secret has
    // been loaded, engine::CryptoError when the text is not UTF-8, or the random source fails.
    static std::string Encrypt(std::string_view plainText);
    // Throws NoGameSecretError without a game secret, engine::CryptoError for text that is not Base64, too short, not decryptable with valid
    // padding, or does not decrypt to UTF-8.
    static std::string Decrypt(std::string_view cipherText);

    static engine::Bytes Generate256BitsOfRandomEntropy();

    // Lowercase "<vector>:<cipher text>" in hexadecimal; none, with a warning, on any failure.
    static std::optional<std::string> EncryptAES(std::string_view plainText, std::string_view hexKey);
    // None on any failure, which is written to standard output.
    static std::optional<std::string> DecryptAES(std::string_view cypherText, std::string_view hexKey);

    // The local save format with the pass phrase, salt and vector given: for known-answer checks.
    static std::string EncryptWith(std::string_view plainText, std::string_view passPhrase, const engine::Bytes& salt,
                                   const engine::Bytes& iv);
    static std::string DecryptWith(std::string_view cipherText, std::string_view passPhrase);
    // The envelope with a given vector; throws where EncryptAES answers none.
    static std::string EncryptAESWith(std::string_view plainText, std::string_view hexKey, const engine::Bytes& iv);
};

}  // namespace Tromlet
