// The picking box of the host's voicemail search areas (type 5): what the user types is searched
// among the framework's voicemail contacts, and each picked result becomes a chip. The host sees
// one selection entry per chip, and the typed text as the selection's "TEMP_INVALID_VCARD".
#pragma once

#include <memory>
#include <string>

#include "search/pickingsearchboxpanel.h"

class VoicemailSearchBoxPanel : public PickingSearchBoxPanel {
 public:
  static constexpr int kAreaType = 5;
  static constexpr int kChipLimit = 200;
  static constexpr int kChipAreaMargin = 90;
  static constexpr int kChipPadding = 1;

  VoicemailSearchBoxPanel(std::shared_ptr<ZTContext> context, ULONG areaId, std::wstring areaName,
                          std::wstring promptText, std::shared_ptr<ResultFilter> filter);
  ~VoicemailSearchBoxPanel() override;

  // SearchBoxPanel
  void DoRegisterForServiceEvents() override;
  void DoUnregisterForServiceEvents() override;
  void OnFocusLeftBox() override {}
  void NotifySearchTextChanged() override;

  // PickingSearchBoxPanel
  void InsertContactSubItems(const std::shared_ptr<QuilloSelectionContextStruct>& selection) override;
  LRESULT OnChar(WPARAM character, BOOL& handled) override;

 protected:
  const wchar_t* ClassName() const override { return L"VoicemailSearchBoxPanel"; }
  int ChipLimit() const override { return kChipLimit; }
  int ChipAreaMargin() const override { return kChipAreaMargin; }
  int ChipPadding() const override { return kChipPadding; }
  UINT NavigationHintMessage() const override;
  void SetResultHeaders() override;
  void RecordEnter() override;
  void ScrollChipIntoView(PickingChip* chip) override;
  bool EntryHasChipKey(const QuilloSelectionContextEntry& entry, const std::wstring& key) const override;
};
