// The chips of the picking search boxes: one picked recipient each, a name label ending in ";"
// and a toggle that selects and deselects it. `ContactSubItem` (the self-populating box's) also
// shows the contact's presence; `VoicemailContactSubItem` (the voicemail box's) shows none.
//
// Made by the box's stack panel (TuviStackPanel::InsertItem, core/stackpanelinsertitem.h), which
// creates the chip's window from its markup object, subclasses it and calls Init with the key and
// the address of a data record; owned by the panel through the CRefWindow count. A chip writes its
// box's current chip as it is selected and deselected; the box clears that pointer when it removes
// the chip. UI thread only.
#pragma once

#include <memory>
#include <string>

#include "core/tuvimsgmap.h"
#include "ondra/notifier.h"
#include "tuvi/stackpanel.h"

class PickingSearchBoxPanel;

// What both chips share: the key, the label, the width, the owner and the toggle.
class PickingChip : public QX::TuviStackPanelItem, public CWndMsgMap {
 public:
  using QX::TuviStackPanelItem::Init;
  // `data` is the address of the chip class's data record (copied, not kept); 0 leaves the chip
  // with its markup texts and size.
  virtual void Init(const std::wstring& key, ULONG_PTR data) = 0;
  virtual void Select() = 0;
  virtual void Deselect() = 0;

  void SubclassItemWindow(HTUVIWND wnd) override;
  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  bool IsSelected() const { return m_selected; }
  const std::wstring& GetKey() const { return m_key; }
  // The label's shown text (the trimmed label and ";"), empty without a label control.
  std::wstring GetLabelText() const;
  // Space, tab, carriage return and line feed cut from both ends.
  static std::wstring TrimLabel(const std::wstring& label);

 protected:
  PickingChip(int buttonId) : m_buttonId(buttonId) {}
  ~PickingChip() override;

  HTUVIWND LabelWindow() const;
  void SetLabelColor(DWORD color) const;
  // Moves the chip window to (0, 0) at the chip's width and 33 high, when it has a chip-window id.
  void ApplySize() const;
  // Selected: the owner's current chip is this chip; deselected: cleared when it was this chip.
  void TellOwner(bool selected);
  // The fields both data records carry.
  template <class Record>
  void TakeRecord(const std::wstring& key, const Record& record) {
    m_key = key;
    m_label = record.label;
    m_labelId = record.labelId;
    m_width = record.width;
    m_containerId = record.containerId;
    m_owner = record.owner;
  }

  std::wstring m_key;
  std::wstring m_label;
  UINT m_width = 0;
  PickingSearchBoxPanel* m_owner = nullptr;

 private:
  int m_buttonId;
  GuardedMessageMap m_guardedMap{this, L"PickingChip::ProcessWindowMessage"};
};

struct ContactSubItemData {
  std::wstring label;
  int labelId = 0;
  UINT width = 0;
  int containerId = 0;
  int presenceCategory = 5;
  int presenceIconId = 0;
  HINSTANCE moduleInstance = nullptr;
  std::weak_ptr<OndraUnified::Connection> presenceListener;
  PickingSearchBoxPanel* owner = nullptr;
};

class ContactSubItem : public PickingChip {
 public:
  static constexpr int kObjectId = 3391;
  static constexpr int kContainerId = 3400;
  static constexpr int kPresenceIconId = 3401;
  static constexpr int kLabelId = 3398;
  static constexpr int kButtonId = 3506;
  static constexpr int kMessageSelectedContact = 313;
  static constexpr int kPictureAvailable = 3963;
  static constexpr int kPictureAway = 3965;
  static constexpr int kPictureBusy = 3967;
  static constexpr int kPictureOffline = 3969;
  static constexpr int kHiddenCategory = 6;
  static constexpr int kThemeColorLabel = 20;
  static constexpr int kThemeColorSelected = 21;

  ContactSubItem() : PickingChip(kButtonId) {}

  void Init(const std::wstring& key, ULONG_PTR data) override;
  void Select() override;
  void Deselect() override;
  void SetPresence(int category);

  // The picture of a presence category (0 for none).
  static int PresencePicture(int category);
  int GetPresenceCategory() const { return m_presenceCategory; }
  const std::weak_ptr<OndraUnified::Connection>& GetPresenceListener() const { return m_presenceListener; }

 private:
  int m_presenceCategory = 5;
  HINSTANCE m_moduleInstance = nullptr;
  std::weak_ptr<OndraUnified::Connection> m_presenceListener;
};

struct VoicemailContactSubItemData {
  std::wstring label;
  int labelId = 0;
  UINT width = 0;
  int containerId = 0;
  HINSTANCE moduleInstance = nullptr;
  PickingSearchBoxPanel* owner = nullptr;
};

class VoicemailContactSubItem : public PickingChip {
 public:
  static constexpr int kObjectId = 4231;
  static constexpr int kContainerId = 4232;
  static constexpr int kLabelId = 4236;
  static constexpr int kButtonId = 4234;
  static constexpr DWORD kLabelColor = 0xFF000000;

  VoicemailContactSubItem() : PickingChip(kButtonId) {}

  void Init(const std::wstring& key, ULONG_PTR data) override;
  void Select() override;
  void Deselect() override;

 private:
  std::shared_ptr<GXFont> m_font;
};
