// The overlay's two custom buttons, which the host puts under the results through its search
// area, and their clicks.
#include "core/serviceaccessors.h"
#include "ondra/systemservice.h"
#include "search/overlaywindow.h"
#include "search/searchboxpanel.h"
#include "win32/window.h"

namespace {

// The one name that picks the second button. It is compared without regard to case.
constexpr const wchar_t* kChatRoomButtonName = L"AdvancedSearchChatRoom";

// The host hands the texts as numbers of the module's messages; 0 is none.
std::wstring messageText(const std::shared_ptr<ZTContext>& context, LONG id) {
  // Zero, negative ids and a missing context all give an empty string, so the cast to UINT sees
  // positive numbers only.
  return id > 0 && context ? context->loadWString(static_cast<UINT>(id)) : std::wstring();
}

}  // namespace

void OverlayWindow::AddCustomButton(LONG buttonId, LONG text, LONG hint, LONG skip, LONG name) {
  AddCustomButtonTexts(buttonId, messageText(m_context, text), messageText(m_context, hint), skip != 0,
                       messageText(m_context, name));
}

void OverlayWindow::AddCustomButtonTexts(LONG buttonId, const std::wstring& text, const std::wstring& hint, bool skip,
                                         const std::wstring& name) {
  if (skip) return;
  if (auto system = ApiWrappers::getSystemService(m_context); system && system->getModeFlag()) return;
  // Any other name, an empty one included, falls to the first button, so a second such call
  // replaces the id and texts of the first.
  const bool chatRoom =
      CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, name.c_str(), -1, kChatRoomButtonName, -1) == CSTR_EQUAL;
  CTuviWindow& button = chatRoom ? m_customButton2 : m_customButton1;
  (chatRoom ? m_customButton2Id : m_customButton1Id) = buttonId;
  button.ShowWindow(TRUE);
  button.SetWindowText(text.c_str());
  button.SetHint(hint.c_str());
}

void OverlayWindow::RemoveCustomButton(LONG buttonId) {
  for (auto [button, id] :
       {std::pair{&m_customButton1, &m_customButton1Id}, std::pair{&m_customButton2, &m_customButton2Id}}) {
    // The loop has no early exit: the same id may sit in both slots, and then both are cleared.
    if (*id != buttonId) continue;
    *id = 0;
    button->ShowWindow(FALSE);
    button->SetWindowText(L"");
  }
}

void OverlayWindow::OnCustomButtonClicked(int controlId) {
  if (controlId != kCustomButton1Id && controlId != kCustomButton2Id) return;
  if (auto box = m_ownerBox.lock()) {
    // The control id tells which slot was clicked; the host knows the button by the id it gave
    // when adding it, so that one goes back.
    const LONG buttonId = controlId == kCustomButton1Id ? m_customButton1Id : m_customButton2Id;
    if (m_searchAreaEvents) {
      m_searchAreaEvents->onSearchCustomButtonClicked(
          box->GetAreaId(), buttonId, std::make_shared<const ondra::SecureString>(box->GetSearchText()));
    }
    // Cleared after the event, because the event carries the text that is still in the box.
    box->ClearSearchBox();
  }
  // Reached without an owner box too: then no event is raised and the click just closes the
  // overlay.
  DisplayWindow(FALSE);
}
