// Costs of the primitives behind one local save record and one server envelope.
#include <benchmark/benchmark.h>

#include "engine/crypto/Aes.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Pbkdf2.h"
#include "engine/crypto/Rijndael256Cbc.h"

namespace {

// Rijndael-256 works on 32-byte blocks, so its IV is 32 bytes like its key. AES blocks are 16
// bytes whatever the key size, and the 16-byte key selects AES-128.
const engine::Bytes kKey32(32, 0x11);
const engine::Bytes kIv32(32, 0x22);
const engine::Bytes kKey16(16, 0x33);
const engine::Bytes kIv16(16, 0x44);

// One SHA-1 digest is 20 bytes, so a 32-byte result takes two PBKDF2 output blocks, each with its
// own 1000 rounds.
void BM_Pbkdf2HmacSha1_1000(benchmark::State& state) {
    engine::Bytes salt(32, 0x55);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Pbkdf2HmacSha1("0123456789abcdef0123456789abcdef", salt, 1000, 32));
    }
}
BENCHMARK(BM_Pbkdf2HmacSha1_1000);

void BM_Rijndael256CbcEncrypt(benchmark::State& state) {
    engine::Bytes plain(static_cast<size_t>(state.range(0)), 0x66);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Rijndael256CbcEncrypt(kKey32, kIv32, plain));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Rijndael256CbcEncrypt)->Arg(256)->Arg(4096);

void BM_Rijndael256CbcDecrypt(benchmark::State& state) {
    // Encrypted once before the loop, so that only decryption is timed.
    engine::Bytes cipher =
        engine::Rijndael256CbcEncrypt(kKey32, kIv32, engine::Bytes(static_cast<size_t>(state.range(0)), 0x66));
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Rijndael256CbcDecrypt(kKey32, kIv32, cipher));
    }
    // Counts the plaintext size passed as the argument, not the ciphertext length, which keeps the
    // rate comparable with the encrypting run.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Rijndael256CbcDecrypt)->Arg(256)->Arg(4096);

void BM_AesCbcEncrypt(benchmark::State& state) {
    engine::Bytes plain(static_cast<size_t>(state.range(0)), 0x77);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::AesCbcEncrypt(kKey16, kIv16, plain));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AesCbcEncrypt)->Arg(256)->Arg(4096);

// Times both directions together but counts the raw bytes once: 4096 bytes become 1366 groups of
// four characters, 5464 in all, and then bytes again.
void BM_Base64RoundTrip(benchmark::State& state) {
    engine::Bytes data(static_cast<size_t>(state.range(0)), 0x88);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Base64Decode(engine::Base64Encode(data)));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Base64RoundTrip)->Arg(4096);

}  // namespace
