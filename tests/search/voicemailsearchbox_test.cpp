// The voicemail recipient box, and through it what both picking boxes share: characters, the
// typed text for the host, chip insertion and its limit, label shortening, the chip keys, Enter,
// Escape, populate, activation, the prompt and the box's end.
#include <gtest/gtest.h>

#include "pickingboxfixture.h"
#include "search/voicemailsearchboxpanel.h"
#include "tuvi/gx.h"

namespace {

using Strings = std::vector<std::wstring>;

// Tests act through the fixture's `box`, while `voicemail` holds a shared reference of its own.
// TearDown drops it before the base runs, and a test that wants to watch the box end must release
// both.
class VoicemailBoxTest : public PickingBoxTest {
 protected:
  void SetUp() override {
    PickingBoxTest::SetUp();
    voicemail = makeVoicemail();
  }
  void TearDown() override {
    voicemail.reset();
    PickingBoxTest::TearDown();
  }
  void pick(const Strings& names) { box->ActivateSelection(voicemails(names)); }
  std::shared_ptr<VoicemailSearchBoxPanel> voicemail;
};

TEST_F(VoicemailBoxTest, CharactersTheEditNeverTakes) {
  const struct {
    const wchar_t* before;
    wchar_t typed;
    bool typingEnabled;
    bool swallowed;
  } cases[] = {{L"", L'a', true, false},          {L"ann", L';', true, true}, {L"ann@example.com", L' ', true, true},
               {L"ann smith", L' ', true, false}, {L"", L' ', true, false},   {L"ann", L'b', false, true}};
  for (const auto& c : cases) {
    box->ClearSearchBox();
    // Typing has to be back on before the row's starting text goes in. The last row turns it off,
    // and that state would swallow the starting text as well.
    box->SetTypingEnabled(true);
    type(c.before);
    box->SetTypingEnabled(c.typingEnabled);
    type(std::wstring(1, c.typed));
    const std::wstring expected = std::wstring(c.before) + (c.swallowed ? L"" : std::wstring(1, c.typed));
    EXPECT_EQ(editText(), expected) << c.before << " + " << static_cast<int>(c.typed);
  }
}

// Switching typing off blocks characters only. Backspace still reaches the chips and removes Bob,
// the current one.
TEST_F(VoicemailBoxTest, KeysStillWorkWithTypingOff) {
  pick({L"Ann", L"Bob"});
  box->SetTypingEnabled(false);
  press(VK_BACK);
  EXPECT_EQ(chips(), (Strings{L"Ann;"}));
}

TEST_F(VoicemailBoxTest, EachTextChangeHandsTheTypedTextToTheHost) {
  type(L"ab");
  EXPECT_EQ(typedProperty(), L"ab");
  // Each character raises a pair, the selection change carrying the text so far and then the text
  // change, so "ab" gives four events. Reading the events also empties the record, which is why
  // the later check sees just the pair from clearing.
  EXPECT_EQ(events(),
            (Strings{L"onSearchSelectionChanged 201 0 entries TEMP_INVALID_VCARD=a", L"onSearchTextChanged 201",
                     L"onSearchSelectionChanged 201 0 entries TEMP_INVALID_VCARD=ab", L"onSearchTextChanged 201"}));
  box->ClearSearchBox();
  EXPECT_EQ(typedProperty(), L"");
  EXPECT_EQ(eventNames(), (Strings{L"onSearchSelectionChanged", L"onSearchTextChanged"})) << "the empty text too";
}

TEST_F(VoicemailBoxTest, EachPickRaisesTheGrownSelectionAndItsOwnEntry) {
  for (const wchar_t* name : {L"Ann", L"Bob", L"Cid"}) {
    // Drops what earlier picks raised, so that the indexes below count from this pick.
    events();
    pick({name});
    // The cleared text first (activation empties the edit), then the pick.
    Strings raised = events();
    ASSERT_EQ(raised.size(), 4u) << name;
    // The selection event carries the running total (1, 2, 3 over the loop), whereas the inserted
    // event reports just the single entry added by this pick.
    EXPECT_EQ(raised[2], L"onSearchSelectionChanged 201 " + std::to_wstring(box->GetChipCount()) +
                             L" entries TEMP_INVALID_VCARD=");
    EXPECT_EQ(raised[3], L"onSearchItemsInserted 201 1 entries");
  }
  EXPECT_EQ(chips(), (Strings{L"Ann;", L"Bob;", L"Cid;+*"})) << "the newest chip is the current one";
  EXPECT_EQ(selected(), (Strings{L"vm-Ann", L"vm-Bob", L"vm-Cid"}));
  EXPECT_FALSE(box->IsPromptShown());
}

// 196 + 5 would make 201, so none of the five goes in. One Backspace leaves 195, and the same five
// then land exactly on 200, which shows that the limit itself is allowed.
TEST_F(VoicemailBoxTest, ASelectionPastTwoHundredChipsIsRefusedWhole) {
  box->ActivateSelection(many(196, true));
  ASSERT_EQ(box->GetChipCount(), 196);
  events();
  box->ActivateSelection(many(5, true));
  EXPECT_EQ(box->GetChipCount(), 196);
  EXPECT_EQ(eventNames(), (Strings{L"onSearchSelectionChanged", L"onSearchTextChanged"})) << "only the cleared text";
  press(VK_BACK);
  box->ActivateSelection(many(5, true));
  EXPECT_EQ(box->GetChipCount(), 200);
  EXPECT_EQ(box->GetSelection()->GetEntryCount(), 200u);
}

TEST_F(VoicemailBoxTest, LongNamesAreShortenedToTheChipArea) {
  const GXFont font = tuvi::makeFont(L"Segoe UI", 14);
  const std::wstring longName(60, L'W');
  pick({longName});
  const std::wstring label = box->GetChip(0)->GetLabelText();
  // Guards the substr calls below, whose start would wrap round on a label shorter than four
  // characters.
  ASSERT_GE(label.size(), 4u);
  EXPECT_EQ(label.substr(label.size() - 4), L"...;");
  // Only the closing semicolon is cut off here, so the dots count towards the measured width.
  EXPECT_LT(tuvi::textWidth(label.substr(0, label.size() - 1), font), 200) << "with its dots under 290 less 90";
  // Swaps the "...;" ending for one more W and the dots. If that still measured under 200, the
  // label would have been cut too early.
  EXPECT_GE(tuvi::textWidth(label.substr(0, label.size() - 4) + L"W...", font), 200) << "the longest that fits";
  pick({L"Ann"});
  EXPECT_EQ(chips().back(), L"Ann;+*") << "a short name stays whole";
  // A container too narrow for anything but the dots.
  tuviSetWindowPos(tuviGetDlgItem(*box, PickingSearchBoxPanel::kContainerId), nullptr, 0, 0, 92, 34,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // At 92 wide, less 90, just 2 remain for the label. The name is then dropped entirely, but the
  // dots and the semicolon stay.
  pick({L"Bob"});
  EXPECT_EQ(box->GetChip(2)->GetLabelText(), L"...;");
}

TEST_F(VoicemailBoxTest, TheChipRowGrowsUntilTheLimitAndThenScrolls) {
  auto rowWidth = [&] {
    QXRectF r{};
    tuviGetClientRect(box->GetChipContainer(), &r);
    return r.right;
  };
  EXPECT_EQ(rowWidth(), 0.0f);
  pick({L"Ann"});
  const float first = rowWidth();
  EXPECT_GT(first, 0.0f);
  EXPECT_EQ(tuvi::scrollPositionOf(box->GetChipScrollBox()), 0.0f);
  // With Ann this makes 21 chips, enough to reach the width limit. The Backspaces below remove
  // from the end, so Ann is the chip left and the row must return to `first`.
  for (int i = 0; i < 20; ++i) pick({L"Someone " + std::to_wstring(i)});
  EXPECT_EQ(rowWidth(), 200.0f) << "the container's width less 90";
  EXPECT_GT(tuvi::scrollPositionOf(box->GetChipScrollBox()), 0.0f) << "the row shows its end";
  while (box->GetChipCount() > 1) press(VK_BACK);
  EXPECT_EQ(rowWidth(), first) << "the row shrinks back to its chips";
}

TEST_F(VoicemailBoxTest, ChipKeysByCaretAndChips) {
  pick({L"A", L"B", L"C"});
  // The rows run on one box, each starting from the state the last one left. Left stops at A.
  // Right past C leaves no chip current, and Left then returns to C. Delete removes the current C,
  // after which Backspace, with no chip current, takes the last one, B.
  const struct {
    int key;
    Strings after;
  } steps[] = {{VK_LEFT, {L"A;", L"B;+*", L"C;"}},  {VK_LEFT, {L"A;+*", L"B;", L"C;"}},
               {VK_LEFT, {L"A;+*", L"B;", L"C;"}},  {VK_RIGHT, {L"A;", L"B;+*", L"C;"}},
               {VK_RIGHT, {L"A;", L"B;", L"C;+*"}}, {VK_RIGHT, {L"A;", L"B;", L"C;"}},
               {VK_RIGHT, {L"A;", L"B;", L"C;"}},   {VK_LEFT, {L"A;", L"B;", L"C;+*"}},
               {VK_DELETE, {L"A;", L"B;"}},         {VK_BACK, {L"A;"}}};
  for (const auto& s : steps) {
    press(s.key);
    EXPECT_EQ(chips(), s.after) << "key " << s.key;
  }
  EXPECT_EQ(selected(), (Strings{L"vm-A"}));
  pick({L"B", L"C"});
  type(L"x");
  press(VK_BACK);  // the caret is after the text: the edit takes the key
  EXPECT_EQ(box->GetChipCount(), 3);
  EXPECT_EQ(editText(), L"");
  type(L"y");
  caretToStart();
  // Typing has not moved the current chip from C, so Left with the caret at the start moves to B.
  // That is why the Backspace below removes B and leaves A and C.
  press(VK_LEFT);
  press(VK_DELETE);
  EXPECT_EQ(box->GetChipCount(), 3) << "Delete with text typed leaves the chips";
  press(VK_BACK);
  EXPECT_EQ(box->GetChipCount(), 2) << "Backspace at the start removes the selected chip";
  EXPECT_EQ(selected(), (Strings{L"vm-A", L"vm-C"}));
}

TEST_F(VoicemailBoxTest, BackspaceRemovesEverySelectedChip) {
  pick({L"A", L"B", L"C", L"D"});
  // The last pick leaves D current, so it is deselected first. A and C are then the selected ones,
  // with B between them to show that the removal skips unselected chips.
  box->GetChip(3)->Deselect();
  box->GetChip(0)->Select();
  box->GetChip(2)->Select();
  events();
  press(VK_BACK);
  EXPECT_EQ(chips(), (Strings{L"B;", L"D;"}));
  EXPECT_EQ(box->GetCurrentChip(), nullptr);
  EXPECT_EQ(selected(), (Strings{L"vm-B", L"vm-D"}));
  const Strings raised = eventNames();
  ASSERT_GE(raised.size(), 2u);
  EXPECT_EQ(Strings(raised.begin(), raised.begin() + 2),
            (Strings{L"onSearchSelectionChanged", L"onSearchSelectionChanged"}))
      << "one per removed chip";
}

TEST_F(VoicemailBoxTest, EnterBranches) {
  // Clears both the host events and the overlay's calls before the key, so that each check sees
  // one Enter alone.
  auto enter = [&] {
    events();
    overlay->calls.clear();
    press(VK_RETURN);
    return eventNames();
  };
  EXPECT_EQ(enter(), Strings{}) << "nothing typed, no chips";
  type(L"an");
  EXPECT_EQ(enter(), Strings{L"onPreActionEnter"}) << "text without a shown overlay";
  overlay->visible = true;
  EXPECT_EQ(enter(), Strings{L"onPreActionEnter"}) << "a shown overlay in a box that never had a chip";
  EXPECT_TRUE(overlay->called("HandleKeyDown 13"));
  pick({L"Ann"});  // empties the edit, which hides the overlay
  type(L"bo");
  // The pick above hid the overlay, so it is shown again. With a chip in the box the overlay still
  // gets the key, but onPreActionEnter is no longer raised.
  overlay->visible = true;
  EXPECT_EQ(enter(), Strings{});
  EXPECT_TRUE(overlay->called("HandleKeyDown 13"));
  overlay->visible = false;
  box->ClearSearchBox();
  EXPECT_EQ(enter(), Strings{L"onSearchItemActivated"}) << "chips, no text, the overlay hidden";
  box->SetOverlayWindow(nullptr);
  EXPECT_EQ(enter(), Strings{}) << "without an overlay chips alone do nothing";
}

TEST_F(VoicemailBoxTest, EnterWithAShownOverlayWritesAUiActionRecord) {
  type(L"an");
  overlay->visible = true;
  // Typing may have logged already, so the log is emptied to tie a match to the Enter press.
  runtime.clearLog();
  press(VK_RETURN);
  bool recorded = false;
  for (const auto& record : runtime.logRecords())
    recorded |= record.message.find(L"VoicemailSearchBoxPanel::VK_RETURN") != std::wstring::npos;
  EXPECT_TRUE(recorded);
}

TEST_F(VoicemailBoxTest, EscapeTellsWhetherTheBoxWasEmpty) {
  // The last argument of onSearchBoxStateChanged is 1 for an empty box or for text with the
  // overlay hidden, and 0 when there were chips or the overlay was shown.
  auto escape = [&] {
    events();
    press(VK_ESCAPE);
    return events();
  };
  EXPECT_EQ(escape(), (Strings{L"onSearchBoxEscape 201", L"onSearchSelectionChanged 201 0 entries TEMP_INVALID_VCARD=",
                               L"onSearchTextChanged 201", L"onSearchBoxStateChanged 201 1"}))
      << "the box is emptied between the two";
  type(L"an");
  Strings typed = escape();
  EXPECT_EQ(typed.back(), L"onSearchBoxStateChanged 201 1") << "text with the overlay hidden";
  pick({L"A", L"B"});
  Strings withChips = escape();
  EXPECT_EQ(box->GetChipCount(), 0);
  // Compares by prefix, because the rest of each event varies with the entries left. Two chips and
  // the cleared text make three.
  EXPECT_EQ(std::count_if(withChips.begin(), withChips.end(),
                          [](const auto& e) { return e.rfind(L"onSearchSelectionChanged", 0) == 0; }),
            3)
      << "the cleared text and one per chip";
  EXPECT_EQ(withChips.back(), L"onSearchBoxStateChanged 201 0");
  type(L"an");
  overlay->visible = true;
  EXPECT_EQ(escape().back(), L"onSearchBoxStateChanged 201 0");
}

TEST_F(VoicemailBoxTest, PopulateReplacesTheChipsOrActsAsBackspace) {
  pick({L"A", L"B"});
  // A null selection removes the current chip, B, and leaves A unselected, whereas a real
  // selection discards A before X and Y go in.
  box->PopulateSearchBox(nullptr);
  EXPECT_EQ(chips(), (Strings{L"A;"}));
  box->PopulateSearchBox(voicemails({L"X", L"Y"}));
  EXPECT_EQ(chips(), (Strings{L"X;", L"Y;+*"}));
  EXPECT_EQ(selected(), (Strings{L"vm-X", L"vm-Y"}));
  box->ActivateSelection(voicemails({L"Z"}));
  EXPECT_EQ(chips(), (Strings{L"X;", L"Y;", L"Z;+*"})) << "activation keeps the chips";
}

TEST_F(VoicemailBoxTest, ThePromptGivesWayToChips) {
  EXPECT_EQ(prompt(), L"Add recipients");
  pick({L"A"});
  EXPECT_EQ(prompt(), L"");
  box->OnEditFocusLost();
  EXPECT_EQ(prompt(), L"") << "chips, no text";
  // Takes the last chip away, so that the typed "x" alone is what keeps the prompt from returning.
  press(VK_BACK);
  type(L"x");
  box->OnEditFocusLost();
  EXPECT_EQ(prompt(), L"") << "typed text changes nothing";
  box->ClearSearchBox();
  box->UpdatePromptText();
  EXPECT_EQ(prompt(), L"Add recipients") << "neither text nor chips";
  EXPECT_TRUE(box->IsPromptShown());
}

TEST_F(VoicemailBoxTest, TheBoxsEndRemovesEachChipWithAnEvent) {
  pick({L"A", L"B", L"C"});
  events();
  // Both references must go before the events are read, since the chips are removed as the box is
  // destroyed. The counts 2, 1, 0 show that the selection shrinks before each event is raised.
  voicemail.reset();
  box.reset();
  Strings raised;
  for (const auto& e : events())
    if (e.rfind(L"onSearchSelectionChanged", 0) == 0) raised.push_back(e);
  EXPECT_EQ(raised, (Strings{L"onSearchSelectionChanged 201 2 entries TEMP_INVALID_VCARD=",
                             L"onSearchSelectionChanged 201 1 entries TEMP_INVALID_VCARD=",
                             L"onSearchSelectionChanged 201 0 entries TEMP_INVALID_VCARD="}));
}

TEST_F(VoicemailBoxTest, ItSearchesVoicemailContactsOnly) {
  type(L"desk");
  // Moves the clock past the delay before a search starts. The four typed letters lead to one
  // search, not four.
  advance(200);
  Strings asked;
  for (const auto& s : sim->searchLog()) asked.push_back(quilloutils::toWideString(s.operation));
  EXPECT_EQ(asked, (Strings{L"voicemail"}));
}

}  // namespace
