// Painting a row of the Messages page's list: badges, the avatar square, the name, the message
// with the search text in bold, the time, colours by theme and high contrast, and outside input.
#include "messagelistfixture.h"
#include "ondra/sim/simcontact.h"
#include "plexa/fontutils.h"
#include "tuvi/app.h"
#include "tuvi/draw.h"
#include "tuvi/gx.h"
#include "tuvi/skin.h"
#include "win32/gdi.h"
#include "win32/textmetrics.h"

namespace {

using Texts = std::vector<std::wstring>;

// The state is looked at first, the indicators after it: state 3 gives 0 although all four
// indicators are set, and state 2 changes from DoNotDisturb to Presenting with a call and
// presenting both set. In state 1 a meeting wins over a call, and a call wins over presenting. A
// new rule needs a row that sets the competing indicators together, or its precedence goes
// unchecked.
TEST(MessageBadge, TheStateAndItsIndicatorsChooseTheBadge) {
  struct Case {
    int state;
    bool meeting, secondMeeting, call, presenting;
    int badge;
  } cases[] = {
      {0, false, false, false, false, MessageListBox::kBadgeAvailable},
      {1, false, false, false, false, MessageListBox::kBadgePresenting},
      {1, true, false, false, false, MessageListBox::kBadgeInAMeeting},
      {1, false, true, false, false, MessageListBox::kBadgeInAMeeting},
      {1, true, false, true, false, MessageListBox::kBadgeInAMeeting},
      {1, false, false, true, true, MessageListBox::kBadgeOnACall},
      {2, false, false, false, false, MessageListBox::kBadgeDoNotDisturb},
      {2, false, false, true, true, MessageListBox::kBadgePresenting},
      {3, true, true, true, true, 0},
      {4, false, false, false, false, 0},
      {5, false, false, false, false, MessageListBox::kBadgeOutOfOffice},
      {6, false, false, false, false, 0},
      {9, false, false, false, false, 0},
  };
  for (const auto& c : cases) {
    ondrasim::SimPresence presence;
    presence.seed(c.state, "");
    presence.setIndicators(c.meeting, c.secondMeeting, c.call, c.presenting);
    EXPECT_EQ(MessageListBox::GetPresenceBadge(&presence), c.badge)
        << c.state << c.meeting << c.secondMeeting << c.call << c.presenting;
  }
  // No presence gives the same 0 as states 3, 4, 6 and 9, so a 0 does not tell whether a presence
  // exists.
  EXPECT_EQ(MessageListBox::GetPresenceBadge(nullptr), 0);
}

class MessageRowDrawTest : public MessageListTest {
 protected:
  // The expected positions derive from this width of 236: the name ends and the time begins at 236
  // - 86 = 150, and the message stops at 236 - 16 = 220.
  static constexpr QXRectF kRow{0, 0, 236, 56};

  void SetUp() override {
    MessageListTest::SetUp();
    // A failed ASSERT in the base SetUp leaves just that function, so without this check the hub
    // would be built on a half-made fixture.
    if (HasFatalFailure()) return;
    makeHub();
  }
  void TearDown() override {
    // High contrast and the theme belong to the process, not to the fixture; left set, they would
    // colour the rows of later tests.
    QX::CTuviApp::instance().SetProperty(QX::TUVI_APP_PROP_HIGHCONTRAST, 0);
    QX::SkinColorUtils::SetCurrentTheme(QX::TUVI_THEME_DEFAULT);
    MessageListTest::TearDown();
  }
  // Calls DrawItem directly with a DC that records into a display list, so no paint message or
  // visible row is needed. `state` carries what the owner-draw record says, such as selected or
  // hot; hovering is the list's own knowledge and comes from mouse messages sent to its window.
  tuvi::DisplayList paintRow(int index, UINT state = 0, QXRectF rect = kRow) {
    tuvi::DisplayList drawn;
    QX::CTuviDC dc(drawn);
    TuviOwnerDraw record{TUVI_OWNERDRAW_KIND, state, index, rect, &dc};
    list().DrawItem(record);
    return drawn;
  }
  // The pictures drawn, by id or by the text of a drawn surface.
  static Texts pictures(const tuvi::DisplayList& drawn) {
    Texts out;
    for (const auto& call : drawn) {
      if (call.kind == tuvi::DrawCall::Kind::Picture) {
        // An empty text marks a picture drawn by id, which is turned into digits so that ids and
        // surfaces can be compared in one list, in paint order.
        out.push_back(call.text.empty() ? std::to_wstring(call.picture) : call.text);
      }
    }
    return out;
  }
  // Finds the first text whose top matches exactly: 11 is the name, 12 the initials or the time,
  // 31 the message. Initials and time share a top, so they also need `left` (16 or 150); a
  // negative `left` matches any column. The result points into `drawn`, so the list must be kept
  // in a variable while it is used.
  static const tuvi::DrawCall* textIn(const tuvi::DisplayList& drawn, float top, float left = -1) {
    for (const auto& call : drawn) {
      if (call.kind == tuvi::DrawCall::Kind::Text && call.rect.top == top && (left < 0 || call.rect.left == left))
        return &call;
    }
    return nullptr;
  }
  // The message line's parts: text, right edge, bold.
  static std::vector<std::tuple<std::wstring, float, bool>> messageParts(const tuvi::DisplayList& drawn) {
    std::vector<std::tuple<std::wstring, float, bool>> out;
    for (const auto& call : drawn) {
      // Parts are told from the other texts by their top alone, so a moved message line makes this
      // return an empty list rather than wrong parts.
      if (call.kind == tuvi::DrawCall::Kind::Text && call.rect.top == 31)
        out.emplace_back(call.text, call.rect.right, (call.font.style & GXFONT_BOLD) != 0);
    }
    return out;
  }
  static std::vector<DWORD> fills(const tuvi::DisplayList& drawn) {
    std::vector<DWORD> out;
    for (const auto& call : drawn) {
      if (call.kind == tuvi::DrawCall::Kind::Fill) out.push_back(call.color);
    }
    return out;
  }
};

// Six messages and six senders pair up one to one, so row i shows the sender named in case i. The
// empty last sender is seeded as "Build system" without an address, which leaves the square with
// neither picture nor initials.
TEST_F(MessageRowDrawTest, TheAvatarSquareShowsThePhotoOrInitialsWithTheBadgeOfThePresence) {
  auto withPhoto = sender("photo@example.com");
  withPhoto->setPhoto(ondrasim::SimFramework::solidPhotoBytes(0x336699, 32));
  sender("free@example.com");
  sender("away@example.com", 5);
  sender("gone@example.com", 3);
  presenceless("ghost@example.com");
  messages(6,
           {"photo@example.com", "free@example.com", "away@example.com", "gone@example.com", "ghost@example.com", ""});
  // Comes after the seeding of people, photos and messages, because the rows are built from what
  // this search returns.
  searchMessages();
  const std::wstring photo = L"surface photo 32x32 (circle)";
  struct Case {
    const char* what;
    Texts pictures;
    bool initials;
  } cases[] = {
      {"available with a photo", {photo, L"4322"}, false},
      {"available without a photo: the active background, no badge", {L"4343"}, true},
      {"out of office", {L"4324", L"5005"}, true},
      {"offline: no badge", {L"4324"}, true},
      {"no presence: not available, no badge", {L"4324"}, true},
      {"no sender found: the square stays empty", {}, false},
  };
  for (int i = 0; i < 6; ++i) {
    const auto& c = cases[i];
    const auto drawn = paintRow(i);
    EXPECT_EQ(pictures(drawn), c.pictures) << c.what;
    // The time is also drawn at top 12; without the left edge of 16 it would be mistaken for
    // initials in the photo row.
    const tuvi::DrawCall* initials = textIn(drawn, 12, 16);
    EXPECT_EQ(initials != nullptr, c.initials) << c.what;
    if (initials) {
      EXPECT_EQ(initials->format, 0x8825u) << c.what;
    }
    ASSERT_NE(textIn(drawn, 11), nullptr) << c.what << ": the name is drawn";
    EXPECT_EQ(messageParts(drawn).empty(), false) << c.what << ": the message is drawn";
    const tuvi::DrawCall* time = textIn(drawn, 12, 236 - 86);
    ASSERT_NE(time, nullptr) << c.what;
    // The expected time is shortened just as the row should do it, in the regular font at height
    // 12 and to 70 pixels: the column runs from 150 to the right margin at 220.
    const GXFont regular12{static_cast<SHORT>(plexa::FontUtils::GetValidateFontHeight(12)), 0, L"Segoe UI"};
    EXPECT_EQ(time->text, tuvi::ellipsize(ResultTimeText(list().Row(i)->message->getTime()), regular12, 70));
    EXPECT_EQ(time->format, 0x8826u);
  }
}

TEST_F(MessageRowDrawTest, APresenceChangeOfABoundSenderRedrawsTheList) {
  auto ann = sender("ann@example.com");
  messages(1, {"ann@example.com"});
  searchMessages();
  // Taken after the search, so the redraws that filling the list caused do not count. The later
  // check asks for more than this number, not for an exact count.
  const int redraws = tuvi::invalidationCount(list());
  sim->presenceService()->setPresence(ann, 2);
  EXPECT_GT(tuvi::invalidationCount(list()), redraws);
  EXPECT_EQ(pictures(paintRow(0)), (Texts{L"4324", L"5000"}));
}

TEST_F(MessageRowDrawTest, TheFirstMatchIsBoldAndEveryPartStopsAtTheRightMargin) {
  const std::vector<std::string> texts = {
      "Release first", "the release plan", "plan the release", "nothing found", "", std::string(80, 'x') + " release"};
  // The results are handed straight to the page instead of coming from a search, so rows can hold
  // an empty text and a text without the keyword.
  auto results = std::make_shared<std::vector<std::shared_ptr<OndraUnified::MessageSearchResult>>>();
  for (const auto& text : texts)
    results->push_back(
        std::make_shared<OndraUnified::MessageSearchResult>("room-release", text, "", "Build system", 0));
  page().OnMessageSearchResultsReturned(results, true, false);
  const float left = 58;
  const float limit = 236 - 16;
  const int size = plexa::FontUtils::GetValidateFontHeight(12);
  // Bold and regular text differ in width, so each part has to be measured in its own weight at
  // the font height the row uses.
  auto w = [size](const wchar_t* text, bool bold) {
    return static_cast<float>(win32::measureTextWidth(text, size, bold));
  };
  using Parts = std::vector<std::tuple<std::wstring, float, bool>>;
  // No search was typed here, so the keyword is set by hand. It is lower case while row 0 begins
  // with "Release": the match ignores case and the part keeps the message's own spelling.
  list().SetKeyword(L"release");
  EXPECT_EQ(messageParts(paintRow(0)),
            (Parts{{L"Release", left + w(L"Release", true), true}, {L" first", limit, false}}));
  // Each part begins where the one before it ends: "the " runs from 58, the bold match follows,
  // and the last part is given the whole rest up to 220 whatever its text measures.
  EXPECT_EQ(messageParts(paintRow(1)), (Parts{{L"the ", left + w(L"the ", false), false},
                                              {L"release", left + w(L"the ", false) + w(L"release", true), true},
                                              {L" plan", limit, false}}));
  // A match at the end of the text leaves no third part, not even an empty one.
  EXPECT_EQ(messageParts(paintRow(2)),
            (Parts{{L"plan the ", left + w(L"plan the ", false), false},
                   {L"release", left + w(L"plan the ", false) + w(L"release", true), true}}));
  EXPECT_EQ(messageParts(paintRow(3)), (Parts{{L"nothing found", limit, false}}));
  // An empty message still draws one empty part, so the row has a message line.
  EXPECT_EQ(messageParts(paintRow(4)), (Parts{{L"", limit, false}}));
  // Eighty letters fill the line before the match is reached: the first part is cut at 220 and the
  // bold part is dropped instead of being drawn outside. The size is asserted because the next
  // check indexes the list.
  const auto clipped = messageParts(paintRow(5));
  ASSERT_EQ(clipped.size(), 1u) << "the match lies past the margin";
  EXPECT_EQ(std::get<1>(clipped[0]), limit);
  // An empty keyword must count as no match; the text stays in one regular part.
  list().SetKeyword(L"");
  EXPECT_EQ(messageParts(paintRow(0)), (Parts{{L"Release first", limit, false}}));
}

TEST_F(MessageRowDrawTest, ALongNameEndsWithAnEllipsisBeforeTheTimeColumn) {
  ondrasim::SpaceSeed space;
  space.roomId = "room-release";
  // The sender has a name but no address, so the name drawn is this one of 60 letters, far wider
  // than the column that ends at 150.
  space.messages.push_back({"release", "", std::string(60, 'N'), 0});
  sim->instantMessageService()->addSpace(space);
  searchMessages();
  const auto drawn = paintRow(0);
  const tuvi::DrawCall* name = textIn(drawn, 11);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->rect.right, 236 - 86);
  EXPECT_EQ(name->format, 0x8824u);
  // With fewer than three characters, size() - 3 would wrap round and substr would throw instead
  // of reporting a failure.
  ASSERT_GE(name->text.size(), 3u);
  EXPECT_EQ(name->text.substr(name->text.size() - 3), L"...");
}

TEST_F(MessageRowDrawTest, ColoursFollowTheThemeOrTheSystemInHighContrast) {
  messages(2, {});
  searchMessages();
  // GetSysColor returns a COLORREF with red in its low byte, while the recorded calls hold ARGB,
  // so system colours are converted before they are compared.
  auto argb = [](int index) { return ArgbOfColorRef(GetSysColor(index)); };
  auto skin = [](int index) { return QX::SkinColorUtils::GetThemeSkinColor(index); };
  struct Case {
    bool highContrast;
    // Hover and unfocused selection share one colour in both modes; the stronger colour appears
    // when the list has the focus.
    DWORD text, secondary, hover, selectedFocused, selectedUnfocused;
  } cases[] = {
      {false, skin(4), skin(24), skin(11), skin(12), skin(11)},
      {true, argb(COLOR_BTNTEXT), argb(COLOR_BTNTEXT), argb(COLOR_BTNFACE), argb(COLOR_HIGHLIGHT), argb(COLOR_BTNFACE)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.highContrast);
    QX::CTuviApp::instance().SetProperty(QX::TUVI_APP_PROP_HIGHCONTRAST, c.highContrast ? 1 : 0);
    // The first round ends with the list focused and row 0 hovered. Both are undone here, or the
    // second round would find a fill in its plain row.
    SetFocus(nullptr);
    SendMessageW(listWindow(), WM_MOUSELEAVE, 0, 0);
    const auto plain = paintRow(0);
    EXPECT_TRUE(fills(plain).empty()) << "neither hovered nor selected";
    EXPECT_EQ(textIn(plain, 11)->color, c.text);
    EXPECT_EQ(textIn(plain, 31)->color, c.secondary);
    // The point (10, 10) lies in row 0, which is 56 high. Row 1 is therefore not hovered, and its
    // fill below comes from the selection alone.
    SendMessageW(listWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(fills(paintRow(0)), (std::vector<DWORD>{c.hover}));
    EXPECT_EQ(fills(paintRow(1, TUVI_ODS_SELECTED)), (std::vector<DWORD>{c.selectedUnfocused}));
    SetFocus(listWindow());
    EXPECT_EQ(fills(paintRow(1, TUVI_ODS_SELECTED)), (std::vector<DWORD>{c.selectedFocused}));
    EXPECT_EQ(fills(paintRow(1, TUVI_ODS_HOT)), (std::vector<DWORD>{c.selectedFocused})) << "hot as selected";
  }
}

TEST_F(MessageRowDrawTest, TheDistinctThemeDrawsItsFocusPictureOverTheFocusedSelection) {
  // Without senders the avatar square is empty, so a picture found in this test can be none other
  // than the focus picture.
  messages(1, {});
  searchMessages();
  QX::SkinColorUtils::SetCurrentTheme(QX::TUVI_THEME_DISTINCT);
  // Read after the theme is set, because the picture is asked of the current theme.
  const Texts focusPicture{std::to_wstring(QX::SkinColorUtils::GetCurFocusRectanglePic())};
  EXPECT_EQ(pictures(paintRow(0, TUVI_ODS_SELECTED)), Texts{}) << "not focused";
  SetFocus(listWindow());
  EXPECT_EQ(pictures(paintRow(0, TUVI_ODS_SELECTED)), focusPicture);
  // The list keeps the focus here, so the missing picture is due to the theme and not to a lost
  // focus.
  QX::SkinColorUtils::SetCurrentTheme(QX::TUVI_THEME_DARK);
  EXPECT_EQ(pictures(paintRow(0, TUVI_ODS_SELECTED)), Texts{});
}

TEST_F(MessageRowDrawTest, ARightToLeftListMirrorsThePhoto) {
  auto ann = sender("ann@example.com");
  ann->setPhoto(ondrasim::SimFramework::solidPhotoBytes(0x336699, 32));
  messages(1, {"ann@example.com"});
  searchMessages();
  auto surfaceMode = [&] {
    for (const auto& call : paintRow(0)) {
      if (call.text.rfind(L"surface", 0) == 0) return call.mode;
    }
    // A value that is neither 0 nor the mirrored mode, so a row without a photo fails both checks
    // instead of passing the first.
    return ~0u;
  };
  EXPECT_EQ(surfaceMode(), 0u);
  // The new bit is added to the styles already there. The next paint must pick it up by itself, as
  // nothing else is told of the change.
  SetWindowLongW(listWindow(), GWL_EXSTYLE, GetWindowLongW(listWindow(), GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
  EXPECT_EQ(surfaceMode(), tuvi::TUVI_DRAW_RTL);
}

// Outside input: a message is drawn as received, on one line; no markup in it is read and
// opening it opens its space, not a link.
TEST_F(MessageRowDrawTest, AMarkupMessageIsDrawnAsReceivedAndNoLinkInItIsFollowed) {
  const std::string markup = "<b>release</b> %s & <a href=\"http://x\">notes</a>\nsecond line";
  ondrasim::SpaceSeed space;
  space.roomId = "room-release";
  space.messages.push_back({markup, "", "Build system", 0});
  sim->instantMessageService()->addSpace(space);
  searchMessages();
  ASSERT_EQ(list().RowCount(), 1);
  // A row wide enough for the whole text.
  std::wstring drawn;
  // The keyword "release" splits the text into "<b>", the bold match and the rest, so the parts
  // are joined again before comparing. At the usual width the end would be cut off.
  for (const auto& [text, right, bold] : messageParts(paintRow(0, 0, {0, 0, 2000, 56}))) drawn += text;
  EXPECT_EQ(drawn, quilloutils::toWideString(markup));
  for (const auto& call : paintRow(0)) {
    if (call.kind == tuvi::DrawCall::Kind::Text) {
      EXPECT_NE(call.format & 0x20u, 0u) << "single line";
    }
  }
  // Painting runs no command; the one checked further down is thus due to opening the message.
  EXPECT_TRUE(plexa::CommandManager::instance().runs().empty());
  list().SetCurSel(0);
  list().OpenSelectedMessage();
  EXPECT_EQ(commandRuns(), (std::vector<std::string>{"AddScrollMessage roomId=room-release"}));
  EXPECT_EQ(sim->instantMessageService()->openedSpaces(), (std::vector<std::string>{"room-release"}));
}

}  // namespace
