// The chips: label set-up, presence pictures, the toggle and the owner's current chip, the
// screen reader's text, sizes and the missing data record.
#include "search/contactsubitem.h"

#include <gtest/gtest.h>

#include "core/stackpanelinsertitem.h"
#include "pickingboxfixture.h"
#include "plexa/screenreader.h"
#include "tuvi/controls.h"
#include "tuvi/skin.h"

namespace {

// Gives each test a stack panel on a real row window, into which the helpers insert chips owned by
// the picking box.
class ChipTest : public PickingBoxTest {
 protected:
  void SetUp() override {
    PickingBoxTest::SetUp();
    makeSelfPopulating(3);
    HTUVIWND row = nullptr;
    // A failure here leaves the panel null and skips the test body, but TearDown still runs;
    // resetting a null pointer does nothing.
    ASSERT_EQ(tuviCreateByObjectID(&row, hostWnd(), resourceModule(), 20020, nullptr), S_OK);
    panel = std::make_unique<QX::TuviStackPanel>(row, 3);
  }
  void TearDown() override {
    // The panel goes first, so it does not outlive what the base fixture set up before it.
    panel.reset();
    PickingBoxTest::TearDown();
  }
  // Inserts a contact chip and returns it, or null when the insertion fails. The data record is a
  // local passed by address, so the chip must take what it needs before InsertItem returns; a
  // pointer kept to the record would dangle.
  ContactSubItem* contactChip(const std::wstring& label, int category = 5, UINT width = 40) {
    ContactSubItemData data{label,
                            ContactSubItem::kLabelId,
                            width,
                            ContactSubItem::kContainerId,
                            category,
                            ContactSubItem::kPresenceIconId,
                            resourceModule(),
                            {},
                            box.get()};
    HTUVIWND wnd = panel->InsertItem<ContactSubItem>(L"key", reinterpret_cast<ULONG_PTR>(&data),
                                                     ContactSubItem::kObjectId, resourceModule(), -1, false);
    // InsertItem gives back a window, so the chip object is looked up again by that window's
    // index. The cast holds because the item was inserted as this very type.
    return wnd ? static_cast<ContactSubItem*>(panel->GetItem(panel->IndexOf(wnd))) : nullptr;
  }
  VoicemailContactSubItem* voicemailChip(const std::wstring& label) {
    VoicemailContactSubItemData data{
        label,    VoicemailContactSubItem::kLabelId, 30, VoicemailContactSubItem::kContainerId, resourceModule(),
        box.get()};
    HTUVIWND wnd = panel->InsertItem<VoicemailContactSubItem>(
        L"vm", reinterpret_cast<ULONG_PTR>(&data), VoicemailContactSubItem::kObjectId, resourceModule(), -1, false);
    return wnd ? static_cast<VoicemailContactSubItem*>(panel->GetItem(panel->IndexOf(wnd))) : nullptr;
  }
  static HTUVIWND part(PickingChip* chip, int id) { return tuviGetDlgItem(chip->GetTuviWindow(), id); }
  static std::wstring accText(HTUVIWND wnd) {
    // Zero-filled, so a window without text reads as an empty string.
    wchar_t text[256] = {};
    tuviGetAccText(wnd, text, 256);
    return text;
  }
  static void toggle(PickingChip* chip, int buttonId) { tuvi::click(part(chip, buttonId)); }
  static QXRectF sizeOf(PickingChip* chip) {
    QXRectF r{};
    tuviGetClientRect(chip->GetTuviWindow(), &r);
    return r;
  }

  std::unique_ptr<QX::TuviStackPanel> panel;
};

TEST_F(ChipTest, LabelsAreTrimmedAndEndInASemicolon) {
  const struct {
    const wchar_t* label;
    const wchar_t* shown;
  } cases[] = {{L"  Ann ", L"Ann"}, {L"\tBob\r\n", L"Bob"}, {L"\n Carl Dee\t ", L"Carl Dee"}, {L" \t\r\n", L""}};
  for (const auto& c : cases) {
    ContactSubItem* chip = contactChip(c.label);
    ASSERT_TRUE(chip);
    // Spaces, tabs and line ends go from both ends, but the blank inside "Carl Dee" stays. The
    // semicolon is added after trimming, so a label of blanks alone shows as ";".
    EXPECT_EQ(chip->GetLabelText(), std::wstring(c.shown) + L";") << c.label;
    EXPECT_EQ(accText(part(chip, ContactSubItem::kButtonId)), c.shown) << "the toggle's text has no \";\"";
    VoicemailContactSubItem* voicemail = voicemailChip(c.label);
    ASSERT_TRUE(voicemail);
    EXPECT_EQ(voicemail->GetLabelText(), std::wstring(c.shown) + L";") << c.label;
  }
}

TEST_F(ChipTest, PresenceCategoriesShowTheirPictureAndSixHidesTheIcon) {
  // Categories 0 to 3 step through the pictures by two, so 3 gives 3963 + 2 * 3 = 3969. Categories
  // 4 and 5 keep the icon visible with no picture.
  const struct {
    int category;
    int picture;
    bool shown;
  } cases[] = {{0, 3963, true}, {1, 3965, true}, {2, 3967, true}, {3, 3969, true},
               {4, 0, true},    {5, 0, true},    {6, 0, false}};
  ContactSubItem* chip = contactChip(L"Ann", 0);
  ASSERT_TRUE(chip);
  HTUVIWND icon = part(chip, ContactSubItem::kPresenceIconId);
  for (const auto& c : cases) {
    // The same chip goes through the categories in turn, so category 4 must also remove the
    // picture 3969 left by category 3.
    chip->SetPresence(c.category);
    EXPECT_EQ(tuvi::pictureOf(icon), c.picture) << c.category;
    EXPECT_EQ(IsWindowVisible(tuviGetHWND(icon)) != FALSE, c.shown) << c.category;
  }
  ContactSubItem* away = contactChip(L"Bob", 1);
  EXPECT_EQ(tuvi::pictureOf(part(away, ContactSubItem::kPresenceIconId)), 3965) << "Init applies the category";
}

// Each chip keeps its own selected flag, while the box keeps a single current chip. Selecting
// overwrites the current chip without touching the one before; deselecting clears it only if it is
// the chip being deselected.
TEST_F(ChipTest, TheToggleMovesTheOwnersCurrentChip) {
  ContactSubItem* a = contactChip(L"A");
  ContactSubItem* b = contactChip(L"B");
  const DWORD plain = QX::SkinColorUtils::GetThemeSkinColor(20);
  const DWORD picked = QX::SkinColorUtils::GetThemeSkinColor(21);
  HTUVIWND labelA = part(a, ContactSubItem::kLabelId);
  EXPECT_EQ(tuvi::textColorOf(labelA, 0), plain);
  toggle(a, ContactSubItem::kButtonId);
  EXPECT_TRUE(a->IsSelected());
  EXPECT_EQ(box->GetCurrentChip(), a);
  // The picked colour has to be set for each of these states, not just for state 0, which the
  // other checks read.
  for (int state : {0, 4, 2}) EXPECT_EQ(tuvi::textColorOf(labelA, state), picked) << state;
  toggle(b, ContactSubItem::kButtonId);
  EXPECT_EQ(box->GetCurrentChip(), b);
  EXPECT_TRUE(a->IsSelected()) << "selecting another chip leaves this one selected";
  toggle(a, ContactSubItem::kButtonId);
  EXPECT_FALSE(a->IsSelected());
  EXPECT_EQ(box->GetCurrentChip(), b) << "deselecting a chip that is not current leaves the current one";
  EXPECT_EQ(tuvi::textColorOf(labelA, 0), plain);
  // Chip b is still current here, so its deselection leaves the box with none.
  toggle(b, ContactSubItem::kButtonId);
  EXPECT_EQ(box->GetCurrentChip(), nullptr);
}

TEST_F(ChipTest, AVoicemailChipLooksTheSameSelectedOrNot) {
  VoicemailContactSubItem* chip = voicemailChip(L"Desk");
  HTUVIWND label = part(chip, VoicemailContactSubItem::kLabelId);
  EXPECT_EQ(tuvi::fontOf(label).size, 14);
  // Round 0 selects and round 1 deselects. The flag and the box's current chip follow as for a
  // contact chip; only the label's colour stays put.
  for (int round = 0; round < 2; ++round) {
    toggle(chip, VoicemailContactSubItem::kButtonId);
    EXPECT_EQ(chip->IsSelected(), round == 0);
    EXPECT_EQ(box->GetCurrentChip(), round == 0 ? chip : nullptr);
    for (int state : {0, 4, 2}) EXPECT_EQ(tuvi::textColorOf(label, state), 0xFF000000u) << state;
  }
}

TEST_F(ChipTest, WithAScreenReaderSelectingReadsTheLabel) {
  ContactSubItem* chip = contactChip(L" Ann ");
  HTUVIWND label = part(chip, ContactSubItem::kLabelId);
  // Select is called directly, without the toggle button, and again below on a chip already
  // selected: the second call must still set the text and announce it.
  chip->Select();
  EXPECT_EQ(accText(label), L"") << "no screen reader: the label's text stays";
  plexa::setScreenReaderRunning(true);
  // Drops earlier announcements, so the comparison below sees only what the next Select causes.
  tuvi::clearAnnouncements();
  chip->Select();
  EXPECT_EQ(accText(label), L"Selected contactAnn;");
  EXPECT_EQ(tuvi::announcements(), std::vector<std::wstring>{L"Selected contactAnn;"});
  chip->Deselect();
  EXPECT_EQ(accText(label), L"Selected contactAnn;") << "deselecting keeps the text";
}

TEST_F(ChipTest, SizesAndAMissingRecord) {
  // The width comes from the record and 0 is taken literally, while the height stays 33 whatever
  // the width.
  EXPECT_EQ(sizeOf(contactChip(L"Zero", 5, 0)).right, 0.0f);
  EXPECT_EQ(sizeOf(contactChip(L"Zero", 5, 0)).bottom, 33.0f);
  EXPECT_EQ(sizeOf(contactChip(L"Wide", 5, 57)).right, 57.0f);
  // A null record is accepted: the chip is created with an empty key and keeps the text and size
  // from its markup.
  HTUVIWND bare =
      panel->InsertItem<ContactSubItem>(L"bare", ULONG_PTR{0}, ContactSubItem::kObjectId, resourceModule(), -1, false);
  ASSERT_TRUE(bare);
  auto* chip = static_cast<ContactSubItem*>(panel->GetItem(panel->IndexOf(bare)));
  EXPECT_EQ(chip->GetKey(), L"");
  EXPECT_EQ(CTuviWindow(part(chip, ContactSubItem::kLabelId)).GetWindowText(), L"") << "the markup's text";
  EXPECT_EQ(sizeOf(chip).right, 14.0f) << "the markup's size";
  toggle(chip, ContactSubItem::kButtonId);
  // The selected flag belongs to the chip itself, so the toggle works without an owner; the owner
  // would have come with the record.
  EXPECT_TRUE(chip->IsSelected());
  EXPECT_NE(box->GetCurrentChip(), chip) << "no owner is written";
}

}  // namespace
