/*
 * Drives the chips of a picking search box from creation to toggling. Init copies the data record
 * and then fills in the label, colours and size; it expects the window to be attached already, as
 * the controls are looked up through m_hWnd. A command from the chip's button arrives in
 * ProcessWindowMessage, which calls the chip class's Select or Deselect, and these recolour the
 * label, set the state and inform the owning box. Where a window, label or owner is absent, the
 * steps needing it are skipped and the rest still runs.
 */
#include "search/contactsubitem.h"

#include "core/tuvigraphics.h"
#include "plexa/screenreader.h"
#include "search/pickingsearchboxpanel.h"
#include "tuvi/controls.h"
#include "tuvi/localization.h"
#include "tuvi/skin.h"
#include "tuvi/tuvi.h"
#include "win32/messages.h"

namespace {

constexpr float kChipHeight = 33;
// The control states whose text colour a chip sets: normal, focused and pressed.
constexpr int kLabelStates[] = {0, 4, 2};

}  // namespace

// ---- both chips ------------------------------------------------------------------------------

PickingChip::~PickingChip() = default;

void PickingChip::SubclassItemWindow(HTUVIWND wnd) {
  // A null window is stored too, so later label lookups return null and ApplySize does nothing.
  m_hWnd = wnd;
  if (wnd) tuviSubclassWindow(wnd, &m_guardedMap);
}

BOOL PickingChip::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM, LRESULT& result, DWORD mapId) {
  if (mapId != 0 || msg != WM_COMMAND || LOWORD(wParam) != m_buttonId) return FALSE;
  // m_selected is only read here: each Select and Deselect must set it, or the next command would
  // repeat the same action.
  if (m_selected) {
    Deselect();
  } else {
    Select();
  }
  result = 0;
  return TRUE;
}

std::wstring PickingChip::TrimLabel(const std::wstring& label) {
  constexpr const wchar_t* kBlanks = L" \t\r\n";
  const std::size_t first = label.find_first_not_of(kBlanks);
  if (first == std::wstring::npos) return {};
  // For L" Ann \r\n" the first kept index is 1 and the last 3, giving 3 characters; the blank-only
  // case has returned above, so the last index exists.
  return label.substr(first, label.find_last_not_of(kBlanks) - first + 1);
}

HTUVIWND PickingChip::LabelWindow() const {
  return m_hWnd && m_labelId > 0 ? tuviGetDlgItem(m_hWnd, m_labelId) : nullptr;
}

std::wstring PickingChip::GetLabelText() const {
  HTUVIWND label = LabelWindow();
  return label ? CTuviWindow(label).GetWindowText() : std::wstring();
}

void PickingChip::SetLabelColor(DWORD color) const {
  HTUVIWND label = LabelWindow();
  if (!label) return;
  for (int state : kLabelStates) tuviSendMessage(label, TUVIM_SETTEXTCOLOR, state, static_cast<LPARAM>(color));
}

void PickingChip::ApplySize() const {
  // The container id serves only as a switch here; its value is not used for the sizing.
  if (m_containerId <= 0 || !m_hWnd || !tuviIsWindow(m_hWnd)) return;
  tuviSetWindowPos(m_hWnd, nullptr, 0, 0, static_cast<float>(m_width), kChipHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

void PickingChip::TellOwner(bool selected) {
  if (!m_owner) return;
  if (selected) {
    // Deselecting clears the pointer only while it still names this chip, so a late Deselect
    // cannot wipe out another chip's selection.
    m_owner->SetCurrentChip(this);
  } else if (m_owner->GetCurrentChip() == this) {
    m_owner->SetCurrentChip(nullptr);
  }
}

// ---- ContactSubItem --------------------------------------------------------------------------

int ContactSubItem::PresencePicture(int category) {
  switch (category) {
    case 0:
      return kPictureAvailable;
    case 1:
      return kPictureAway;
    case 2:
      return kPictureBusy;
    case 3:
      return kPictureOffline;
    default:
      // Covers the default category 5 and the hidden category 6 as well.
      return 0;
  }
}

void ContactSubItem::Init(const std::wstring& key, ULONG_PTR data) {
  QX::TuviStackPanelItem::Init(key, std::wstring());
  const auto* record = reinterpret_cast<const ContactSubItemData*>(data);
  if (!record) return;
  // Must precede LabelWindow, which needs the label id copied here.
  TakeRecord(key, *record);
  m_presenceCategory = record->presenceCategory;
  m_moduleInstance = record->moduleInstance;
  m_presenceListener = record->presenceListener;
  if (HTUVIWND label = LabelWindow()) {
    SetLabelColor(QX::SkinColorUtils::GetThemeSkinColor(kThemeColorLabel));
    // A label " Ann " is shown as "Ann;", while the button's accessible text is "Ann" without the
    // separator.
    const std::wstring trimmed = TrimLabel(m_label);
    if (HTUVIWND button = tuviGetDlgItem(m_hWnd, kButtonId)) CTuviWindow(button).SetAccText(trimmed.c_str());
    CTuviWindow(label).SetWindowText((trimmed + L";").c_str());
  }
  SetPresence(m_presenceCategory);
  ApplySize();
}

void ContactSubItem::SetPresence(int category) {
  // Stored before the icon lookup, so GetPresenceCategory is right even for a chip without an
  // icon.
  m_presenceCategory = category;
  HTUVIWND icon = m_hWnd ? tuviGetDlgItem(m_hWnd, kPresenceIconId) : nullptr;
  if (!icon) return;
  tuviSendMessage(icon, TUVIM_SETPICTURE, static_cast<WPARAM>(PresencePicture(category)),
                  reinterpret_cast<LPARAM>(m_moduleInstance));
  // Only category 6 hides the icon; category 5 has picture 0 but stays shown.
  CTuviWindow(icon).ShowWindow(category != kHiddenCategory);
}

void ContactSubItem::Select() {
  SetLabelColor(QX::SkinColorUtils::GetThemeSkinColor(kThemeColorSelected));
  m_selected = true;
  if (HTUVIWND label = LabelWindow(); label && plexa::checkIfScreenReaderIsRunning()) {
    CTuviWindow shown(label);
    const std::wstring text =
        QX::TuviLocalizationHelper::GetLocalizedCString(m_moduleInstance, kMessageSelectedContact) +
        shown.GetWindowText();
    // Set before the notification, which makes the screen reader read this text.
    shown.SetAccText(text.c_str());
    QX::CTuviAccessibilityUtils::NotifyScreenReaderToReadAccText(label);
  }
  TellOwner(true);
}

void ContactSubItem::Deselect() {
  SetLabelColor(QX::SkinColorUtils::GetThemeSkinColor(kThemeColorLabel));
  m_selected = false;
  TellOwner(false);
}

// ---- VoicemailContactSubItem -----------------------------------------------------------------

void VoicemailContactSubItem::Init(const std::wstring& key, ULONG_PTR data) {
  QX::TuviStackPanelItem::Init(key, std::wstring());
  m_font = std::make_shared<GXFont>(createDefaultGXFont());
  const auto* record = reinterpret_cast<const VoicemailContactSubItemData*>(data);
  if (!record) return;
  TakeRecord(key, *record);
  if (HTUVIWND label = LabelWindow()) {
    // The label receives a raw pointer, so m_font holds the font for the chip's lifetime.
    tuviSendMessage(label, TUVIM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), 1);
    SetLabelColor(kLabelColor);
    CTuviWindow(label).SetWindowText((TrimLabel(m_label) + L";").c_str());
  }
  ApplySize();
}

// A voicemail chip looks the same selected or not: only its state and the box's current chip move.
void VoicemailContactSubItem::Select() {
  SetLabelColor(kLabelColor);
  // Set before the box is told, so IsSelected already gives the new state inside SetCurrentChip.
  m_selected = true;
  TellOwner(true);
}

void VoicemailContactSubItem::Deselect() {
  SetLabelColor(kLabelColor);
  m_selected = false;
  TellOwner(false);
}
