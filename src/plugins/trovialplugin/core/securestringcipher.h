// Internal to SecureString: the heap buffers that hold key, vector, ciphertext and plain text,
// and the one place that decides whether a cipher step may go ahead, so that tests
// (SecureStringTestApi) can make any OpenSSL step fail and watch buffers being released.
#pragma once

#include <atomic>
#include <cstddef>

namespace ondra {

enum class CipherStep : unsigned {
  RandomBytes,
  NewContext,
  ResetContext,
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

  // Wipes the bytes over length, then frees them (new[] memory; null is fine).
  static void releaseBytes(unsigned char* bytes, std::size_t length);

 private:
  friend class SecureStringTestApi;
  using ReleaseObserver = void (*)(const unsigned char* bytes, std::size_t length, void* context);
  static std::atomic<unsigned> s_injectedFailures;  // one bit per step
  static ReleaseObserver s_releaseObserver;
  static void* s_releaseObserverContext;
};

// Owned heap bytes that are wiped before they are freed, also when an exception unwinds.
class SecretBytes {
 public:
  SecretBytes(std::size_t length, unsigned char fill);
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
