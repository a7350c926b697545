// What the two picking search boxes share (the voicemail box and the self-populating box): the
// chip row before the edit, a selection context with one entry per chip that the host sees at
// every change, the keys that move between chips and remove them, Enter, Escape, the prompt that
// gives way to chips, and the typed text handed to the host. The boxes supply their chips, their
// searches, the characters they swallow and what a chip's removal also ends.
//
// Life: as every search box (searchboxpanel.h); the box's end removes every chip, one selection
// change each, while the host's events are still held, then destroys the box window.
#pragma once

#include <memory>
#include <string>

#include "core/tuvimsgmap.h"
#include "search/searchboxpanel.h"
#include "tuvi/stackpanel.h"

class PickingChip;
struct QuilloSelectionContextEntry;

class PickingSearchBoxPanel : public SearchBoxPanel, public CTuviWindowImpl<PickingSearchBoxPanel> {
 public:
  static constexpr int kBoxObjectId = 3717;
  static constexpr int kEditId = 3304;
  static constexpr int kClearButtonId = 3324;
  static constexpr int kFrameElement = 3708;
  static constexpr int kContainerId = 3404;
  static constexpr int kChipContainerId = 3399;
  static constexpr int kChipScrollBoxId = 3510;
  static constexpr int kChipPanelId = 3512;
  static constexpr int kChipPanelOrientation = 3;
  static constexpr const wchar_t* kTemporaryAttribute = L"Temporary JID VCard";
  static constexpr const wchar_t* kTypedTextProperty = L"TEMP_INVALID_VCARD";

  ~PickingSearchBoxPanel() override;

  // SearchBoxPanel
  int Initialize(IPluginRuntime* runtime, HWND parent) override;
  void InitializeOverlayWindow() override;
  void ActivateSelection(std::shared_ptr<QuilloSelectionContextStruct> selection) override;
  HWND GetHWND() const override;
  void PopulateSearchBox(std::shared_ptr<QuilloSelectionContextStruct> selection) override;
  void SetTypingEnabled(bool enabled) override { m_typingEnabled = enabled; }
  void OnEditFocusLost() override { UpdateChipPrompt(); }
  void UpdatePromptText() override { UpdateChipPrompt(); }
  void OnEscape() override;
  bool IsStandardBox() const override { return false; }
  bool IsCreated() const override;
  LRESULT OnKeyDown(UINT message, WPARAM key, LPARAM flags, BOOL& handled) override;
  void GetScreenRect(RECT* rect) const override;
  void GetParentWindow(HTUVIWND* parent) const override;
  void SetBoxRect(const RECT& rect) override;

  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  IPluginRuntime* GetPluginRuntime() const { return LogRuntime(); }
  const std::wstring& GetSearchAreaName() const { return m_searchAreaName; }

  // ---- chips -------------------------------------------------------------------------------
  // Makes a chip per entry, in order, unless the box would pass its limit (then nothing at all).
  virtual void InsertContactSubItems(const std::shared_ptr<QuilloSelectionContextStruct>& selection) = 0;
  // Removes one chip and its entry, then gives the box the focus (also without a chip).
  void RemoveContactSubItem(PickingChip* chip);
  void RemoveAllContactSubItems();
  // With the caret at the start: the selected chips, or the last one when none is selected.
  void RemoveSelectedOrLastChip();
  int GetChipCount() const;
  PickingChip* GetChip(int index) const;
  PickingChip* GetCurrentChip() const { return m_currentChip; }
  // Marks the chip's record too, so that the row shows which chip the keys move from.
  void SetCurrentChip(PickingChip* chip);
  // The selection the host is handed: one entry per chip, plus the typed text.
  std::shared_ptr<QuilloSelectionContextStruct> GetSelection() const { return m_selection; }
  bool IsTypingEnabled() const { return m_typingEnabled; }
  bool IsPromptShown() const { return m_showPrompt; }
  // The chips' row: its container and the scroll box the chips move in.
  HTUVIWND GetChipContainer() const { return m_chipContainer; }
  HTUVIWND GetChipScrollBox() const { return m_chipScrollBox; }
  // A character typed into the edit, before the edit takes it.
  virtual LRESULT OnChar(WPARAM character, BOOL& handled) = 0;

 protected:
  PickingSearchBoxPanel(std::shared_ptr<ZTContext> context, ULONG areaId, std::wstring areaName, int areaType,
                        std::wstring promptText, std::shared_ptr<ResultFilter> filter, bool alternateSearch);

  // ---- what each box says of itself ----------------------------------------------------------
  virtual const wchar_t* ClassName() const = 0;
  // Most chips the box takes.
  virtual int ChipLimit() const = 0;
  // The chip row stays this much narrower than the container.
  virtual int ChipAreaMargin() const = 0;
  // Room a chip adds to its label's width.
  virtual int ChipPadding() const = 0;
  // The message after the prompt in the edit's accessible text.
  virtual UINT NavigationHintMessage() const = 0;
  virtual void SetResultHeaders() = 0;
  // The UI-action record of Enter with a shown overlay, when the box writes one.
  virtual void RecordEnter() {}
  virtual void ScrollChipIntoView(PickingChip* chip) = 0;
  // Whether an entry is the one a removed chip of this key stands for.
  virtual bool EntryHasChipKey(const QuilloSelectionContextEntry& entry, const std::wstring& key) const = 0;
  // Before the chip goes (its listener, its watch) and after (its log).
  virtual void OnRemovingChip(PickingChip&) {}
  virtual void OnChipRemoved(const std::wstring&) {}
  virtual LRESULT OnFillBackground();

  // ---- shared steps ------------------------------------------------------------------------
  // Drops the host's temporary entries and empties the typed-text property.
  void PurgeTemporaryEntries();
  // Whether the box with `count` more entries passes its limit.
  bool WouldPassChipLimit(std::size_t count) const;
  struct FittedLabel {
    std::wstring label;
    UINT width = 0;  // the chip's width
  };
  // The label, shortened with "..." when it and ";" would reach the chip area's limit, and the
  // chip width that fits it.
  FittedLabel FitChipLabel(std::wstring label) const;
  void LayoutChips(UINT chipWidth);
  void RelayoutAfterRemoval();
  void HidePromptForChips();
  void UpdateChipPrompt();
  // Raises the selection change, and the insertion of `inserted` (a context of its own).
  void RaiseSelectionChanged();
  void RaiseItemsInserted(const std::shared_ptr<QuilloSelectionContextStruct>& inserted);
  // The widths the chip row works with: the container's less the margin; the chips' sum.
  float ChipAreaLimit() const;
  float ChipsWidth() const;
  // The scroll box's state: extent, total, position.
  void ReadChipScrollState(float state[3]) const;
  // The chip's left and right in the scroll box's visible area.
  void ChipEdgesInView(PickingChip* chip, float& left, float& right) const;
  bool CaretAtStart() const;
  std::wstring SearchTextWide() const;

  std::shared_ptr<QX::TuviStackPanel> m_chipPanel;
  CTuviWindow m_chipContainer;
  CTuviWindow m_chipScrollBox;
  std::shared_ptr<QuilloSelectionContextStruct> m_selection;
  PickingChip* m_currentChip = nullptr;
  bool m_typingEnabled = true;
  bool m_chipInserted = false;
  std::wstring m_searchAreaName;

 private:
  LRESULT OnCreate();
  void OnSize();
  void OnEnter(UINT message, LPARAM flags, BOOL& handled);
  void SelectAndReveal(PickingChip* chip);
  void OnLeft();
  void OnRight();
  std::wstring LogTag(const wchar_t* operation) const;

  HTUVIWND m_parentWindow = nullptr;
};
