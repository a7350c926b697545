#include "quilloutils/securestringutils.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <atomic>
#include <climits>
#include <memory>
#include <mutex>
#include <optional>

#include "quilloutils/hostsettings.h"
#include "win32/debug.h"

namespace quilloutils {
namespace {

void wipe(void* bytes, std::size_t length) {
  // Volatile stores: the compiler may not drop them even though the memory dies right after.
  auto* p = static_cast<volatile unsigned char*>(bytes);
  for (std::size_t i = 0; i < length; ++i) p[i] = 0;
}

// Heap bytes that are wiped before they are freed.
struct WipedBytes {
  explicit WipedBytes(std::size_t n) : data(new unsigned char[n]), size(n) {}
  ~WipedBytes() { wipe(data.get(), size); }
  WipedBytes(const WipedBytes&) = delete;
  WipedBytes& operator=(const WipedBytes&) = delete;
  std::unique_ptr<unsigned char[]> data;
  std::size_t size;
};

// The default key, kept as two halves whose exclusive-or is the key so that it never sits whole
// in the library's data.
constexpr unsigned char kDefaultKeyA[kSecureStringKeyLength] = {
    0xE4, 0x3F, 0x9C, 0x21, 0x4E, 0x82, 0x3D, 0xD0, 0x78, 0x7C, 0xC9, 0xDC, 0x00, 0xA7, 0xA5, 0xCD,
    0x37, 0x77, 0x06, 0x5F, 0x8B, 0x1D, 0x91, 0x61, 0xED, 0xF4, 0xD5, 0x1A, 0x54, 0xAF, 0x90, 0xED};
constexpr unsigned char kDefaultKeyB[kSecureStringKeyLength] = {
    0x33, 0x90, 0x03, 0x55, 0x30, 0x94, 0xF4, 0x0C, 0x7A, 0xB9, 0x16, 0xCC, 0xDA, 0x11, 0x57, 0x51,
    0x13, 0xDB, 0xC9, 0xAB, 0x23, 0x5B, 0xC6, 0x4F, 0xD0, 0x49, 0x02, 0x6C, 0xD7, 0xD5, 0xA7, 0xC5};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// 64 hexadecimal digits, surrounding blanks allowed.
bool parseKey(const std::string& text, unsigned char* key) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  if (end - begin != 2 * kSecureStringKeyLength) return false;
  for (std::size_t i = 0; i < kSecureStringKeyLength; ++i) {
    const int high = hexDigit(text[begin + 2 * i]);
    const int low = hexDigit(text[begin + 2 * i + 1]);
    if (high < 0 || low < 0) return false;
    key[i] = static_cast<unsigned char>(high << 4 | low);
  }
  return true;
}

// The key once read, held as a random pad and the key masked with it, so that it is not stored
// whole either.
struct KeyStore {
  std::mutex lock;
  std::atomic<unsigned> generation{0};
  bool loaded = false;
  unsigned char pad[kSecureStringKeyLength] = {};
  unsigned char masked[kSecureStringKeyLength] = {};

  void load() {
    WipedBytes key(kSecureStringKeyLength);
    std::optional<std::string> setting = readHostSetting(kSecureStringKeySetting);
    const bool fromSetting = setting && parseKey(*setting, key.data.get());
    if (setting) {
      secureEraseString(*setting);
      // Says only that the value was refused, never what it was.
      if (!fromSetting) OutputDebugStringW(L"SecureStringKey setting is not 64 hexadecimal digits; default key used");
    }
    if (!fromSetting) {
      for (std::size_t i = 0; i < kSecureStringKeyLength; ++i) key.data[i] = kDefaultKeyA[i] ^ kDefaultKeyB[i];
    }
    // Without random bytes the pad stays zero: the mask is only a precaution.
    if (RAND_bytes(pad, static_cast<int>(kSecureStringKeyLength)) != 1) wipe(pad, sizeof pad);
    for (std::size_t i = 0; i < kSecureStringKeyLength; ++i) masked[i] = key.data[i] ^ pad[i];
    loaded = true;
  }
};

KeyStore& keyStore() {
  static KeyStore store;
  return store;
}

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

template <class S>
void eraseWhole(S& text) {
  // Grow to the capacity so that every character the string owns is ours to overwrite.
  text.resize(text.capacity());
  wipe(text.data(), text.size() * sizeof(typename S::value_type));
  text.clear();
}

}  // namespace

void SecureStringUtils::copySecureStringKey(unsigned char* key) {
  auto& store = keyStore();
  std::lock_guard guard(store.lock);
  if (!store.loaded) store.load();
  for (std::size_t i = 0; i < kSecureStringKeyLength; ++i) key[i] = store.masked[i] ^ store.pad[i];
}

void SecureStringUtils::forgetSecureStringKey() {
  auto& store = keyStore();
  std::lock_guard guard(store.lock);
  wipe(store.pad, sizeof store.pad);
  wipe(store.masked, sizeof store.masked);
  store.loaded = false;
  store.generation.fetch_add(1, std::memory_order_acq_rel);
}

unsigned SecureStringUtils::keyGeneration() { return keyStore().generation.load(std::memory_order_acquire); }

std::string SecureStringUtils::getUnsecureString(const SecureStringStoredForm& value) {
  if (value.empty || value.ciphertext == nullptr || value.ciphertextLength == 0) return {};
  if (value.iv == nullptr || value.ivLength != kSecureStringIvLength) return {};
  if (value.ciphertextLength % 16 != 0 || value.ciphertextLength > INT_MAX) return {};

  WipedBytes key(kSecureStringKeyLength);
  copySecureStringKey(key.data.get());
  std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
  if (!context) return {};
  WipedBytes plain(value.ciphertextLength);
  int written = 0, finalWritten = 0;
  if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data.get(), value.iv) != 1 ||
      EVP_DecryptUpdate(context.get(), plain.data.get(), &written, value.ciphertext,
                        static_cast<int>(value.ciphertextLength)) != 1 ||
      EVP_DecryptFinal_ex(context.get(), plain.data.get() + written, &finalWritten) != 1) {
    return {};
  }
  return std::string(reinterpret_cast<const char*>(plain.data.get()), static_cast<std::size_t>(written + finalWritten));
}

void secureEraseString(std::string& text) { eraseWhole(text); }
void secureEraseString(std::wstring& text) { eraseWhole(text); }

}  // namespace quilloutils
