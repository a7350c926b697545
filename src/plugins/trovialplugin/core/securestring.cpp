#include "core/securestring.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <cstring>

#include "core/securestringcipher.h"

namespace ondra {
namespace {

using quilloutils::kSecureStringIvLength;
using quilloutils::kSecureStringKeyLength;

// Room for the plain text, a full padding block and a spare block.
constexpr std::size_t kCiphertextSlack = 32;
// Lengths pass through OpenSSL as int and are stored as 32-bit values.
constexpr std::size_t kMaxPlainLength = INT_MAX - kCiphertextSlack;

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// A fresh, reset cipher context, or null.
CipherContext makeCipherContext() {
  CipherContext context(SecureStringCipher::proceed(CipherStep::NewContext) ? EVP_CIPHER_CTX_new() : nullptr);
  if (context && (!SecureStringCipher::proceed(CipherStep::ResetContext) || EVP_CIPHER_CTX_reset(context.get()) != 1)) {
    context.reset();
  }
  return context;
}

// The shared key in a fresh buffer, wiped when the buffer ends.
SecretBytes buildSecureStringKey() {
  SecretBytes key(kSecureStringKeyLength, 0);
  quilloutils::SecureStringUtils::copySecureStringKey(key.get());
  return key;
}

void releaseField(unsigned char*& bytes, std::uint32_t& length) {
  SecureStringCipher::releaseBytes(bytes, length);
  bytes = nullptr;
  length = 0;
}

}  // namespace

std::atomic<unsigned> SecureStringCipher::s_injectedFailures{0};
SecureStringCipher::ReleaseObserver SecureStringCipher::s_releaseObserver = nullptr;
void* SecureStringCipher::s_releaseObserverContext = nullptr;

bool SecureStringCipher::proceed(CipherStep step) {
  const unsigned bit = 1u << static_cast<unsigned>(step);
  return (s_injectedFailures.fetch_and(~bit) & bit) == 0;
}

void SecureStringCipher::releaseBytes(unsigned char* bytes, std::size_t length) {
  if (bytes == nullptr) return;
  secureWipe(bytes, length);
  if (s_releaseObserver) s_releaseObserver(bytes, length, s_releaseObserverContext);
  delete[] bytes;
}

SecretBytes::SecretBytes(std::size_t length, unsigned char fill)
    : m_bytes(new unsigned char[length]), m_length(length) {
  std::memset(m_bytes, fill, length);
}

unsigned char* SecretBytes::release() {
  unsigned char* bytes = m_bytes;
  m_bytes = nullptr;
  m_length = 0;
  return bytes;
}

void secureWipe(void* buffer, std::size_t length) {
  if (buffer == nullptr) return;
  // OpenSSL's wipe: the buffer is usually freed right after, and its stores are not removed.
  OPENSSL_cleanse(buffer, length);
}

SecureStringData::~SecureStringData() {
  releaseField(iv, ivLength);
  releaseField(ciphertext, ciphertextLength);
}

SecureBuffer::SecureBuffer() = default;

SecureBuffer::~SecureBuffer() { release(); }

void SecureBuffer::release() {
  SecureStringCipher::releaseBytes(m_holder.bytes, m_holder.length);
  m_holder = {};
}

const char* SecureBuffer::c_str() const {
  if (m_holder.bytes == nullptr || m_holder.length == 0) return "";
  return reinterpret_cast<const char*>(m_holder.bytes);
}

bool SecureBuffer::assign(unsigned char* bytes, std::size_t length) {
  release();
  if (bytes == nullptr || length == 0) {
    // Taken over all the same: the caller let go of them.
    SecureStringCipher::releaseBytes(bytes, length);
    return false;
  }
  m_holder = {bytes, length};
  return true;
}

SecureString::SecureString() : m_data(std::make_shared<SecureStringData>()) {}

SecureString::SecureString(const char* text) : SecureString() {
  if (text != nullptr) encrypt(text, std::strlen(text));
}

SecureString::SecureString(const std::string& text) : SecureString() { encrypt(text.data(), text.size()); }

void SecureString::encrypt(const char* text, std::size_t length) {
  if (text == nullptr) return;
  SecureStringData& data = *m_data;
  data.empty = (length == 0);
  if (length == 0) return;

  const SecretBytes key = buildSecureStringKey();
  releaseField(data.iv, data.ivLength);
  data.iv = SecretBytes(kSecureStringIvLength, 0).release();
  data.ivLength = kSecureStringIvLength;
  bool stored = length <= kMaxPlainLength && SecureStringCipher::proceed(CipherStep::RandomBytes) &&
                RAND_bytes(data.iv, static_cast<int>(kSecureStringIvLength)) == 1;

  if (stored) {
    const CipherContext context = makeCipherContext();
    releaseField(data.ciphertext, data.ciphertextLength);
    data.ciphertext = SecretBytes(length + kCiphertextSlack, 0xFF).release();
    data.ciphertextLength = static_cast<std::uint32_t>(length + kCiphertextSlack);
    int updated = 0, finished = 0;
    const auto* plain = reinterpret_cast<const unsigned char*>(text);
    stored = context && SecureStringCipher::proceed(CipherStep::EncryptInit) &&
             EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.get(), data.iv) == 1 &&
             SecureStringCipher::proceed(CipherStep::EncryptUpdate) &&
             EVP_EncryptUpdate(context.get(), data.ciphertext, &updated, plain, static_cast<int>(length)) == 1 &&
             SecureStringCipher::proceed(CipherStep::EncryptFinal) &&
             EVP_EncryptFinal_ex(context.get(), data.ciphertext + updated, &finished) == 1;
    if (stored) data.ciphertextLength = static_cast<std::uint32_t>(updated + finished);
  }
  if (!stored) {
    // A failed value is empty and keeps nothing of the attempt.
    data.empty = true;
    releaseField(data.iv, data.ivLength);
    releaseField(data.ciphertext, data.ciphertextLength);
  }
}

void SecureString::decrypt(SecureBuffer& buffer) const {
  const SecureStringData& data = *m_data;
  if (data.empty || data.ciphertext == nullptr || data.ciphertextLength == 0) return;
  if (data.iv == nullptr || data.ivLength != kSecureStringIvLength || data.ciphertextLength % 16 != 0 ||
      data.ciphertextLength > INT_MAX) {
    return;
  }

  const SecretBytes key = buildSecureStringKey();
  const CipherContext context = makeCipherContext();
  if (!context) return;
  const SecretBytes work(data.ciphertextLength, 0xFF);
  int updated = 0, finished = 0;
  const bool decrypted = SecureStringCipher::proceed(CipherStep::DecryptInit) &&
                         EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.get(), data.iv) == 1 &&
                         SecureStringCipher::proceed(CipherStep::DecryptUpdate) &&
                         EVP_DecryptUpdate(context.get(), work.get(), &updated, data.ciphertext,
                                           static_cast<int>(data.ciphertextLength)) == 1 &&
                         SecureStringCipher::proceed(CipherStep::DecryptFinal) &&
                         EVP_DecryptFinal_ex(context.get(), work.get() + updated, &finished) == 1;
  if (!decrypted) return;

  const auto length = static_cast<std::size_t>(updated + finished);
  SecretBytes plain(length + 1, 0);
  std::memcpy(plain.get(), work.get(), length);
  buffer.assign(plain.release(), length);
}

}  // namespace ondra
