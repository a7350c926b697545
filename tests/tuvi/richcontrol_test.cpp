// The rich link text and the read-only edit, as the profile rows use them.
#include "tuvi/messages.h"
#include "tuvi/render.h"
#include "tuvifixture.h"

namespace {

class RowControlsTest : public TuviTest {
 protected:
  void SetUp() override {
    TuviTest::SetUp();
    row = build(400);
    ASSERT_TRUE(tuviSubclassWindow(row, &map));
  }
  HTUVIWND item(int id) const { return tuviGetDlgItem(row, id); }
  HTUVIWND row = nullptr;
  RecordingMap map;
};

// The number in href arrives as the notification code: href 3 on control 401 gives MAKEWPARAM(401,
// 3). Plain text has no link, so clicking it sends nothing even while enabled.
TEST_F(RowControlsTest, ARichLinkNotifiesItsNumberOnAClickWhileEnabled) {
  struct Case {
    const wchar_t* text;
    bool enabled;
    std::vector<WPARAM> commands;
  } cases[] = {
      {L"<A href=\"0\">anna@quillo.example</A>", true, {MAKEWPARAM(401, 0)}},
      {L"<A href=\"3\">call</A>", true, {MAKEWPARAM(401, 3)}},
      {L"<A href=\"0\">anna@quillo.example</A>", false, {}},
      {L"plain text", true, {}},
  };
  HTUVIWND rich = item(401);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " enabled " << c.enabled);
    // The same window serves each case, so the commands of the case before must be dropped first.
    map.seen.clear();
    tuviSetWindowText(rich, c.text);
    tuviEnableWindow(rich, c.enabled ? TRUE : FALSE);
    tuvi::click(rich);
    EXPECT_EQ(map.commands(), c.commands);
  }
}

TEST_F(RowControlsTest, ARichLinkShowsItsTextWithoutMarkupOrEntities) {
  HTUVIWND rich = item(401);
  tuviSetWindowText(rich, L"<A href=\"0\">Smith &amp; &lt;Sons&gt; &quot;Ltd&quot;</A>");
  // The decoded quotes appear in the listing as they are, without escaping.
  EXPECT_NE(tuvi::renderText(row).find(L"link=\"Smith & <Sons> \"Ltd\"\""), std::wstring::npos);
  tuviSendMessage(rich, TUVIM_RICHCOLOR, 0, static_cast<LPARAM>(0xFF0066CC));
  tuvi::DisplayList drawn = tuvi::paintWindow(rich, false);
  // One drawing operation must have both the decoded text and the new colour; finding them in two
  // different operations would not do.
  bool found = false;
  for (const auto& op : drawn)
    if (op.text == L"Smith & <Sons> \"Ltd\"" && op.color == 0xFF0066CC) found = true;
  EXPECT_TRUE(found);
}

TEST_F(RowControlsTest, AReadOnlyEditTakesNoTypingButItsTextCanBeSet) {
  HTUVIWND edit = item(402);
  tuviSetWindowText(edit, L"ab");
  // The style is switched on a live window, and the edit must obey it from the next key on.
  tuviSetStyle(edit, tuviGetStyle(edit) | ES_READONLY);
  tuvi::typeText(edit, L"cd");
  tuvi::keyPress(edit, VK_BACK);
  EXPECT_EQ(text(edit), L"ab");
  tuviSetWindowText(edit, L"set");
  EXPECT_EQ(text(edit), L"set");
  tuviSetStyle(edit, tuviGetStyle(edit) & ~ES_READONLY);
  // Typing works again once the style is cleared, and the character lands at the end of the text
  // that was set.
  tuvi::typeText(edit, L"!");
  EXPECT_EQ(text(edit), L"set!");
}

}  // namespace
