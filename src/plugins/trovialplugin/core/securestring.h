// Text kept encrypted in memory: above all what the user types into the search boxes. A
// SecureString holds the text as AES-256-CBC ciphertext under a fresh random IV, shares that data
// between its copies, and decrypts only on request into a SecureBuffer, which wipes the plain
// bytes when it ends. The key is the host utility library's (quilloutils::SecureStringUtils),
// which reads the same stored form.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "quilloutils/securestringutils.h"

namespace ondra {

// Sets every byte to zero with stores the compiler may not remove.
void secureWipe(void* buffer, std::size_t length);

class SecretBytes;

// The encrypted value in the layout the host reads. The vector and the ciphertext share one
// buffer (the vector first), which is wiped and freed when the value ends.
struct SecureStringData : quilloutils::SecureStringStoredForm {
  SecureStringData() = default;
  ~SecureStringData();
  SecureStringData(const SecureStringData&) = delete;
  SecureStringData& operator=(const SecureStringData&) = delete;

  // Takes the buffer: the vector at its start, ciphertextLength bytes of ciphertext after it.
  void adopt(SecretBytes& storage, std::size_t ciphertextLength);

 private:
  std::size_t m_storageLength = 0;
};

// Holds one decrypted plain text for as long as the code that reads it.
class SecureBuffer {
 public:
  SecureBuffer();
  ~SecureBuffer();
  SecureBuffer(const SecureBuffer&) = delete;
  SecureBuffer& operator=(const SecureBuffer&) = delete;

  // The plain text; "" when nothing is held.
  const char* c_str() const;

  // Wipes and frees what is held, then takes ownership of bytes (length + 1 bytes from new[],
  // the last one zero) and answers true. With null bytes or a length of 0 it holds nothing and
  // answers false; bytes handed over with a length of 0 are freed.
  bool assign(unsigned char* bytes, std::size_t length);

 private:
  friend class SecureString;
  struct Holder {
    unsigned char* bytes = nullptr;
    std::size_t length = 0;
    std::size_t capacity = 0;  // what is wiped and freed
  };
  // Takes the buffer, which holds length bytes of text and a zero after them.
  void adopt(SecretBytes& bytes, std::size_t length);
  void release();
  Holder m_holder;
};

// Written once by its constructor; copies share the encrypted data. A value whose encryption
// failed is empty.
class SecureString {
 public:
  SecureString();
  // UTF-8 text; null makes an empty value.
  explicit SecureString(const char* text);
  explicit SecureString(const std::string& text);

  // Fills the buffer with the plain text; leaves it untouched when the value is empty or cannot be
  // decrypted.
  void decrypt(SecureBuffer& buffer) const;

  // The stored form, as the host utility library reads it (SecureStringUtils::getUnsecureString).
  operator const quilloutils::SecureStringStoredForm&() const { return *m_data; }

 private:
  void encrypt(const char* text, std::size_t length);

  std::shared_ptr<SecureStringData> m_data;
};

// Erases a plain copy of secret text (quilloutils::secureEraseString) when the scope ends, also
// when an exception leaves it.
template <class Text>
class SecureEraseGuard {
 public:
  explicit SecureEraseGuard(Text& text) : m_text(text) {}
  ~SecureEraseGuard() { quilloutils::secureEraseString(m_text); }
  SecureEraseGuard(const SecureEraseGuard&) = delete;
  SecureEraseGuard& operator=(const SecureEraseGuard&) = delete;

 private:
  Text& m_text;
};
using SecureStringEraseGuard = SecureEraseGuard<std::string>;
using SecureWStringEraseGuard = SecureEraseGuard<std::wstring>;

}  // namespace ondra
