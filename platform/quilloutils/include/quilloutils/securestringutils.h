// Secure strings as the host's utility library sees them: the stored form that the framework's
// SecureString shares with the host, its decryption, the key both sides use, and erasure of plain
// copies of secret text.
//
// The key is a host setting ("SecureStringKey", 64 hexadecimal digits) read once, on first use,
// through the host settings reader (quilloutils/hostsettings.h); without it, or when the setting
// is malformed, a built-in default applies. The key is never written to any log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quilloutils {

inline constexpr std::size_t kSecureStringKeyLength = 32;
inline constexpr std::size_t kSecureStringIvLength = 16;
inline constexpr const char* kSecureStringKeySetting = "SecureStringKey";

// The layout of a secure string's data: AES-256-CBC with PKCS#7 padding under the shared key.
// A fresh value is empty with no buffers.
struct SecureStringStoredForm {
  bool empty = true;
  unsigned char* iv = nullptr;
  std::uint32_t ivLength = 0;
  unsigned char* ciphertext = nullptr;
  std::uint32_t ciphertextLength = 0;
};

class SecureStringUtils {
 public:
  // The plain text of a stored value; "" when it is empty or cannot be decrypted. The caller
  // erases the answer with secureEraseString once done with it.
  static std::string getUnsecureString(const SecureStringStoredForm& value);

  // Writes the shared key into key[0..kSecureStringKeyLength); the caller wipes it after use.
  static void copySecureStringKey(unsigned char* key);

  // Changes whenever the key may have changed, so that a holder of a keyed cipher context knows
  // when to key it again instead of copying the key on every use.
  static unsigned keyGeneration();

 private:
  friend class SecureStringUtilsTestApi;
  // Lets the next copySecureStringKey read the setting again.
  static void forgetSecureStringKey();
};

// Overwrites every character the string owns (its whole capacity) with zeros, then empties it.
void secureEraseString(std::string& text);
void secureEraseString(std::wstring& text);

}  // namespace quilloutils
