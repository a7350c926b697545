#include "core/securestring.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "core/securestringcipher.h"

namespace ondra {
namespace {

using quilloutils::kSecureStringIvLength;
using quilloutils::kSecureStringKeyLength;

constexpr std::size_t kBlockLength = 16;
// Lengths pass through OpenSSL as int and are stored as 32-bit values.
constexpr std::size_t kMaxPlainLength = INT_MAX - 2 * kBlockLength;

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// A cipher context keyed for one direction (AES decrypts with a key schedule of its own).
struct KeyedContext {
  CipherContext context;
  unsigned keyGeneration = 0;
};

// Keyed contexts kept for reuse, so that a value costs no key copy, key schedule or context
// allocation. An encryption starts by setting a fresh vector, which resets the context's state;
// a context whose use failed is freed (OpenSSL wipes it), never returned. Decryption keys an ECB
// context without OpenSSL's padding and chains the blocks itself (a CBC block is the block's
// decryption XOR the ciphertext block before it, the vector before the first): its kept context
// then needs no setting up per value and never holds a plain block.
class KeyedContextPool {
 public:
  explicit KeyedContextPool(bool encrypt) : m_encrypt(encrypt) {}

  static KeyedContextPool& forEncryption() {
    static KeyedContextPool pool(true);
    return pool;
  }
  static KeyedContextPool& forDecryption() {
    static KeyedContextPool pool(false);
    return pool;
  }

  // A context keyed with the current key, or an empty one.
  KeyedContext take() {
    KeyedContext taken;
    // The one spare context, without a lock: values are made and read one at a time on the UI
    // thread, so this is nearly always where the context is.
    SpareState held = SpareState::Holding;
    if (m_spareState.compare_exchange_strong(held, SpareState::Busy, std::memory_order_acquire)) {
      taken = std::move(m_spare);
      m_spareState.store(SpareState::Empty, std::memory_order_release);
    } else {
      std::lock_guard guard(m_lock);
      if (!m_free.empty()) {
        taken = std::move(m_free.back());
        m_free.pop_back();
      }
    }
    // Read before the key, so that a change meanwhile keys the context again next time.
    const unsigned generation = quilloutils::SecureStringUtils::keyGeneration();
    if (!taken.context) {
      if (!SecureStringCipher::proceed(CipherStep::NewContext)) return {};
      taken.context.reset(EVP_CIPHER_CTX_new());
      if (!taken.context) return {};
    } else if (taken.keyGeneration == generation) {
      return taken;
    }
    if (!key(taken.context.get())) return {};
    taken.keyGeneration = generation;
    return taken;
  }

  void giveBack(KeyedContext context) {
    SpareState empty = SpareState::Empty;
    if (m_spareState.compare_exchange_strong(empty, SpareState::Busy, std::memory_order_acquire)) {
      m_spare = std::move(context);
      m_spareState.store(SpareState::Holding, std::memory_order_release);
      return;
    }
    std::lock_guard guard(m_lock);
    m_free.push_back(std::move(context));
  }

  void dropFree() {
    SpareState held = SpareState::Holding;
    if (m_spareState.compare_exchange_strong(held, SpareState::Busy, std::memory_order_acquire)) {
      m_spare = {};
      m_spareState.store(SpareState::Empty, std::memory_order_release);
    }
    std::lock_guard guard(m_lock);
    m_free.clear();
  }

 private:
  bool key(EVP_CIPHER_CTX* context) const {
    SecretBytes key(kSecureStringKeyLength);
    quilloutils::SecureStringUtils::copySecureStringKey(key.get());
    return SecureStringCipher::proceed(CipherStep::KeyContext) && EVP_CIPHER_CTX_reset(context) == 1 &&
           EVP_CipherInit_ex(context, m_encrypt ? EVP_aes_256_cbc() : EVP_aes_256_ecb(), nullptr, key.get(), nullptr,
                             m_encrypt ? 1 : 0) == 1 &&
           (m_encrypt || EVP_CIPHER_CTX_set_padding(context, 0) == 1);
  }

  const bool m_encrypt;
  enum class SpareState { Empty, Holding, Busy };
  std::atomic<SpareState> m_spareState{SpareState::Empty};
  KeyedContext m_spare;
  std::mutex m_lock;
  std::vector<KeyedContext> m_free;
};

// One use of a kept context; it goes back to its pool only after a use that succeeded.
class ContextUse {
 public:
  explicit ContextUse(KeyedContextPool& pool) : m_pool(pool), m_context(pool.take()) {}
  ~ContextUse() {
    if (m_succeeded && m_context.context) m_pool.giveBack(std::move(m_context));
  }
  ContextUse(const ContextUse&) = delete;
  ContextUse& operator=(const ContextUse&) = delete;

  EVP_CIPHER_CTX* get() const { return m_context.context.get(); }
  void succeeded() { m_succeeded = true; }

 private:
  KeyedContextPool& m_pool;
  KeyedContext m_context;
  bool m_succeeded = false;
};

// The text length of a decrypted value under PKCS#7 padding, or -1 when the padding is wrong.
long unpaddedLength(const unsigned char* plain, std::size_t length) {
  if (length == 0) return -1;
  const unsigned pad = plain[length - 1];
  if (pad == 0 || pad > kBlockLength || pad > length) return -1;
  for (std::size_t i = length - pad; i < length; ++i) {
    if (plain[i] != pad) return -1;
  }
  return static_cast<long>(length - pad);
}

}  // namespace

std::atomic<unsigned> SecureStringCipher::s_injectedFailures{0};
SecureStringCipher::BufferObserver SecureStringCipher::s_allocationObserver = nullptr;
SecureStringCipher::BufferObserver SecureStringCipher::s_releaseObserver = nullptr;
void* SecureStringCipher::s_observerContext = nullptr;

bool SecureStringCipher::proceed(CipherStep step) {
  const unsigned bit = 1u << static_cast<unsigned>(step);
  // Nothing injected is the common case: one load instead of a read-modify-write.
  if ((s_injectedFailures.load(std::memory_order_relaxed) & bit) == 0) return true;
  return (s_injectedFailures.fetch_and(~bit) & bit) == 0;
}

unsigned char* SecureStringCipher::allocateBytes(std::size_t length) {
  auto* bytes = new unsigned char[length];
  if (s_allocationObserver) s_allocationObserver(bytes, length, s_observerContext);
  return bytes;
}

void SecureStringCipher::releaseBytes(unsigned char* bytes, std::size_t length) {
  if (bytes == nullptr) return;
  secureWipe(bytes, length);
  if (s_releaseObserver) s_releaseObserver(bytes, length, s_observerContext);
  delete[] bytes;
}

void SecureStringCipher::dropFreeContexts() {
  KeyedContextPool::forEncryption().dropFree();
  KeyedContextPool::forDecryption().dropFree();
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

SecureStringData::~SecureStringData() { SecureStringCipher::releaseBytes(iv, m_storageLength); }

void SecureStringData::adopt(SecretBytes& storage, std::size_t length) {
  SecureStringCipher::releaseBytes(iv, m_storageLength);
  m_storageLength = storage.size();
  iv = storage.release();
  ivLength = static_cast<std::uint32_t>(kSecureStringIvLength);
  ciphertext = iv + kSecureStringIvLength;
  ciphertextLength = static_cast<std::uint32_t>(length);
  empty = false;
}

SecureBuffer::SecureBuffer() = default;

SecureBuffer::~SecureBuffer() { release(); }

void SecureBuffer::release() {
  SecureStringCipher::releaseBytes(m_holder.bytes, m_holder.capacity);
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
  m_holder = {bytes, length, length + 1};
  return true;
}

void SecureBuffer::adopt(SecretBytes& bytes, std::size_t length) {
  release();
  const std::size_t capacity = bytes.size();
  m_holder = {bytes.release(), length, capacity};
}

SecureString::SecureString() : m_data(std::make_shared<SecureStringData>()) {}

SecureString::SecureString(const char* text) : SecureString() {
  if (text != nullptr) encrypt(text, std::strlen(text));
}

SecureString::SecureString(const std::string& text) : SecureString() { encrypt(text.data(), text.size()); }

void SecureString::encrypt(const char* text, std::size_t length) {
  if (text == nullptr || length == 0 || length > kMaxPlainLength) return;

  // The vector, then room for the text and a full padding block.
  SecretBytes storage(kSecureStringIvLength + length + kBlockLength);
  unsigned char* const iv = storage.get();
  unsigned char* const out = iv + kSecureStringIvLength;
  if (!SecureStringCipher::proceed(CipherStep::RandomBytes) ||
      RAND_bytes(iv, static_cast<int>(kSecureStringIvLength)) != 1) {
    return;
  }
  ContextUse use(KeyedContextPool::forEncryption());
  int updated = 0, finished = 0;
  const auto* plain = reinterpret_cast<const unsigned char*>(text);
  const bool stored = use.get() && SecureStringCipher::proceed(CipherStep::EncryptInit) &&
                      EVP_EncryptInit_ex(use.get(), nullptr, nullptr, nullptr, iv) == 1 &&
                      SecureStringCipher::proceed(CipherStep::EncryptUpdate) &&
                      EVP_EncryptUpdate(use.get(), out, &updated, plain, static_cast<int>(length)) == 1 &&
                      SecureStringCipher::proceed(CipherStep::EncryptFinal) &&
                      EVP_EncryptFinal_ex(use.get(), out + updated, &finished) == 1;
  // A failed value stays empty and keeps nothing of the attempt.
  if (!stored) return;
  use.succeeded();
  m_data->adopt(storage, static_cast<std::size_t>(updated + finished));
}

void SecureString::decrypt(SecureBuffer& buffer) const {
  const SecureStringData& data = *m_data;
  if (data.empty || data.ciphertext == nullptr || data.ciphertextLength == 0) return;
  if (data.iv == nullptr || data.ivLength != kSecureStringIvLength || data.ciphertextLength % kBlockLength != 0 ||
      data.ciphertextLength > INT_MAX) {
    return;
  }

  ContextUse use(KeyedContextPool::forDecryption());
  if (!use.get()) return;
  // Decrypted in place of the text that is handed over, its terminator included.
  SecretBytes plain(data.ciphertextLength + 1);
  int updated = 0, finished = 0;
  const bool decrypted =
      SecureStringCipher::proceed(CipherStep::DecryptInit) && SecureStringCipher::proceed(CipherStep::DecryptUpdate) &&
      EVP_DecryptUpdate(use.get(), plain.get(), &updated, data.ciphertext, static_cast<int>(data.ciphertextLength)) ==
          1 &&
      updated == static_cast<int>(data.ciphertextLength) && SecureStringCipher::proceed(CipherStep::DecryptFinal) &&
      EVP_DecryptFinal_ex(use.get(), plain.get() + updated, &finished) == 1 && finished == 0;
  if (!decrypted) return;
  use.succeeded();
  // The CBC chain: each block XOR the ciphertext block before it, the vector before the first.
  for (std::size_t i = 0; i < data.ciphertextLength; ++i)
    plain.get()[i] ^= i < kBlockLength ? data.iv[i] : data.ciphertext[i - kBlockLength];
  const long length = unpaddedLength(plain.get(), static_cast<std::size_t>(updated + finished));
  if (length <= 0) return;
  plain.get()[length] = 0;
  buffer.adopt(plain, static_cast<std::size_t>(length));
}

}  // namespace ondra
