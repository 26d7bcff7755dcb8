/*
 * Turns text into two encrypted forms and back. For saves, a key is derived from a pass phrase and
 * a salt, and the salt, vector and cipher text are joined and written as Base64, so reading one
 * back needs only the pass phrase. The envelope uses its hexadecimal key directly and joins vector
 * and cipher text with a colon. The functions ending in "With" do the work and throw; Encrypt and
 * Decrypt supply the game secret to them, while EncryptAES and DecryptAES turn their exceptions
 * into an empty result.
 */
#include "game/data/Encryption.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <iostream>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/crypto/Aes.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"
#include "engine/crypto/Pbkdf2.h"
#include "engine/crypto/Random.h"
#include "engine/crypto/Rijndael256.h"
#include "engine/crypto/Rijndael256Cbc.h"
#include "engine/crypto/TextEncoding.h"
#include "engine/json/Json.h"
#include "game/framework/Const.h"
#include "game/framework/HelperHex.h"

namespace Tromlet {
namespace {

constexpr size_t kKeyBytes = Encryption::Keysize / 8;
constexpr size_t kBlockBytes = engine::Rijndael256::kBlockSize;
// Salt and vector stand ahead of the cipher text, and DecryptWith cuts the stored bytes at these
// offsets. Changing one of these sizes makes existing saves unreadable.
constexpr size_t kHeaderBytes = kKeyBytes + kBlockBytes;

engine::Bytes BytesOf(std::string_view text) { return engine::Bytes(text.begin(), text.end()); }

std::string TextOf(const engine::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

void RequireUtf8(std::string_view text, const char* what) {
    if (!engine::IsValidUtf8(text)) throw engine::CryptoError(std::string(what) + " is not valid UTF-8 text");
}

// An absent secret gets its own exception type because LocalSave::Load rethrows that one, while it
// sets the entry aside for other failures.
const std::string& GameSecret() {
    if (Const::GAME_SECRET.empty()) throw NoGameSecretError("No game secret is loaded (the setting gameSecret); saves cannot be read or written");
    return Const::GAME_SECRET;
}

// The hash, the iteration count and the key length are all part of the save format: change one and
// the same pass phrase gives a different key, so existing saves no longer decrypt.
engine::Bytes DeriveKey(std::string_view passPhrase, const engine::Bytes& salt) {
    return engine::Pbkdf2HmacSha1(passPhrase, salt, Encryption::DerivationIterations, kKeyBytes);
}

std::string ToLower(std::string text) {
    // The unsigned parameter matters: std::tolower is undefined for negative values, which a plain
    // char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The failure as a JSON object: its class and its message, which never holds key or plain text.
std::string FailureText(const std::exception& failure) {
    engine::JsonValue json = engine::JsonValue::object();
    // The reference has a polymorphic type, so typeid yields the class actually thrown, not
    // std::exception.
    json["ClassName"] = engine::DottedTypeName(typeid(failure));
    json["Message"] = failure.what();
    return json.dump();
}

std::string DecryptAESWith(std::string_view cypherText, std::string_view hexKey) {
    engine::Bytes key = Helper::FromHexString(hexKey);
    size_t separator = cypherText.find(':');
    if (separator == std::string_view::npos) {
        throw engine::CryptoError("The envelope has no \":\" between vector and cipher text");
    }
    std::string_view rest = cypherText.substr(separator + 1);
    engine::Bytes iv = Helper::FromHexString(cypherText.substr(0, separator));
    // Text after a second colon is ignored: "aa:bb:cc" gives vector aa and cipher text bb. Without
    // a second colon, find answers npos and substr takes the whole rest.
    engine::Bytes cipher = Helper::FromHexString(rest.substr(0, rest.find(':')));
    std::string plain = TextOf(engine::AesCbcDecrypt(key, iv, cipher));
    RequireUtf8(plain, "The decrypted envelope");
    return plain;
}

}  // namespace

engine::Bytes Encryption::Generate256BitsOfRandomEntropy() { return engine::RandomBytes(kKeyBytes); }

std::string Encryption::Encrypt(std::string_view plainText) {
    // Salt and vector are two separate draws, so encrypting the same text twice gives different
    // results.
    return EncryptWith(plainText, GameSecret(), Generate256BitsOfRandomEntropy(), Generate256BitsOfRandomEntropy());
}

std::string Encryption::Decrypt(std::string_view cipherText) { return DecryptWith(cipherText, GameSecret()); }

std::string Encryption::EncryptWith(std::string_view plainText, std::string_view passPhrase, const engine::Bytes& salt,
                                    const engine::Bytes& iv) {
    RequireUtf8(plainText, "The text to encrypt");
    // DecryptWith takes the first 32 bytes as the salt whatever they are, so a salt of another
    // length would shift the vector and cipher text behind it.
    if (salt.size() != kKeyBytes) throw engine::CryptoError("The salt must be 32 bytes");
    engine::Bytes stored = salt;
    stored.insert(stored.end(), iv.begin(), iv.end());
    engine::Bytes cipher = engine::Rijndael256CbcEncrypt(DeriveKey(passPhrase, salt), iv, BytesOf(plainText));
    stored.insert(stored.end(), cipher.begin(), cipher.end());
    return engine::Base64Encode(stored);
}

std::string Encryption::DecryptWith(std::string_view cipherText, std::string_view passPhrase) {
    engine::Bytes stored = engine::Base64Decode(cipherText);
    // Checked before the cuts below, which would otherwise run past the end of the buffer. With a
    // 32-byte block the least accepted size is 32 + 32 + 32 = 96 bytes.
    if (stored.size() < kHeaderBytes + kBlockBytes) {
        throw engine::CryptoError("The saved text is " + std::to_string(stored.size()) +
                                  " bytes, shorter than salt, vector and one block");
    }
    engine::Bytes salt(stored.begin(), stored.begin() + kKeyBytes);
    engine::Bytes iv(stored.begin() + kKeyBytes, stored.begin() + kHeaderBytes);
    engine::Bytes cipher(stored.begin() + kHeaderBytes, stored.end());
    std::string plain = TextOf(engine::Rijndael256CbcDecrypt(DeriveKey(passPhrase, salt), iv, cipher));
    // A wrong pass phrase can by chance leave valid padding; this check catches most of the
    // garbage that would then come out.
    RequireUtf8(plain, "The decrypted save");
    return plain;
}

std::string Encryption::EncryptAESWith(std::string_view plainText, std::string_view hexKey, const engine::Bytes& iv) {
    RequireUtf8(plainText, "The text to encrypt");
    engine::Bytes key = Helper::FromHexString(hexKey);
    engine::Bytes cipher = engine::AesCbcEncrypt(key, iv, BytesOf(plainText));
    return ToLower(Helper::ToHexString(iv) + ":" + Helper::ToHexString(cipher));
}

std::optional<std::string> Encryption::EncryptAES(std::string_view plainText, std::string_view hexKey) {
    try {
        // The vector is drawn inside the try, so a failing random source also ends in an empty
        // result instead of an exception.
        return EncryptAESWith(plainText, hexKey, engine::RandomBytes(engine::kAesBlockSize));
    } catch (const std::exception& failure) {
        engine::Log::Warning(FailureText(failure));
        return std::nullopt;
    }
}

std::optional<std::string> Encryption::DecryptAES(std::string_view cypherText, std::string_view hexKey) {
    try {
        return DecryptAESWith(cypherText, hexKey);
    } catch (const std::exception& failure) {
        std::cout << FailureText(failure) << std::endl;
        return std::nullopt;
    }
}

}  // namespace Tromlet
