// The hub search result view: its window and pages, tabs, overview and action bar.
#include "search/searchresultview.h"

#include "core/configreaders.h"
#include "core/serviceaccessors.h"
#include "core/servicefactorywrapper.h"
#include "host/selectioncontext.h"
#include "ondra/contactservice.h"
#include "ondra/conversation.h"
#include "plexa/commandmanager.h"
#include "plexa/log.h"
#include "quilloutils/addressutils.h"
#include "quilloutils/securestringutils.h"
#include "quilloutils/stringutils.h"
#include "search/ikelvarasearchbox.h"
#include "search/searchboxpanel.h"
#include "search/searchfileview.h"
#include "search/searchmessageview.h"
#include "search/searchspaceview.h"
#include "tuvi/app.h"
#include "tuvi/messages.h"
#include "tuvi/skin.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace {

// Ids of the action bar's label texts, loaded in UpdateActionBar: this one for a phone number, the
// next for an address.
constexpr UINT kMessageCall = 295;
constexpr UINT kMessageContact = 296;
constexpr int kThemeTypeTwo = 2;

}  // namespace

// The box is held weakly, so the view does not keep it alive; each use locks it first and does
// nothing once it is gone.
SearchResultView::SearchResultView(std::weak_ptr<SearchBoxPanel> box, std::wstring areaName,
                                   std::shared_ptr<ZTContext> context)
    : m_box(std::move(box)), m_areaName(std::move(areaName)), m_context(std::move(context)) {}

SearchResultView::~SearchResultView() {
  // The pages' windows go with the view's.
  if (m_hWnd) tuviDestroyWindow(m_hWnd);
  // The current page is a second owner of one of the three pages below, so that page object can go
  // only when both references are released.
  m_currentPage.reset();
  m_filesPage.reset();
  m_messagesPage.reset();
  m_spacesPage.reset();
}

// Does nothing without a parent or when the window exists already, so a repeated call is harmless.
void SearchResultView::Create(HTUVIWND resultArea) {
  if (!resultArea || m_hWnd) return;
  HINSTANCE module = m_context ? m_context->getModuleInstance() : nullptr;
  CreateByObjectID(resultArea, kViewObjectId, module, GetWindowFactory());
}

// Returns FALSE on each path, also for messages it acted on, so they stay open to further
// handling. Only message map 0 is served.
BOOL SearchResultView::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM, LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  switch (msg) {
    case WM_CREATE:
      result = OnCreate();
      return FALSE;
    case WM_SIZE:
      OnSize();
      return FALSE;
    case WM_DESTROY:
      result = 0;
      return FALSE;
    case WM_COMMAND:
      break;
    default:
      return FALSE;
  }
  // A command carries the control's id in the low word and the notification code in the high word.
  // The buttons check the code for a click, the tabs do not.
  const WORD id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  switch (id) {
    case kSpacesTabId:
      // A repeated notification from the current tab has no effect, since SwitchToPage refuses the
      // page that is already shown.
      OnTabClick(L"SearchResultView::OnSpacesTabClick", m_spacesPage, KelvaraSearchMode::Overview);
      break;
    case kMessagesTabId:
      OnTabClick(L"SearchResultView::OnMessagesTabClick", m_messagesPage, KelvaraSearchMode::Messages);
      break;
    case kFilesTabId:
      OnTabClick(L"SearchResultView::OnFilesTabClick", m_filesPage, KelvaraSearchMode::Files);
      break;
    case kAddContactButtonId:
      if (code == BN_CLICKED) OnAddContactButtonClick();
      break;
    case kStartChatButtonId:
      if (code == BN_CLICKED) OnStartChatButtonClick();
      break;
    case kPlaceCallButtonId:
      if (code == BN_CLICKED) OnStartCallButtonClick();
      break;
    default:
      break;
  }
  return FALSE;
}

// Looks up the controls and builds the three pages inside the page area. No page is current
// afterwards: Show picks the first one.
LRESULT SearchResultView::OnCreate() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchResultView::OnCreate", L"KelvaraSearch -");
  m_overview = CTuviWindow(tuviGetDlgItem(m_hWnd, kOverviewId));
  m_results = CTuviWindow(tuviGetDlgItem(m_hWnd, kResultsId));
  HTUVIWND pageArea = tuviGetDlgItem(m_hWnd, kPageAreaId);
  m_messagesPage = std::make_shared<SearchMessageView>(m_box, m_context);
  m_messagesPage->create(pageArea);
  m_filesPage = std::make_shared<SearchFileView>(m_box, m_context);
  m_filesPage->create(pageArea);
  m_spacesPage = std::make_shared<SearchSpaceView>(m_box, m_areaName, m_context);
  m_spacesPage->create(pageArea);
  m_currentPage.reset();
  m_messagesTab = CTuviWindow(tuviGetDlgItem(m_hWnd, kMessagesTabId));
  m_filesTab = CTuviWindow(tuviGetDlgItem(m_hWnd, kFilesTabId));
  m_spacesTab = CTuviWindow(tuviGetDlgItem(m_hWnd, kSpacesTabId));
  // Matches the page that Show opens first.
  m_spacesTab.SendMessage(BM_SETCHECK, BST_CHECKED);
  m_actionBar = CTuviWindow(tuviGetDlgItem(m_hWnd, kActionBarId));
  m_actionText = CTuviWindow(tuviGetDlgItem(m_hWnd, kActionTextId));
  m_actionLabel = CTuviWindow(tuviGetDlgItem(m_hWnd, kActionLabelId));
  return 0;
}

void SearchResultView::OnSize() {
  // A size message can come before OnCreate has found the tabs. The spaces tab is looked up last
  // of the three, so when it is set the other two have been looked up as well.
  if (!m_spacesTab) return;
  RECT client{};
  GetClientRect(&client);
  // Three equal tabs in the width less 24: a client width of 624 gives 200 each, and 625 also
  // gives 200, as the division drops the rest.
  const int width = (static_cast<int>(client.right - client.left) - 24) / 3;
  QXRectF spaces{};
  tuviGetWindowRect(m_spacesTab, &spaces);
  QXPointF origin{spaces.left, spaces.top};
  // The window rectangle is in screen coordinates, while the tabs are placed relative to their
  // parent.
  tuviScreenToClient(tuviGetParent(m_spacesTab), &origin);
  const float height = spaces.bottom - spaces.top;
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  // The first tab only changes its width; the zeros are ignored because of SWP_NOMOVE. The others
  // line up from its corner, one and two widths further right.
  m_spacesTab.SetWindowPos(nullptr, 0, 0, static_cast<float>(width), height, flags | SWP_NOMOVE);
  m_messagesTab.SetWindowPos(nullptr, origin.x + static_cast<float>(width), origin.y, static_cast<float>(width), height,
                             flags);
  m_filesTab.SetWindowPos(nullptr, origin.x + static_cast<float>(2 * width), origin.y, static_cast<float>(width),
                          height, flags);
}

// ---- pages and tabs --------------------------------------------------------------------------

void SearchResultView::ForEachPage(void (SearchViewPage::*operation)()) {
  // Pages exist only after OnCreate, so each is checked; Show can then run before the window is
  // built.
  if (m_spacesPage) (static_cast<SearchViewPage*>(m_spacesPage.get())->*operation)();
  if (m_messagesPage) (m_messagesPage.get()->*operation)();
  if (m_filesPage) (m_filesPage.get()->*operation)();
}

void SearchResultView::OnTabClick(const wchar_t* tag, const std::shared_ptr<SearchViewPage>& page, int mode) {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), tag, L"KelvaraSearch -");
  // A new search mode is requested only if the page really changed, so clicking the current tab
  // starts no second search.
  if (page && SwitchToPage(page)) RequestSearchMode(mode);
}

void SearchResultView::RequestSearchMode(int mode) {
  if (auto box = m_box.lock()) {
    // The box need not be a hub search box; the helper then gives null and nothing is requested.
    if (IKelvaraSearchBox* hub = kelvaraSearchBoxOf(box)) hub->SearchByMode(mode);
  }
}

// Returns true only when the page changed. The page must not be null unless no page is current, so
// callers check it first.
bool SearchResultView::SwitchToPage(const std::shared_ptr<SearchViewPage>& page) {
  if (page == m_currentPage) return false;
  if (m_currentPage) {
    // Hiding the page must not lose the focus: it goes back to the box first.
    HTUVIWND focused = QX::CTuviApp::instance().GetFocus();
    if (focused && m_hWnd && tuviIsChild(m_hWnd, focused)) {
      if (auto box = m_box.lock()) box->SetFocusToBox(true);
    }
    m_currentPage->hide();
    // The page left behind is emptied, which is why ClearResults needs to deal with the current
    // page only.
    m_currentPage->clearResutls();
  }
  page->show();
  // Set before RefreshTabs, which finds the tab to mark by comparing with it.
  m_currentPage = page;
  RefreshTabs();
  return true;
}

void SearchResultView::RefreshTabs() {
  const std::pair<CTuviWindow*, SearchViewPage*> tabs[] = {
      {&m_spacesTab, m_spacesPage.get()}, {&m_messagesTab, m_messagesPage.get()}, {&m_filesTab, m_filesPage.get()}};
  for (const auto& [tab, page] : tabs) {
    // The null check matters when no page is current: a missing page would otherwise equal the
    // empty pointer and have its tab marked.
    const bool current = page && page == m_currentPage.get();
    tab->SendMessage(BM_SETCHECK, current ? BST_CHECKED : BST_UNCHECKED);
    SetTabLook(*tab, current);
  }
}

void SearchResultView::SetTabLook(HTUVIWND tab, bool selected) {
  if (!tab) return;
  const bool themeTwo = QX::SkinColorUtils::GetCurrentTheme() == kThemeTypeTwo;
  // A selected tab is white in each theme; only the unselected colour depends on the theme.
  const DWORD colour = selected ? 0xFFFFFFFF : (themeTwo ? 0xFFB4B6B8 : 0xFF333333);
  GXFont font{};
  // The current font is read first, so that changing the bold bit keeps its face, size and other
  // style bits.
  tuviSendMessage(tab, TUVIM_GETFONT, 0, reinterpret_cast<LPARAM>(&font));
  // In our font record the selected look is the bold bit.
  font.style = selected ? (font.style | GXFONT_BOLD) : (font.style & ~GXFONT_BOLD);
  // The colour is set for each of the states 0 to 4, so the tab does not fall back to another
  // colour when its state changes.
  for (WPARAM state = 0; state <= 4; ++state) tuviSendMessage(tab, TUVIM_SETTEXTCOLOR, state, colour);
  tuviSendMessage(tab, TUVIM_SETFONT, reinterpret_cast<WPARAM>(&font), 1);
}

void SearchResultView::Show(bool show) {
  if (show) {
    ShowWindow(TRUE);
    // The callbacks are registered on all pages, not just the one opened next.
    ForEachPage(&SearchViewPage::registerCallback);
    // Switches directly and not through OnTabClick, so opening the view requests no search mode.
    if (m_spacesPage) SwitchToPage(m_spacesPage);
    m_shown = true;
    return;
  }
  ShowWindow(FALSE);
  ForEachPage(&SearchViewPage::cleanup);
  if (m_currentPage) {
    m_currentPage->hide();
    // With no current page left, the next Show goes through SwitchToPage in full and starts on the
    // spaces page again.
    m_currentPage.reset();
  }
  m_shown = false;
}

// Empty text shows the overview, other text the results. Each page gets the text, hidden ones
// included, so a later tab switch finds it already set.
void SearchResultView::SetSearchText(const std::wstring& text) {
  if (!text.empty()) {
    PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchResultView::ShowSearchResultsView", L"KelvaraSearch -");
    m_results.ShowWindow(TRUE);
    m_overview.ShowWindow(FALSE);
  } else {
    PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchResultView::ShowOverviewView", L"KelvaraSearch -");
    m_overview.ShowWindow(TRUE);
    m_results.ShowWindow(FALSE);
  }
  UpdateActionBar(text);
  if (m_spacesPage) m_spacesPage->setSearchText(text);
  if (m_messagesPage) m_messagesPage->setSearchText(text);
  if (m_filesPage) m_filesPage->setSearchText(text);
}

void SearchResultView::SetIsSearching(bool nextPage) {
  if (m_spacesPage) m_spacesPage->setIsSearching(nextPage);
  if (m_messagesPage) m_messagesPage->setIsSearching(nextPage);
  if (m_filesPage) m_filesPage->setIsSearching(nextPage);
}

void SearchResultView::ClearResults() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchResultView::ClearResults", L"KelvaraSearch -");
  if (m_currentPage) m_currentPage->clearResutls();
}

void SearchResultView::HandleKeyDown(UINT message, WPARAM key, LPARAM flags, BOOL& handled) {
  // Without a current page, handled keeps the value the caller gave it.
  if (m_currentPage) m_currentPage->handleKeyDown(message, key, flags, handled);
}

void SearchResultView::EnableCallButton(bool enabled) {
  if (m_hWnd) CTuviWindow(tuviGetDlgItem(m_hWnd, kPlaceCallButtonId)).EnableWindow(enabled ? TRUE : FALSE);
}

// ---- action bar ------------------------------------------------------------------------------

void SearchResultView::UpdateActionBar(const std::wstring& text) {
  std::string narrow = quilloutils::toString(text);
  // A number takes precedence: text that passes as a phone number is not tested as an address, and
  // it gets the call label.
  const bool number = quilloutils::isValidPhoneNumber(narrow);
  const bool address = !number && (quilloutils::isValidSipUri(narrow) || quilloutils::isValidSipUriWithDTMF(narrow));
  if (text.empty() || (!number && !address)) {
    m_actionText.SetWindowText(L"");
    m_actionBar.ShowWindow(FALSE);
    // The narrow copy of the typed text is wiped on both ways out; a new early return has to do
    // the same.
    quilloutils::secureEraseString(narrow);
    return;
  }
  bool canChat = false;
  bool canAdd = false;
  // Chat and adding a contact need a valid email address. A phone number that is not one shows the
  // bar with both of these buttons hidden.
  if (quilloutils::isValidEmail(narrow)) {
    canChat = true;
    if (auto contacts = m_context ? ApiWrappers::getContactService(m_context) : nullptr) {
      auto contact = contacts->getContactByEmail(narrow);
      // Either kind of adding is enough to show the button. Without a contact service canAdd stays
      // false, while chat is still offered.
      canAdd = canAddContact(m_context, contact) || canAddAsCustomContact(m_context, contact);
    }
  }
  quilloutils::secureEraseString(narrow);
  // The typed number or address stays out of the record: only its length is written.
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchResultView::UpdateActionBar",
                   L"KelvaraSearch - searchText: <" << text.size() << L" chars>, isShowActionBar: 1, canChat: "
                                                    << (canChat ? 1 : 0) << L", canAddContact: " << (canAdd ? 1 : 0));
  if (m_context) m_actionLabel.SetWindowText(m_context->loadWString(number ? kMessageCall : kMessageContact).c_str());
  m_actionLabel.ShowWindow(TRUE);
  // This control is also the store for the buttons: their handlers read the text back through
  // ActionText, so it must hold the full text and no shortened form.
  m_actionText.SetWindowText(text.c_str());
  m_actionBar.ShowWindow(TRUE);
  CTuviWindow(tuviGetDlgItem(m_hWnd, kStartChatButtonId)).ShowWindow(canChat ? TRUE : FALSE);
  CTuviWindow(tuviGetDlgItem(m_hWnd, kAddContactButtonId)).ShowWindow(canAdd ? TRUE : FALSE);
}

std::wstring SearchResultView::ActionText() const { return m_actionText.GetWindowText(); }

// Tells the hub box that the search is over; the button handlers call it last, after they have
// read the action text.
void SearchResultView::EndBoxSearch() {
  if (auto box = m_box.lock()) {
    if (IKelvaraSearchBox* hub = kelvaraSearchBoxOf(box)) hub->EndSearch();
  }
}

void SearchResultView::OnAddContactButtonClick() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchResultView::OnAddContactButtonClick", L"KelvaraSearch -");
  std::wstring text = ActionText();
  std::string narrow = quilloutils::toString(text);
  auto contacts = m_context ? ApiWrappers::getContactService(m_context) : nullptr;
  // If this fails no command runs and the search stays open, whereas the chat and call handlers
  // end the search in any case.
  if (quilloutils::isValidEmail(narrow) && contacts) {
    auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
    auto entry = std::make_unique<QuilloSelectionContextEntry>();
    entry->SetContact(contacts->getContactByEmail(narrow));
    entry->SetAddress(text.c_str());
    // The typed address fills both the email and the jid field, besides the entry's address.
    selectioncontext_detail::replace(entry->email, text.c_str());
    selectioncontext_detail::replace(entry->jid, text.c_str());
    entry->SetAttribute(L"ContactType", L"Default");
    selection->AddEntry(std::move(entry));
    // The command runs later. The selection is passed as a shared pointer, and the entry has been
    // moved into it, so it must not be used here any more.
    plexa::CommandManager::instance().runCommandByNameAsync("AddContact", selection);
    EndBoxSearch();
  }
  quilloutils::secureEraseString(narrow);
}

void SearchResultView::OnStartChatButtonClick() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchResultView::OnStartChatButtonClick", L"KelvaraSearch -");
  std::string narrow = quilloutils::toString(ActionText());
  auto services = m_context ? m_context->getServiceFactory() : nullptr;
  auto contacts = m_context ? ApiWrappers::getContactService(m_context) : nullptr;
  auto conversations = services ? services->getInstantMessageConversationService() : nullptr;
  if (quilloutils::isValidEmail(narrow) && contacts && conversations) {
    conversations->startChatWithContact(contacts->getContactByEmail(narrow));
  }
  quilloutils::secureEraseString(narrow);
  // Outside the condition: the search ends even when no chat could be started.
  EndBoxSearch();
}

void SearchResultView::OnStartCallButtonClick() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchResultView::OnStartCallButtonClick", L"KelvaraSearch -");
  std::wstring text = ActionText();
  auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
  auto entry = std::make_unique<QuilloSelectionContextEntry>();
  // The text is passed as the phone number whether it is a number or an address. It is not checked
  // again here, since UpdateActionBar shows the bar only for text that passed its tests.
  entry->SetAttribute(L"PhoneNumber", text.c_str());
  selection->AddEntry(std::move(entry));
  plexa::CommandManager::instance().runCommandByNameAsync("makeCall", selection);
  // Wiped only after the attribute was filled from it and the command was issued.
  quilloutils::secureEraseString(text);
  EndBoxSearch();
}
