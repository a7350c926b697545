// The contact picking box of the host's picking areas and of the module's add-contact and
// add-directory-group dialogs (every area type but 0, 5, 6, 7 and 8). The area type decides what
// is searched (contacts for 1, directory groups for 2 and 4, nothing otherwise, where typing
// waits for the host) and whether ";" or a space after a typed address makes a chip of it. Each
// chip of a known contact shows its presence: the box listens to the contact's presence and
// watches it from the chip's insertion to its removal.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ondra/notifier.h"
#include "search/pickingsearchboxpanel.h"

namespace OndraUnified {
class Contact;
}

class SelfPopulatingSearchBoxPanel : public PickingSearchBoxPanel {
 public:
  static constexpr int kChipLimit = 300;
  static constexpr int kChipAreaMargin = 103;
  static constexpr int kChipPadding = 14;
  static constexpr int kNoPresenceCategory = 5;

  SelfPopulatingSearchBoxPanel(std::shared_ptr<ZTContext> context, ULONG areaId, std::wstring areaName,
                               std::wstring promptText, int areaType, std::shared_ptr<ResultFilter> filter,
                               bool alternateSearch);
  ~SelfPopulatingSearchBoxPanel() override;

  // SearchBoxPanel
  void DoRegisterForServiceEvents() override;
  void DoUnregisterForServiceEvents() override;
  void OnFocusLeftBox() override;
  void NotifySearchTextChanged() override;
  void PopulateSearchBox(std::shared_ptr<QuilloSelectionContextStruct> selection) override;

  // PickingSearchBoxPanel
  void InsertContactSubItems(const std::shared_ptr<QuilloSelectionContextStruct>& selection) override;
  LRESULT OnChar(WPARAM character, BOOL& handled) override;

  // The typed text becomes a chip (not validated: ";" commits whatever was typed).
  void CommitTypedAddress();
  void OnChipContactPresenceChanged(const std::shared_ptr<OndraUnified::Contact>& contact);
  bool CommitsTypedAddress() const { return m_commitTypedAddress; }
  bool ShowsContactsAndRecents() const { return m_showContactsAndRecents; }
  bool ShowsDirectoryContacts() const { return m_showDirectoryContacts; }
  bool SearchesDirectoryGroups() const { return m_searchDirectoryGroups; }

 protected:
  const wchar_t* ClassName() const override { return L"SelfPopulatingSearchBoxPanel"; }
  int ChipLimit() const override { return kChipLimit; }
  int ChipAreaMargin() const override { return kChipAreaMargin; }
  int ChipPadding() const override { return kChipPadding; }
  UINT NavigationHintMessage() const override;
  void SetResultHeaders() override;
  void ScrollChipIntoView(PickingChip* chip) override;
  bool EntryHasChipKey(const QuilloSelectionContextEntry& entry, const std::wstring& key) const override;
  void OnRemovingChip(PickingChip& chip) override;
  void OnChipRemoved(const std::wstring& key) override;
  LRESULT OnFillBackground() override;

 private:
  bool TypedTextIsJid() const;
  // The presence listener of a new chip's contact (a weak handle), watching the contact too;
  // none for an address the framework does not know or while the mode flag is set.
  std::weak_ptr<OndraUnified::Connection> ListenToPresence(const std::string& jid, int& category);
  // Disconnects a chip's listener and ends its contact's watch.
  void EndPresence(const std::string& jid, const std::weak_ptr<OndraUnified::Connection>& listener);

  bool m_commitTypedAddress = true;
  std::vector<std::weak_ptr<OndraUnified::Connection>> m_presenceConnections;
};
