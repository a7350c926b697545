// The results popup of a search box as the box drives it. The box holds it by shared reference
// and calls nothing else of it; an overlay window and the hub's space view implement it. Every
// operation runs on the UI thread. Records are lists of shared row records.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win32/types.h"

class ContactTreePanel;
struct tagBuddyItemInfo;

using BuddyItemRecords = std::vector<std::shared_ptr<tagBuddyItemInfo>>;

class ISearchOverlayWindow {
 public:
  // The result list, and the bots list (the same list in an overlay window).
  virtual std::shared_ptr<ContactTreePanel> GetSearchOverlayPanel() = 0;
  virtual std::shared_ptr<ContactTreePanel> GetBotsOverlayPanel() = 0;
  // Screen values; the fourth is the host's and handed through.
  virtual void PositionWindow(LONG x, LONG y, LONG width, LONG fourth) = 0;
  virtual void DisplayWindow(BOOL show) = 0;
  virtual void RefreshList() = 0;
  // The three values come from the search completion and are passed through.
  virtual void AddBuddies(int searchKind, BuddyItemRecords& records, bool isSearchFinished, bool hasMoreResults) = 0;
  virtual void AddBuddiesToList(const BuddyItemRecords& records, bool directoryGroups) = 0;
  virtual void AddVoicemailBuddies(const BuddyItemRecords& records) = 0;
  virtual void AddVoicemailBuddiesToList(const BuddyItemRecords& records) = 0;
  virtual void AddDirectoryGroupItems(const BuddyItemRecords& records) = 0;
  virtual void UpdateBuddy(const std::wstring& groupName, const std::wstring& address,
                           const std::shared_ptr<tagBuddyItemInfo>& record) = 0;
  virtual void ResetContents() = 0;
  virtual void ResetSearchState() = 0;
  virtual void AddCustomButton(LONG buttonId, LONG text, LONG hint, LONG skip, LONG name) = 0;
  virtual void RemoveCustomButton(LONG buttonId) = 0;
  virtual void SetFocusToList() = 0;
  virtual bool IsVisible() = 0;
  virtual void GetWindowRect(RECT* rect) = 0;
  virtual UINT GetDpi() = 0;
  virtual void HandleKeyDown(UINT message, WPARAM key, LPARAM flags, BOOL& handled) = 0;
  virtual void SetSearchText(const std::wstring& text) = 0;
  virtual void ClearSearchResults() = 0;
  virtual bool HasFocus() = 0;
  virtual void EnableCallButton() = 0;
  virtual void DisableCallButton() = 0;
  virtual void SetShowActionButtons(bool show) = 0;
  virtual bool FocusNextActionRow() = 0;
  virtual bool FocusPreviousActionRow() = 0;
  virtual bool FocusLastActionRow() = 0;
  virtual bool ExecuteFocusedAction() = 0;
  virtual bool IsActionRowFocused() = 0;
  virtual bool FocusNextActionButton() = 0;
  virtual void ResetActionFocus() = 0;

 protected:
  ~ISearchOverlayWindow() = default;
};
