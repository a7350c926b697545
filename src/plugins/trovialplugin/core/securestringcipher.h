// Internal to SecureString: the heap buffers that hold vector, ciphertext and plain text, the
// keyed cipher contexts kept for reuse, and the one place that decides whether a cipher step may
// go ahead, so that tests (SecureStringTestApi) can make any OpenSSL step fail and watch every
// secret buffer from its allocation to its release.
#pragma once

#include <atomic>
#include <cstddef>

namespace ondra {

enum class CipherStep : unsigned {
  RandomBytes,
  NewContext,  // a context is made when none is free
  KeyContext,  // a context is keyed when new or when the key changed
  EncryptInit,
  EncryptUpdate,
  EncryptFinal,
  DecryptInit,
  DecryptUpdate,
  DecryptFinal,
};

class SecureStringCipher {
 public:
  // False when a failure was injected for this step (the injection is used up).
  static bool proceed(CipherStep step);

  // Uninitialised new[] bytes.
  static unsigned char* allocateBytes(std::size_t length);
  // Wipes the bytes over length, then frees them (new[] memory; null is fine).
  static void releaseBytes(unsigned char* bytes, std::size_t length);

 private:
  friend class SecureStringTestApi;
  using BufferObserver = void (*)(const unsigned char* bytes, std::size_t length, void* context);
  // Frees every free keyed context, so that the next use makes and keys one again.
  static void dropFreeContexts();
  static std::atomic<unsigned> s_injectedFailures;  // one bit per step
  static BufferObserver s_allocationObserver;
  static BufferObserver s_releaseObserver;
  static void* s_observerContext;
};

// Owned heap bytes that are wiped before they are freed, also when an exception unwinds.
class SecretBytes {
 public:
  explicit SecretBytes(std::size_t length) : m_bytes(SecureStringCipher::allocateBytes(length)), m_length(length) {}
  ~SecretBytes() { SecureStringCipher::releaseBytes(m_bytes, m_length); }
  SecretBytes(SecretBytes&& other) noexcept : m_bytes(other.m_bytes), m_length(other.m_length) { other.release(); }
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;

  unsigned char* get() const { return m_bytes; }
  std::size_t size() const { return m_length; }
  // Hands the bytes over; the caller releases them.
  unsigned char* release();

 private:
  unsigned char* m_bytes;
  std::size_t m_length;
};

}  // namespace ondra
