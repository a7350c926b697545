// The address test the CSV and vCard readers apply (quilloutils::isValidEmail).
#include <gtest/gtest.h>

#include "quilloutils/addressutils.h"

namespace {

// Each row goes through isValidEmail and its answer is compared with the expected flag. The rows
// come in pairs around a limit: 64 bytes before the @ pass and 65 fail, and a whole address of 254
// bytes passes while 255 fail.
TEST(EmailValidation, Table) {
  // 63 is the longest label DNS allows; the row that puts one more letter behind it must be
  // refused.
  const std::string longLabel(63, 'a');
  // Two full labels, one of `last` bytes and ".com".
  auto domainOf = [&](std::size_t last) { return longLabel + "." + longLabel + "." + std::string(last, 'c') + ".com"; };
  // A std::string, not a char pointer, so the row with an embedded NUL keeps its 17 bytes.
  const struct {
    std::string address;
    bool valid;
  } cases[] = {
      {"ada@example.com", true},
      {"first.last+tag@mail.example.co.uk", true},
      {"o'brien_{x}@ex-ample.org", true},
      {"b\xC3\xA9n\xC3\xA9@exampl\xC3\xA9.fr", true},  // UTF-8 letters
      {"x@" + longLabel + ".com", true},
      {std::string(64, 'l') + "@example.com", true},
      {"", false},
      {"ada", false},
      {"@example.com", false},
      {"ada@", false},
      {"ada@localhost", false},
      {"ada@@example.com", false},
      {"a@b@example.com", false},
      {".ada@example.com", false},
      {"ada.@example.com", false},
      {"a..da@example.com", false},
      {"ada@.example.com", false},
      {"ada@example..com", false},
      {"ada@example.com.", false},
      {"ada@-example.com", false},
      {"ada@example-.com", false},
      {"ada@exa_mple.com", false},
      {"ada lind@example.com", false},
      {"ada@example.com ", false},
      {"\"ada\"@example.com", false},
      {"ada@[192.0.2.1]", false},
      {std::string("ada\0x@example.com", 17), false},
      {"x@" + longLabel + "a.com", false},
      {std::string(65, 'l') + "@example.com", false},
      {std::string(64, 'l') + "@" + domainOf(57), true},  // 254 bytes in all
      {std::string(64, 'l') + "@" + domainOf(58), false},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the streamed address names the row.
  for (const auto& c : cases) EXPECT_EQ(quilloutils::isValidEmail(c.address), c.valid) << c.address;
}

}  // namespace
