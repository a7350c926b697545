/*
 * Checks strings that are kept encrypted in memory: the round trip, the stored form, sharing
 * between copies, failure at each cipher step and the wiping of buffers. Values are encrypted when
 * constructed and decrypted into a buffer, or read through the utility library, and both readers
 * must agree. The test interface makes a chosen step fail once, drops the kept cipher contexts or
 * records buffer releases. Some tests use OpenSSL directly with a known key, so that the stored
 * bytes are checked without relying on the class's own cipher code.
 */
#include "core/securestring.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../quilloutils/securestringutilstestapi.h"
#include "securestringtestapi.h"

namespace {

using ondra::CipherStep;
using ondra::SecureBuffer;
using ondra::SecureString;
using ondra::SecureStringTestApi;
using quilloutils::SecureStringStoredForm;

// Binds to the value's own stored form without copying it, so tests can compare addresses to see
// whether data is shared.
const SecureStringStoredForm& form(const SecureString& value) { return value; }

// A failed decryption leaves the new buffer empty, so this returns "" in that case.
std::string plainOf(const SecureString& value) {
  SecureBuffer buffer;
  value.decrypt(buffer);
  return buffer.c_str();
}

std::vector<unsigned char> bytesOf(const unsigned char* bytes, std::uint32_t length) {
  return bytes ? std::vector<unsigned char>(bytes, bytes + length) : std::vector<unsigned char>{};
}

// Host settings whose only value is this secure-string key.
quilloutils::HostSettingsReader keyReader(const std::string& hexKey) {
  return [hexKey](const std::string& name) -> std::optional<std::string> {
    if (name == quilloutils::kSecureStringKeySetting) return hexKey;
    return std::nullopt;
  };
}

class SecureStringTest : public testing::Test {
 protected:
  // Injected failures are static. One left unused would otherwise strike the next test.
  void TearDown() override { SecureStringTestApi::clearInjectedFailures(); }
};

TEST_F(SecureStringTest, RoundTripsAndPadsToWholeBlocks) {
  // The lengths lie on and around the 16-byte block boundary, where padding mistakes show.
  for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 1000u}) {
    SCOPED_TRACE(length);
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
    const SecureString value(text);
    EXPECT_EQ(plainOf(value), text);
    EXPECT_EQ(quilloutils::SecureStringUtils::getUnsecureString(value), text);
    EXPECT_EQ(form(value).empty, length == 0);
    if (length == 0) {
      EXPECT_EQ(form(value).ciphertext, nullptr);
      EXPECT_EQ(form(value).ciphertextLength, 0u);
    } else {
      EXPECT_EQ(form(value).ivLength, 16u);
      // Padding adds between 1 and 16 bytes, so a full block gains another one: 15 gives 16, 16
      // and 17 give 32, and 1000 gives 1008.
      EXPECT_EQ(form(value).ciphertextLength, (length / 16 + 1) * 16);
      // The plain text does not show in the ciphertext; shorter texts match random bytes too often
      // (one byte in 256) for this to tell anything.
      if (length >= 8) {
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(form(value).ciphertext), length).find(text.substr(0, 8)),
                  std::string::npos);
      }
    }
  }
  EXPECT_EQ(plainOf(SecureString()), "");
  // A null pointer makes an empty value, not a crash.
  EXPECT_TRUE(form(SecureString(static_cast<const char*>(nullptr))).empty);
  // Bytes above 0x7F must come back unchanged.
  EXPECT_EQ(plainOf(SecureString("caf\xC3\xA9")), "caf\xC3\xA9");
}

TEST_F(SecureStringTest, EachValueHasItsOwnVectorAndCiphertext) {
  const SecureString first("alice@example.com"), second("alice@example.com");
  // A vector of its own for each value is what makes equal texts encrypt differently, so equal
  // ciphertext does not reveal equal text.
  EXPECT_NE(bytesOf(form(first).iv, form(first).ivLength), bytesOf(form(second).iv, form(second).ivLength));
  EXPECT_NE(bytesOf(form(first).ciphertext, form(first).ciphertextLength),
            bytesOf(form(second).ciphertext, form(second).ciphertextLength));
  EXPECT_EQ(plainOf(first), plainOf(second));
}

TEST_F(SecureStringTest, CopiesShareTheData) {
  std::optional<SecureString> original(std::in_place, "+1 555 0100");
  const SecureString copy = *original;
  SecureString assigned;
  assigned = copy;
  // The same address means that the copies share one stored form.
  EXPECT_EQ(&form(copy), &form(*original));
  EXPECT_EQ(&form(assigned), &form(*original));
  // The data must outlive the value it was first made for, as long as a copy still refers to it.
  original.reset();
  EXPECT_EQ(plainOf(copy), "+1 555 0100");
  EXPECT_EQ(plainOf(assigned), "+1 555 0100");
}

TEST_F(SecureStringTest, AnyFailureWhileStoringLeavesTheValueEmpty) {
  for (CipherStep step : {CipherStep::RandomBytes, CipherStep::NewContext, CipherStep::KeyContext,
                          CipherStep::EncryptInit, CipherStep::EncryptUpdate, CipherStep::EncryptFinal}) {
    SCOPED_TRACE(static_cast<int>(step));
    // With a kept context at hand, the steps that make and key a context would not run and their
    // injected failure would stay pending.
    SecureStringTestApi::dropKeptContexts();
    SecureStringTestApi::failNext(step);
    const SecureString value("secret");
    EXPECT_TRUE(form(value).empty);
    EXPECT_EQ(form(value).iv, nullptr);
    EXPECT_EQ(form(value).ciphertext, nullptr);
    EXPECT_EQ(plainOf(value), "");
    EXPECT_EQ(quilloutils::SecureStringUtils::getUnsecureString(value), "");
    // The failure was for that value only, and left no broken context behind.
    EXPECT_EQ(plainOf(SecureString("secret")), "secret");
    // The second round trip may reuse a context kept by the first, so it also shows that what was
    // kept still works.
    EXPECT_EQ(plainOf(SecureString("secret")), "secret");
  }
}

TEST_F(SecureStringTest, AnyFailureWhileReadingLeavesTheBufferAsItWas) {
  // Made before any failure is injected, so that only the reading is hit.
  const SecureString value("new text");
  for (CipherStep step : {CipherStep::NewContext, CipherStep::KeyContext, CipherStep::DecryptInit,
                          CipherStep::DecryptUpdate, CipherStep::DecryptFinal}) {
    SCOPED_TRACE(static_cast<int>(step));
    SecureBuffer buffer;
    // Old text in the buffer tells a buffer left alone from one that was cleared.
    SecureString("old text").decrypt(buffer);
    SecureStringTestApi::dropKeptContexts();
    SecureStringTestApi::failNext(step);
    value.decrypt(buffer);
    EXPECT_STREQ(buffer.c_str(), "old text");
    // The failure is used up by now, so the same value reads normally and replaces the old text.
    value.decrypt(buffer);
    EXPECT_STREQ(buffer.c_str(), "new text");
  }
}

// Whatever happens, every buffer that held plain text, key or ciphertext is wiped before it is
// freed, and nothing stays allocated once the values and buffers are gone.
TEST_F(SecureStringTest, EverySecretBufferIsWipedAndFreed) {
  // Declared before the inner block, so it is still recording when the values and buffers in there
  // are destroyed.
  SecureStringTestApi::BufferRecorder recorder;
  const unsigned char* plain = nullptr;
  {
    // A context made and keyed afresh copies the key once.
    SecureStringTestApi::dropKeptContexts();
    const SecureString value("hunter2 is my password");
    SecureBuffer buffer;
    value.decrypt(buffer);
    // Kept only to compare addresses later. The bytes behind it are released by the next
    // decryption and must not be read.
    plain = reinterpret_cast<const unsigned char*>(buffer.c_str());
    value.decrypt(buffer);  // the first plain copy goes as the second comes
    // Failing at the last step means that the working buffers are already filled, so the error
    // path has to wipe them as well.
    SecureStringTestApi::failNext(CipherStep::EncryptFinal);
    const SecureString failedStore("typed text");
    SecureStringTestApi::failNext(CipherStep::DecryptFinal);
    SecureBuffer failedRead;
    value.decrypt(failedRead);
  }
  // Whatever is left here was allocated while recording and never released.
  EXPECT_TRUE(recorder.live.empty());
  EXPECT_EQ(recorder.mismatchedReleases, 0u);
  bool sawPlain = false, sawKey = false;
  for (const auto& release : recorder.releases) {
    EXPECT_TRUE(release.wiped) << release.length;
    sawPlain = sawPlain || release.bytes == plain;
    sawKey = sawKey || release.length == quilloutils::kSecureStringKeyLength;
  }
  EXPECT_TRUE(sawPlain);
  EXPECT_TRUE(sawKey);
}

// A text whose padding is wrong (only a damaged or foreign value has one) is not handed out.
TEST_F(SecureStringTest, WrongPaddingLeavesTheBufferAsItWas) {
  // Sets a known key, so that the test can encrypt a block of its own which the value will accept
  // as its ciphertext.
  quilloutils::ScopedHostSettings settings(keyReader(std::string(64, 'a')));
  // Each pair of hex digits "aa" is one byte 0xAA, so 64 digits make 32 bytes.
  const std::vector<unsigned char> key(32, 0xAA);  // the setting's key
  // Valid padding runs from 1 to 16 and repeats its value. 0x00 is below the range and 0x11, which
  // is 17, above it; 0x05 is in range but would need the last five bytes to be 0x05.
  for (unsigned char last : {0x00, 0x11, 0x05}) {
    SCOPED_TRACE(static_cast<int>(last));
    const SecureString value("short");
    ASSERT_EQ(form(value).ciphertextLength, 16u);
    // One block whose last byte is no valid padding (0x05 after bytes that are not 0x05).
    unsigned char block[16] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', last};
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int written = 0;
    ASSERT_EQ(EVP_EncryptInit_ex(context, EVP_aes_256_cbc(), nullptr, key.data(), form(value).iv), 1);
    // With padding off, the sixteen bytes are the whole message and the last one stands where the
    // reader looks for padding.
    EVP_CIPHER_CTX_set_padding(context, 0);
    // Overwrites the value's ciphertext in place. Its vector and length stay valid, so the padding
    // is the only thing wrong.
    ASSERT_EQ(EVP_EncryptUpdate(context, form(value).ciphertext, &written, block, 16), 1);
    EVP_CIPHER_CTX_free(context);
    SecureBuffer buffer;
    SecureString("old text").decrypt(buffer);
    value.decrypt(buffer);
    EXPECT_STREQ(buffer.c_str(), "old text");
    EXPECT_EQ(quilloutils::SecureStringUtils::getUnsecureString(value), "");
  }
}

TEST_F(SecureStringTest, BufferAssignTakesOwnershipOrHoldsNothing) {
  SecureBuffer buffer;
  EXPECT_STREQ(buffer.c_str(), "");
  // Four bytes for a length of 3: the length leaves out the terminating zero, which c_str relies
  // on.
  auto* bytes = new unsigned char[4]{'a', 'b', 'c', 0};
  EXPECT_TRUE(buffer.assign(bytes, 3));
  EXPECT_STREQ(buffer.c_str(), "abc");
  EXPECT_FALSE(buffer.assign(new unsigned char[1]{0}, 0));  // freed, not leaked
  EXPECT_STREQ(buffer.c_str(), "");
  // A null pointer holds nothing whatever length comes with it.
  EXPECT_FALSE(buffer.assign(nullptr, 5));
  EXPECT_STREQ(buffer.c_str(), "");
}

TEST_F(SecureStringTest, SecureWipeZeroesTheBytes) {
  char bytes[] = "0123456789";
  ondra::secureWipe(bytes, 5);
  // Only the first five bytes are zeroed. The explicit length of 10 is needed because the text now
  // starts with zeros.
  EXPECT_EQ(std::string(bytes, 10), std::string(5, '\0') + "56789");
  // A null pointer is accepted even with a length above zero.
  ondra::secureWipe(nullptr, 3);
}

TEST_F(SecureStringTest, EraseGuardsEraseOnEveryExit) {
  std::string narrow = "typed text";
  std::wstring wide = L"typed text";
  {
    ondra::SecureStringEraseGuard narrowGuard(narrow);
    ondra::SecureWStringEraseGuard wideGuard(wide);
  }
  EXPECT_TRUE(narrow.empty());
  EXPECT_TRUE(wide.empty());

  narrow = "typed text";
  EXPECT_THROW(
      {
        ondra::SecureStringEraseGuard guard(narrow);
        throw std::runtime_error("leaves the scope");
      },
      std::runtime_error);
  EXPECT_TRUE(narrow.empty());
}

// The key is the host utility library's setting: a value made under it decrypts with that key.
TEST_F(SecureStringTest, UsesTheKeyFromTheHostSettings) {
  const std::string hexKey(64, 'a');
  quilloutils::ScopedHostSettings settings(keyReader(hexKey));
  const SecureString value("from the setting");
  const std::vector<unsigned char> key(32, 0xAA);  // the setting's key
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  // The ciphertext length is enough room, since removing the padding only makes the text shorter.
  std::vector<unsigned char> plain(form(value).ciphertextLength);
  int updated = 0, finished = 0;
  ASSERT_EQ(EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr, key.data(), form(value).iv), 1);
  ASSERT_EQ(EVP_DecryptUpdate(context, plain.data(), &updated, form(value).ciphertext,
                              static_cast<int>(form(value).ciphertextLength)),
            1);
  ASSERT_EQ(EVP_DecryptFinal_ex(context, plain.data() + updated, &finished), 1);
  EVP_CIPHER_CTX_free(context);
  // The text is exactly 16 bytes, so its ciphertext is 32. The update holds back the last block
  // and writes 16, and the final step finds only padding there and writes 0.
  EXPECT_EQ(std::string(plain.begin(), plain.begin() + updated + finished), "from the setting");
  EXPECT_EQ(plainOf(value), "from the setting");
}

// Kept cipher contexts follow the key: values made after the key changes use the new one.
TEST_F(SecureStringTest, FollowsTheKeyWhenItChanges) {
  // Leaves a context keyed with the first key, which the values below must not go on using.
  EXPECT_EQ(plainOf(SecureString("before")), "before");
  for (const std::string& hexKey : {std::string(64, 'b'), std::string(64, 'c')}) {
    // Lives for one round only, so each value is made and read under the same key before the next
    // change.
    quilloutils::ScopedHostSettings settings(keyReader(hexKey));
    const SecureString value("under " + hexKey.substr(0, 1));
    // The utility library takes the key separately from the kept contexts, so a context with an
    // old key would show up as a wrong text here.
    EXPECT_EQ(quilloutils::SecureStringUtils::getUnsecureString(value), "under " + hexKey.substr(0, 1));
    EXPECT_EQ(plainOf(value), "under " + hexKey.substr(0, 1));
  }
  // The scoped settings have ended, so this checks one more change of key, from the last round's.
  const SecureString after("after");
  EXPECT_EQ(quilloutils::SecureStringUtils::getUnsecureString(after), "after");
  EXPECT_EQ(plainOf(after), "after");
}

}  // namespace
