// Base64 encoding and decoding from 1 KB to 1 MB, with and without line breaks, beside OpenSSL's
// EVP_EncodeBlock / EVP_DecodeBlock.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "core/encoding.h"

// Times the ondra Base64 codec and OpenSSL's block functions over the same generated input, so
// that runs of one size can be compared. Input and, for decoding, its encoded text are built
// before the timed loop. Throughput counts raw bytes in both directions, not Base64 characters.
// The fill is deterministic: 131 is odd, so the bytes (7, 138, 13, ...) pass through all 256
// values before repeating.
static std::vector<unsigned char> sampleBytes(std::size_t length) {
  std::vector<unsigned char> bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<unsigned char>(i * 131 + 7);
  return bytes;
}

static void BM_Base64Encode(benchmark::State& state) {
  const auto bytes = sampleBytes(static_cast<std::size_t>(state.range(0)));
  const bool lineBreaks = state.range(1) != 0;
  for (auto _ : state) benchmark::DoNotOptimize(ondra::encodeBase64(bytes.data(), bytes.size(), lineBreaks));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Base64Encode)->ArgsProduct({{1 << 10, 1 << 14, 1 << 20}, {0, 1}});

static void BM_Base64Decode(benchmark::State& state) {
  const auto bytes = sampleBytes(static_cast<std::size_t>(state.range(0)));
  // Encoded with line breaks, so the timed decode also has to get past them, unlike the reference
  // decode.
  const std::string text = ondra::encodeBase64(bytes.data(), bytes.size(), true);
  for (auto _ : state) benchmark::DoNotOptimize(ondra::decode(ondra::Base64Encoding::instance(), text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Base64Decode)->Arg(1 << 10)->Arg(1 << 14)->Arg(1 << 20);

// Reference lines: OpenSSL's block codec on the same bytes (no line breaks, as it writes them).
static void BM_Base64Encode_Reference(benchmark::State& state) {
  const auto bytes = sampleBytes(static_cast<std::size_t>(state.range(0)));
  // Four characters per started group of three bytes, plus the NUL that EVP_EncodeBlock appends:
  // 1024 bytes give 4 * 342 + 1 = 1369.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size())));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
// The second argument is not read; it gives these runs the same /0 suffix as the encoder's runs
// without breaks.
BENCHMARK(BM_Base64Encode_Reference)->ArgsProduct({{1 << 10, 1 << 14, 1 << 20}, {0}});

static void BM_Base64Decode_Reference(benchmark::State& state) {
  const auto bytes = sampleBytes(static_cast<std::size_t>(state.range(0)));
  // No line breaks here, since EVP_DecodeBlock rejects them inside the text.
  const std::string text = ondra::encodeBase64(bytes.data(), bytes.size(), false);
  // More than enough room: 1368 characters decode to 1026 bytes, as padding is written out as zero
  // bytes.
  std::vector<unsigned char> out(text.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                             static_cast<int>(text.size())));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Base64Decode_Reference)->Arg(1 << 10)->Arg(1 << 14)->Arg(1 << 20);
