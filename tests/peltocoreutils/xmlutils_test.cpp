/*
 * Runs a table of strings through the XML escaping helper and compares the results.
 */
#include "peltocoreutils/xmlutils.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlUtilsTest, EscapesTheFiveSpecialCharactersAndNothingElse) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"a&b", "a&amp;b"},
      {"<A href=\"0\">", "&lt;A href=&quot;0&quot;&gt;"},
      {"O'Neil", "O&apos;Neil"},
      {"&amp;", "&amp;amp;"},  // an entity in the text is text, escaped again
      {"J\xC3\xBCrgen", "J\xC3\xBCrgen"},
  };
  // Non-ASCII UTF-8 bytes must pass through unchanged; the input is printed on failure to identify
  // the case.
  for (const auto& c : cases) EXPECT_EQ(peltocoreutils::XmlUtils::escapeXmlChars(c.in), c.out) << c.in;
}

}  // namespace
