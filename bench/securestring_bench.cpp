// Storing and reading back a 32-byte secret as a SecureString, beside the raw OpenSSL work it
// rests on: an AES-256-CBC context keyed once and kept, a random IV, one encryption (or
// decryption); and beside the same work on a fresh context each time.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <string>
#include <vector>

#include "core/securestring.h"

namespace {

// Each timed loop handles the same 32-byte secret, so the store figures can be set against each
// other, and likewise the retrieve figures. The two SecureString loops go through the class alone,
// while the reference loops call OpenSSL directly with the fixed key. The kept-context references
// set cipher and key before timing and pass only an IV per round; the fresh ones pay for
// allocation, key setup and freeing in every round. The retrieve references first get their
// ciphertext from encryptSecret, untimed, and must decrypt with the same IV.
const std::string kSecret(32, 's');
const unsigned char kKey[32] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

void BM_SecureStringStore(benchmark::State& state) {
  for (auto _ : state) {
    // Declared inside the loop, so each round times the destructor as well as the construction
    // from the plain string.
    ondra::SecureString value(kSecret);
    benchmark::DoNotOptimize(value);
  }
}

void BM_SecureStringStore_Reference(benchmark::State& state) {
  unsigned char iv[16];
  // CBC padding always adds 1 to 16 bytes, so 32 bytes of secret become 48 of ciphertext; the 64
  // here leave a block to spare.
  std::vector<unsigned char> out(kSecret.size() + 32);
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(context, EVP_aes_256_cbc(), nullptr, kKey, nullptr);
  for (auto _ : state) {
    RAND_bytes(iv, sizeof(iv));
    int updated = 0, finished = 0;
    // Null cipher and key keep those already set in the context; only the IV changes, and the
    // context is ready for a new message.
    EVP_EncryptInit_ex(context, nullptr, nullptr, nullptr, iv);
    EVP_EncryptUpdate(context, out.data(), &updated, reinterpret_cast<const unsigned char*>(kSecret.data()),
                      static_cast<int>(kSecret.size()));
    // The padding block goes right behind what the update wrote: 32 bytes there, then 16 here.
    EVP_EncryptFinal_ex(context, out.data() + updated, &finished);
    benchmark::DoNotOptimize(out.data());
  }
  EVP_CIPHER_CTX_free(context);
}

void BM_SecureStringStore_Reference_fresh(benchmark::State& state) {
  unsigned char iv[16];
  std::vector<unsigned char> out(kSecret.size() + 32);
  for (auto _ : state) {
    RAND_bytes(iv, sizeof(iv));
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int updated = 0, finished = 0;
    EVP_EncryptInit_ex(context, EVP_aes_256_cbc(), nullptr, kKey, iv);
    EVP_EncryptUpdate(context, out.data(), &updated, reinterpret_cast<const unsigned char*>(kSecret.data()),
                      static_cast<int>(kSecret.size()));
    EVP_EncryptFinal_ex(context, out.data() + updated, &finished);
    EVP_CIPHER_CTX_free(context);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_SecureStringRetrieve(benchmark::State& state) {
  // Built once before the loop, so that encryption stays out of the retrieve timing.
  const ondra::SecureString value(kSecret);
  for (auto _ : state) {
    // A new buffer each round keeps one round's plaintext from being reused by the next, and puts
    // its setup and teardown in the timing.
    ondra::SecureBuffer buffer;
    value.decrypt(buffer);
    benchmark::DoNotOptimize(buffer.c_str());
  }
}

// The secret encrypted once under the bench's key, as the retrieve references start from.
int encryptSecret(const unsigned char* iv, std::vector<unsigned char>& cipher) {
  int length = 0, finished = 0;
  EVP_CIPHER_CTX* setup = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(setup, EVP_aes_256_cbc(), nullptr, kKey, iv);
  EVP_EncryptUpdate(setup, cipher.data(), &length, reinterpret_cast<const unsigned char*>(kSecret.data()),
                    static_cast<int>(kSecret.size()));
  EVP_EncryptFinal_ex(setup, cipher.data() + length, &finished);
  EVP_CIPHER_CTX_free(setup);
  // 32 + 16 = 48, the exact length the decryption must be given; the vector's own size of 64 would
  // take in bytes that are not ciphertext.
  return length + finished;
}

void BM_SecureStringRetrieve_Reference(benchmark::State& state) {
  unsigned char iv[16] = {};
  std::vector<unsigned char> cipher(kSecret.size() + 32), plain(kSecret.size() + 32);
  const int cipherLength = encryptSecret(iv, cipher);
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr, kKey, nullptr);
  for (auto _ : state) {
    int updated = 0, last = 0;
    EVP_DecryptInit_ex(context, nullptr, nullptr, nullptr, iv);
    EVP_DecryptUpdate(context, plain.data(), &updated, cipher.data(), cipherLength);
    // The update holds back the last block until its padding can be checked here: of 48 bytes it
    // yields 32, and this call adds 0, as that block is all padding.
    EVP_DecryptFinal_ex(context, plain.data() + updated, &last);
    benchmark::DoNotOptimize(plain.data());
  }
  EVP_CIPHER_CTX_free(context);
}

void BM_SecureStringRetrieve_Reference_fresh(benchmark::State& state) {
  unsigned char iv[16] = {};
  std::vector<unsigned char> cipher(kSecret.size() + 32), plain(kSecret.size() + 32);
  const int cipherLength = encryptSecret(iv, cipher);
  for (auto _ : state) {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int updated = 0, last = 0;
    EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr, kKey, iv);
    EVP_DecryptUpdate(context, plain.data(), &updated, cipher.data(), cipherLength);
    EVP_DecryptFinal_ex(context, plain.data() + updated, &last);
    EVP_CIPHER_CTX_free(context);
    benchmark::DoNotOptimize(plain.data());
  }
}

}  // namespace

BENCHMARK(BM_SecureStringStore);
BENCHMARK(BM_SecureStringStore_Reference);
BENCHMARK(BM_SecureStringStore_Reference_fresh);
BENCHMARK(BM_SecureStringRetrieve);
BENCHMARK(BM_SecureStringRetrieve_Reference);
BENCHMARK(BM_SecureStringRetrieve_Reference_fresh);
