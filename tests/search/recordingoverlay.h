// An overlay that records what a search box asks of it (the overlay window class comes later):
// every call as one word (or a word and its argument); it keeps the records it was given the
// way the overlay window keeps them, appended until ClearSearchResults.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "contactlist/buddyiteminfo.h"
#include "quilloutils/stringutils.h"
#include "search/isearchoverlaywindow.h"

// Takes the place of the overlay window behind a search box and shows a test what the box asked
// for and in which order. Requests worth checking go through note into calls, while pure queries
// and the empty overrides leave no entry there. Beside the log it keeps a little state that later
// answers depend on: visibility, the kept rows and the focused action row. The fields are public
// so that a test can set hasFocus, actionRows or dpi before the box asks, and read the outcome
// afterwards.
class RecordingOverlay : public ISearchOverlayWindow {
 public:
  std::shared_ptr<ContactTreePanel> GetSearchOverlayPanel() override { return nullptr; }
  std::shared_ptr<ContactTreePanel> GetBotsOverlayPanel() override { return nullptr; }
  // The height is ignored; a test can check only the position and width through placed.
  void PositionWindow(LONG x, LONG y, LONG width, LONG) override {
    placed = {x, y, width};
    note("PositionWindow");
  }
  void DisplayWindow(BOOL show) override {
    visible = show != FALSE;
    // Noted on each call, even when the visibility does not change, so repeated requests can be
    // counted.
    note(show ? "show" : "hide");
  }
  void RefreshList() override { note("RefreshList"); }
  void AddBuddies(int, BuddyItemRecords& records, bool, bool) override {
    // Rows are appended without looking for duplicates, and the pointers are shared with the
    // caller, so a later change to a record shows in kept as well. Voicemail and directory-group
    // rows are only counted in calls and never land here.
    kept.insert(kept.end(), records.begin(), records.end());
    note("AddBuddies " + std::to_string(records.size()));
  }
  void AddBuddiesToList(const BuddyItemRecords&, bool) override {}
  void AddVoicemailBuddies(const BuddyItemRecords& records) override {
    note("AddVoicemailBuddies " + std::to_string(records.size()));
  }
  void AddVoicemailBuddiesToList(const BuddyItemRecords&) override {}
  void AddDirectoryGroupItems(const BuddyItemRecords& records) override {
    note("AddDirectoryGroupItems " + std::to_string(records.size()));
  }
  void UpdateBuddy(const std::wstring&, const std::wstring&, const std::shared_ptr<tagBuddyItemInfo>& record) override {
    // A null record is noted as "UpdateBuddy 0", the same as a record whose mask is 0.
    note("UpdateBuddy " + std::to_string(record ? record->updateMask : 0));
  }
  void ResetContents() override { note("ResetContents"); }
  void ResetSearchState() override { note("ResetSearchState"); }
  void AddCustomButton(LONG, LONG, LONG, LONG, LONG) override {}
  void RemoveCustomButton(LONG) override {}
  void SetFocusToList() override { note("SetFocusToList"); }
  bool IsVisible() override { return visible; }
  // Leaves the caller's rectangle as it was.
  void GetWindowRect(RECT*) override {}
  UINT GetDpi() override { return dpi; }
  void HandleKeyDown(UINT, WPARAM key, LPARAM, BOOL&) override { note("HandleKeyDown " + std::to_string(key)); }
  void SetSearchText(const std::wstring& text) override { note("SetSearchText " + quilloutils::toString(text)); }
  void ClearSearchResults() override {
    // The only place that empties kept; ResetContents and ResetSearchState are merely noted.
    kept.clear();
    note("ClearSearchResults");
  }
  bool HasFocus() override { return hasFocus; }
  void EnableCallButton() override { note("EnableCallButton"); }
  void DisableCallButton() override { note("DisableCallButton"); }
  void SetShowActionButtons(bool) override {}
  // The action rows: `actionRows` of them above the list, `focusedActionRow` the one with the
  // focus (-1 none); moving past either end leaves them all.
  bool FocusNextActionRow() override {
    note("FocusNextActionRow");
    // With two rows, repeated calls go from -1 to 0, to 1 and back to -1, where the answer is
    // false; the next call starts at row 0 again. Without rows it stays at -1.
    focusedActionRow = focusedActionRow + 1 < actionRows ? focusedActionRow + 1 : -1;
    return focusedActionRow >= 0;
  }
  bool FocusPreviousActionRow() override {
    note("FocusPreviousActionRow");
    // From row 1 it goes to 0, then to -1; from -1 it stays there rather than wrapping to the last
    // row.
    focusedActionRow = focusedActionRow > 0 ? focusedActionRow - 1 : -1;
    return focusedActionRow >= 0;
  }
  bool FocusLastActionRow() override {
    note("FocusLastActionRow");
    // With no rows this gives -1, so the answer is false.
    focusedActionRow = actionRows - 1;
    return focusedActionRow >= 0;
  }
  bool ExecuteFocusedAction() override {
    note("ExecuteFocusedAction");
    // Only reports whether a row had the focus; nothing is run and the focus stays where it was.
    return focusedActionRow >= 0;
  }
  bool IsActionRowFocused() override { return focusedActionRow >= 0; }
  bool FocusNextActionButton() override {
    note("FocusNextActionButton");
    return focusedActionRow >= 0;
  }
  // Changes the state without an entry in calls, so a test has to look at focusedActionRow.
  void ResetActionFocus() override { focusedActionRow = -1; }

  void note(std::string call) { calls.push_back(std::move(call)); }
  // Compares whole entries: after "AddBuddies 3", asking for "AddBuddies" finds nothing.
  bool called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
  // The names of the kept rows, in order.
  std::vector<std::wstring> keptNames() const {
    std::vector<std::wstring> names;
    for (const auto& row : kept) names.push_back(row->displayName);
    return names;
  }

  std::vector<std::string> calls;
  BuddyItemRecords kept;
  bool visible = false;
  bool hasFocus = false;
  int actionRows = 0;
  int focusedActionRow = -1;
  // 96 is the Windows value for 100 percent scaling, so sizes are unscaled unless a test changes
  // it.
  UINT dpi = 96;
  struct {
    LONG x = 0, y = 0, width = 0;
  } placed;
};
