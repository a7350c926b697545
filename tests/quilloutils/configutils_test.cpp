/*
 * Checks how setting texts become product modes and presence server types, with anything
 * unrecognised mapped to the unknown value.
 */
#include "quilloutils/configutils.h"

#include <gtest/gtest.h>

namespace {

using namespace quilloutils;

// A mode is recognised by its full name in any case or by its number, with blanks around it
// ignored. A part of a name, such as phone, is not enough.
TEST(ConfigUtilsTest, ProductModeConverter) {
  struct Case {
    const wchar_t* text;
    QuilloProductMode mode;
  } cases[] = {
      {L"phone_mode", QuilloProductModePhone},   {L"PHONE_MODE", QuilloProductModePhone},
      {L" phone_mode ", QuilloProductModePhone}, {L"2", QuilloProductModePhone},
      {L"full_mode", QuilloProductModeFull},     {L"1", QuilloProductModeFull},
      {L"im_mode", QuilloProductModeIm},         {L"", QuilloProductModeUnknown},
      {L"phone", QuilloProductModeUnknown},      {L"7", QuilloProductModeUnknown},
  };
  for (const auto& c : cases) EXPECT_EQ(ConfigUtils::ProductMode::Converter(c.text), c.mode) << c.text;
}

TEST(ConfigUtilsTest, PresenceServerConverter) {
  struct Case {
    const wchar_t* text;
    QuilloPresenceServerType type;
  } cases[] = {
      {L"0", QuilloPresenceServerOnPremises}, {L"1", QuilloPresenceServerCloud},   {L" 1", QuilloPresenceServerCloud},
      {L"", QuilloPresenceServerUnknown},     {L"2", QuilloPresenceServerUnknown}, {L"x", QuilloPresenceServerUnknown},
  };
  for (const auto& c : cases) EXPECT_EQ(ConfigUtils::PresenceServer::Converter(c.text), c.type) << c.text;
  // Were the two values equal, a missing or bad setting would pass for an on-premises server, and
  // the checks above would not notice.
  EXPECT_NE(QuilloPresenceServerUnknown, QuilloPresenceServerOnPremises);
}

}  // namespace
