#include "core/automationcommandparser.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using plexa::AutomationPathElement;
using plexa::parseAutomationCommand;

TEST(AutomationCommandParserTest, ReadsTheFields) {
  struct Case {
    const char* command;
    const char* kind;
    std::vector<AutomationPathElement> path;
    unsigned long x, y, value;
    const char* text;
  };
  const Case cases[] = {
      {"[COMMAND]-[1001:OK;5000:Add contact;]-[1]", "COMMAND", {{"1001", "OK"}, {"5000", "Add contact"}}, 0, 0, 1, ""},
      {"[LEFTCLICK]-[7:;3:Top]-[10:20]", "LEFTCLICK", {{"7", ""}, {"3", "Top"}}, 10, 20, 0, ""},
      {"[MESSAGE]-[7:Name]-[1026]-[42]", "MESSAGE", {{"7", "Name"}}, 0, 0, 1026, "42"},
      // No ":" in an element: it serves whole as id and text.
      {"[KEYBOARD]-[12]-[13]", "KEYBOARD", {{"12", "12"}}, 0, 0, 13, ""},
      // The text after the first ":" is the element's text, colons and all.
      {"[COMMAND]-[9:a:b]-[x:y:z]", "COMMAND", {{"9", "a:b"}}, 0, 0, 0, ""},
      // "=" separates when the text names SIGNIN; "-" is then part of a field.
      {"[SIGNIN]=[4:User-name;1:Sign-in]=[1]=[jane-doe@example.com]",
       "SIGNIN",
       {{"4", "User-name"}, {"1", "Sign-in"}},
       0,
       0,
       1,
       "jane-doe@example.com"},
      // Five fields: there is no text.
      {"[MESSAGE]-[7:Name]-[1026]-[42]-[extra]", "MESSAGE", {{"7", "Name"}}, 0, 0, 1026, ""},
      // Empty values where brackets are present.
      {"[]-[7:]-[]-[]", "", {{"7", ""}}, 0, 0, 0, ""},
      {"[TARVOHEADSETCMD]-[7:Head]-[mute]", "TARVOHEADSETCMD", {{"7", "Head"}}, 0, 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const auto parsed = parseAutomationCommand(c.command);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->kind, c.kind);
    EXPECT_EQ(parsed->path, c.path);
    EXPECT_EQ(parsed->x, c.x);
    EXPECT_EQ(parsed->y, c.y);
    EXPECT_EQ(parsed->value, c.value);
    EXPECT_EQ(parsed->text, c.text);
  }
  EXPECT_EQ(parseAutomationCommand("[TARVOHEADSETCMD]-[7]-[mute]")->parameter, "mute");
}

TEST(AutomationCommandParserTest, RefusesTextsThatAreNoCommand) {
  const char* const commands[] = {
      "",
      "[COMMAND]",
      "[COMMAND]-[1:OK]",
      "[COMMAND]--[1]",              // empty path field
      "[COMMAND]-[]-[1]",            // empty control path
      "[COMMAND]-[;;]-[1]",          // only empty elements
      "COMMAND-[1:OK]-[1]",          // kind without brackets
      "[COMMAND]-[1:OK-[1]",         // a "-" inside the path splits it
      "[COMMAND]-[1:OK]-1",          // parameter without brackets
      "[COMMAND]-[1:OK]-[",          // a lone bracket
      "[MESSAGE]-[1:OK]-[1]-42",     // fourth field without brackets
      "[SIGNIN]-[1:OK]-[1]-[text]",  // SIGNIN splits at "=" only
      "]-[-[",
  };
  for (const char* command : commands) EXPECT_FALSE(parseAutomationCommand(command)) << command;
}

TEST(AutomationCommandParserTest, NumbersAreUnsignedDecimals) {
  EXPECT_EQ(plexa::parseAutomationNumber("35768"), 35768u);
  EXPECT_EQ(plexa::parseAutomationNumber("12ab"), 12u);
  EXPECT_EQ(plexa::parseAutomationNumber("-5"), 0u);
  EXPECT_EQ(plexa::parseAutomationNumber(""), 0u);
  EXPECT_EQ(plexa::parseAutomationNumber("99999999999999999999999"), ULONG_MAX);
  const auto parsed = parseAutomationCommand("[LEFTCLICK]-[1]-[65536:3]");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->x, 65536u);  // packing into lParam is the caller's
  EXPECT_EQ(parsed->y, 3u);
}

}  // namespace
