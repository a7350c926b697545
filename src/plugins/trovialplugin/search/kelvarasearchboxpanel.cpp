// The team-messaging hub box: its window, modes and requests, text changes, keys, Escape, the
// host's pushed text, the activation of a result, and the opening and closing of the hub search.
#include "search/kelvarasearchboxpanel.h"

#include "contactcard/icontactcardcontroller.h"
#include "contactlist/contactphotolistener.h"
#include "core/serviceaccessors.h"
#include "core/servicefactorywrapper.h"
#include "core/tuvigraphics.h"
#include "host/conversationwindow.h"
#include "host/selectioncontext.h"
#include "ondra/contactservice.h"
#include "ondra/conversation.h"
#include "plexa/command.h"
#include "plexa/commandmanager.h"
#include "plexa/fontutils.h"
#include "plexa/log.h"
#include "quilloutils/addressutils.h"
#include "quilloutils/securestringutils.h"
#include "quilloutils/stringutils.h"
#include "search/searchresultview.h"
#include "search/searchspaceview.h"
#include "tuvi/messages.h"
#include "win32/comptr.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace {

constexpr UINT kMessageContactsHeader = 148;
constexpr UINT kMessageDirectoryHeader = 149;
constexpr UINT kMessageAddressBookHeader = 221;

// The two host commands of the hub area; each holds a plain reference to the box, which takes
// them away when its window goes.
class HubSearchBoxCommand : public plexa::Command {
 public:
  HubSearchBoxCommand(KelvaraSearchBoxPanel& box, const char* name) : m_box(box), m_name(name) {}
  std::string getName() const override { return m_name; }

 protected:
  KelvaraSearchBoxPanel& m_box;

 private:
  const char* m_name;
};

class EndHubSearchBoxCommand : public HubSearchBoxCommand {
 public:
  explicit EndHubSearchBoxCommand(KelvaraSearchBoxPanel& box) : HubSearchBoxCommand(box, "EndHubSearchBox") {}
  // Running the command while no hub search is open has no effect, because EndSearch returns at
  // once when the view is not requested.
  void execute(std::shared_ptr<QuilloSelectionContextStruct>) override { m_box.EndSearch(); }
};

class BeginHubSearchBoxCommand : public HubSearchBoxCommand {
 public:
  // OnDestroy removes the command by this same string, so the spelling has to stay alike in both
  // places.
  explicit BeginHubSearchBoxCommand(KelvaraSearchBoxPanel& box) : HubSearchBoxCommand(box, "SeachHubWindow") {}
  void execute(std::shared_ptr<QuilloSelectionContextStruct>) override { m_box.BeginHubSearch(); }
};

// The plain text of a secure string for the length of one operation.
class PlainText {
 public:
  explicit PlainText(const ondra::SecureString& secure)
      : m_text(quilloutils::SecureStringUtils::getUnsecureString(secure)) {}
  // Wiping in the destructor covers each way out of a function, early returns included.
  ~PlainText() { quilloutils::secureEraseString(m_text); }
  PlainText(const PlainText&) = delete;
  PlainText& operator=(const PlainText&) = delete;
  const std::string& get() const { return m_text; }

 private:
  std::string m_text;
};

// These modes ask for more of a search already made. In the enum each stands one above its
// first-page mode, for example FilesNext 10 after Files 9, which ResetToFirstPage relies on.
bool isNextPageMode(int mode) {
  using namespace KelvaraSearchMode;
  return mode == PeopleNext || mode == BotsNext || mode == SpacesNext || mode == MessagesNext || mode == FilesNext;
}

}  // namespace

// A null box and a box of another kind both give null through the cast. The pointer returned does
// not own the box, so the caller must keep its shared reference for as long as it uses the
// pointer.
IKelvaraSearchBox* kelvaraSearchBoxOf(const std::shared_ptr<SearchBoxPanel>& box) {
  return dynamic_cast<KelvaraSearchBoxPanel*>(box.get());
}

KelvaraSearchBoxPanel::KelvaraSearchBoxPanel(std::shared_ptr<ZTContext> context, ULONG areaId, std::wstring areaName,
                                             std::wstring promptText, ULONG conversationWindowId,
                                             IUnknown* conversationWindow, int areaType,
                                             std::shared_ptr<ResultFilter> filter, HWND resultArea)
    : SearchBoxPanel(std::move(context), areaId, areaType, std::move(promptText), std::move(filter), false),
      m_searchAreaName(std::move(areaName)),
      m_resultArea(tuviFromHwnd(resultArea)),
      m_conversationWindowId(conversationWindowId),
      m_conversationWindow(conversationWindow) {
  m_showContactsAndRecents = true;
  m_showDirectoryContacts = true;
  // The window in front of the result area is looked up once, here. ShowSearchResultView hides it
  // while results are shown and brings it back afterwards.
  m_resultAreaSibling = m_resultArea ? tuviGetWindow(m_resultArea, TUVI_GW_HWNDPREV) : nullptr;
}

KelvaraSearchBoxPanel::~KelvaraSearchBoxPanel() {
  // The window's end runs OnDestroy, which takes the hub commands away before the box goes.
  if (m_hWnd) tuviDestroyWindow(m_hWnd);
  // The overlay is a page of the result view, so this reference to it is given up before the view
  // itself.
  m_overlay.reset();
  m_conversationService.reset();
  m_resultView.reset();
}

// The runtime and the parent are stored before the window is made because OnCreate uses them, the
// parent to find the sibling it hides later. Gives 0 when a window exists afterwards and -1
// otherwise, also for a null parent.
int KelvaraSearchBoxPanel::Initialize(IPluginRuntime* runtime, HWND parent) {
  PLEXA_LOG_DETAIL(runtime, L"KelvaraSearchBoxPanel::Initialize", L"KelvaraSearch -");
  m_runtime = runtime;
  m_parentWindow = tuviFromHwnd(parent);
  if (m_parentWindow) {
    HINSTANCE module = m_context ? m_context->getModuleInstance() : nullptr;
    CreateByObjectID(m_parentWindow, kBoxObjectId, module, GetWindowFactory());
  }
  return m_hWnd ? 0 : -1;
}

HWND KelvaraSearchBoxPanel::GetHWND() const { return m_hWnd ? tuviGetHWND(m_hWnd) : nullptr; }

bool KelvaraSearchBoxPanel::IsCreated() const { return m_hWnd && tuviIsWindow(m_hWnd); }

// shared_from_this needs the box to be held by a shared pointer already, so this cannot run from
// the constructor.
void KelvaraSearchBoxPanel::DoRegisterForServiceEvents() {
  if (auto service = ApiWrappers::getContactService(m_context)) {
    service->addContactSearchCompletionCallback(
        std::static_pointer_cast<OndraUnified::ContactSearchCompletionCallback>(shared_from_this()));
  }
}

// Must run while a shared owner still exists, because shared_from_this throws once the destructor
// has begun. It hands over the same object as the registration did, so that the service can find
// it.
void KelvaraSearchBoxPanel::DoUnregisterForServiceEvents() {
  if (auto service = ApiWrappers::getContactService(m_context)) {
    service->removeContactSearchCompletionCallback(
        std::static_pointer_cast<OndraUnified::ContactSearchCompletionCallback>(shared_from_this()));
  }
}

BOOL KelvaraSearchBoxPanel::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                                 DWORD mapId) {
  // Messages of other maps are left alone. In the switch, TRUE means the message ends here with
  // `result`, and FALSE lets the default handling go on.
  if (mapId != 0) return FALSE;
  BOOL handled = FALSE;
  switch (msg) {
    case WM_CREATE:
      result = OnCreate();
      return TRUE;
    case WM_SIZE:
      OnSize();
      return FALSE;
    case WM_DESTROY:
      OnDestroy();
      return FALSE;
    case WM_SYSKEYDOWN:
      // Alt+F4 arrives as a system key. It is swallowed in the dock window's search area, since
      // the default handling would turn it into a request to close the window.
      if (wParam == VK_F4 && m_searchAreaName == L"DockWndSearchArea") {
        result = 0;
        return TRUE;
      }
      return FALSE;
    // A child passes on its own message: lParam points to the MSG and wParam to the child's
    // handled flag. Either pointer being null drops the request. When the box takes the key, the
    // flag and the result both say so.
    case TUVIM_CHILDMESSAGE: {
      auto* forwarded = reinterpret_cast<const MSG*>(lParam);
      auto* senderHandled = reinterpret_cast<BOOL*>(wParam);
      if (!forwarded || !senderHandled) return FALSE;
      if (!OnChildMessage(*forwarded, *senderHandled)) return FALSE;
      result = *senderHandled;
      return TRUE;
    }
    case WM_KEYDOWN:
      OnKeyDown(WM_KEYDOWN, wParam, lParam, handled);
      return handled;
    case WM_COMMAND:
      break;
    default:
      return FALSE;
  }
  // The edit's notifications end here; a click goes on to the Cancel test.
  if (RouteEditCommand(wParam, lParam, result, handled) && HIWORD(wParam) != BN_CLICKED) return handled;
  // The low word of wParam is the control's id; the high word, tested above, is the notification
  // code.
  const WORD id = LOWORD(wParam);
  // Cancel (any code), after the click above has reset the box.
  if (id == kCancelButtonId) EndSearch();
  return handled;
}

// Keys pressed in a child go through the same OnKeyDown as the box's own. A click in the focused
// edit opens the results for the text already there, and FALSE is returned so that the edit still
// gets the click.
BOOL KelvaraSearchBoxPanel::OnChildMessage(const MSG& forwarded, BOOL& senderHandled) {
  if (forwarded.message == WM_KEYDOWN) {
    senderHandled = FALSE;
    OnKeyDown(forwarded.message, forwarded.wParam, forwarded.lParam, senderHandled);
    return senderHandled;
  }
  if (forwarded.message == WM_LBUTTONUP && m_edit && m_edit.HasFocus()) {
    NotifySearchTextChanged();
    ShowSearchResultView(true);
  }
  return FALSE;
}

LRESULT KelvaraSearchBoxPanel::OnCreate() {
  PLEXA_LOG_DETAIL(LogRuntime(), L"KelvaraSearchBoxPanel::OnCreate",
                   L"KelvaraSearch - m_searchAreaName: " << m_searchAreaName);
  m_promptFont = createDefaultGXFont();
  m_textFont = createDefaultGXFont();
  m_edit = CTuviWindow(tuviGetDlgItem(m_hWnd, kEditId));
  m_clearButton = CTuviWindow(tuviGetDlgItem(m_hWnd, kClearButtonId));
  m_frame = CTuviWindow(tuviGetDlgItem(m_hWnd, kFrameElement));
  m_container = CTuviWindow(tuviGetDlgItem(m_hWnd, kContainerId));
  if (m_context) {
    m_contactsHeader = m_context->loadWString(kMessageContactsHeader);
    m_directoryHeader = m_context->loadWString(kMessageDirectoryHeader);
    m_addressBookHeader = m_context->loadWString(kMessageAddressBookHeader);
  }
  // An empty prompt is passed as null rather than as an empty string.
  m_edit.SetHint(m_promptText.empty() ? nullptr : m_promptText.c_str());
  m_edit.SendMessage(EM_LIMITTEXT, kMaxSearchLength);
  m_clearButton.ShowWindow(FALSE);
  // Photo listeners may exist before the window does, so they learn its DPI now that it is known.
  m_avatarDpi = GetDPI();
  for (const auto& listener : m_photoListeners) listener->SetAvatarDpi(m_avatarDpi, true);
  if (auto services = m_context ? m_context->getServiceFactory() : nullptr) {
    m_conversationService = services->getInstantMessageConversationService();
  }
  InitializeOverlayWindow();
  // The sibling behind the parent is remembered here, because ShowSearchResultView hides it during
  // a hub search and has to show the same window again.
  m_parentSibling = m_parentWindow ? tuviGetWindow(m_parentWindow, TUVI_GW_HWNDNEXT) : nullptr;
  m_cancelButton = CTuviWindow(tuviGetDlgItem(m_hWnd, kCancelButtonId));
  // The commands live in a manager shared by the whole process, so just the hub area adds them.
  // OnDestroy tests the same condition before it removes them.
  if (IsHubSearchArea()) {
    auto& commands = plexa::CommandManager::instance();
    commands.addCommand(std::make_shared<EndHubSearchBoxCommand>(*this));
    commands.addCommand(std::make_shared<BeginHubSearchBoxCommand>(*this));
  }
  return 0;
}

// Shortens the prompt to the room the edit has. Each pass starts from the full m_promptText, so
// the text grows back when the box gets wider.
void KelvaraSearchBoxPanel::OnSize() {
  if (!m_showPrompt || !m_edit) return;
  QXRectF padding{};
  tuviGetPaddingRect(m_edit, &padding);
  QXRectF margins{};
  m_edit.SendMessage(TUVIM_SETEDITMARGINS, TUVI_EDITMARGINS_GET, reinterpret_cast<LPARAM>(&margins));
  // The room is the padding box less both margins: from 10 to 210 with margins of 4 and 6 gives
  // 200 - 10 = 190.
  const int width = static_cast<int>(padding.right - padding.left - margins.left - margins.right);
  std::wstring shown = plexa::FontUtils::TruncateStringToLength(m_promptText, tuviGetHWND(m_edit), m_promptFont, width);
  m_edit.SetHint(shown.c_str());
}

void KelvaraSearchBoxPanel::OnDestroy() {
  // The flag goes up first, so that EndSearch and ShowSearchResultView no longer touch windows
  // that are going away.
  m_windowDestroyed = true;
  if (IsHubSearchArea()) {
    auto& commands = plexa::CommandManager::instance();
    commands.removeCommandByName("EndHubSearchBox");
    commands.removeCommandByName("SeachHubWindow");
  }
}

// The view is made on the first call; a later call just fetches its space page again. The view
// gets a weak reference to the box, because the box owns the view and a shared one would keep both
// alive for good.
void KelvaraSearchBoxPanel::InitializeOverlayWindow() {
  PLEXA_LOG_DETAIL(LogRuntime(), L"KelvaraSearchBoxPanel::InitializeOverlayWindow", L"KelvaraSearch -");
  if (!m_resultView) {
    m_resultView = std::make_shared<SearchResultView>(weak_from_this(), m_searchAreaName, m_context);
    // Without a result area the view object exists but gets no window here, and the space page
    // still serves as the overlay.
    if (m_resultArea) m_resultView->Create(m_resultArea);
  }
  m_overlay = m_resultView->GetSpacePage();
}

void KelvaraSearchBoxPanel::HideOverlay() {
  PLEXA_LOG_DETAIL(LogRuntime(), L"KelvaraSearchBoxPanel::HideOverlay", L"KelvaraSearch -");
  SearchBoxPanel::HideOverlay();
  ShowSearchResultView(false);
}

// The flag is kept as well as passed on, since OnEnter reads it to decide whether Enter may place
// a call.
void KelvaraSearchBoxPanel::EnableCalls() {
  m_isCallsEnabled = true;
  if (m_resultView) m_resultView->EnableCallButton(true);
}

void KelvaraSearchBoxPanel::DisableCalls() {
  m_isCallsEnabled = false;
  if (m_resultView) m_resultView->EnableCallButton(false);
}

// The base versions are named outright, so an override further down is not called. The box is
// emptied and focused, with no call to close the result view.
void KelvaraSearchBoxPanel::ResetOverlay() {
  if (!IsCreated()) return;
  PLEXA_LOG_DETAIL(LogRuntime(), L"KelvaraSearchBoxPanel::ResetOverlay", L"KelvaraSearch -");
  SearchBoxPanel::ClearSearchBox();
  SearchBoxPanel::SetFocusToBox(true);
}

void KelvaraSearchBoxPanel::NotifySearchTextChanged() {
  RaiseEvent([this](IQuilloSearchAreaEvents& events) { events.onSearchTextChanged(m_areaId, SharedSearchText()); });
}

// One query starts two searches, people and bots, each with the same count.
void KelvaraSearchBoxPanel::PerformContactSearch(const std::string& query, int count) {
  if (auto service = ApiWrappers::getContactService(m_context)) {
    service->searchContacts(OndraUnified::ContactSearchKindEnum::Contacts, query, count);
    service->searchContacts(OndraUnified::ContactSearchKindEnum::Bots, query, count);
  }
}

// ---- modes -------------------------------------------------------------------------------------

void KelvaraSearchBoxPanel::SearchByMode(int mode) {
  // The mode is stored first because SearchOnCurrentMode reads it. The host hears of the text
  // before the requests go out, and `false` asks for the directory search without a delay.
  PLEXA_LOG_DETAIL(LogRuntime(), L"KelvaraSearchBoxPanel::SearchByMode", L"KelvaraSearch - SearchMode: " << mode);
  m_searchMode = mode;
  NotifySearchTextChanged();
  SearchOnCurrentMode(false);
}

// Sends no request; the new mode takes effect with the next search, for example when the text
// changes.
void KelvaraSearchBoxPanel::UpdateSearchMode(int mode) {
  PLEXA_LOG_DETAIL(LogRuntime(), L"KelvaraSearchBoxPanel::UpdateSearchMode", L"KelvaraSearch - SearchMode: " << mode);
  m_searchMode = mode;
}

// Cancel, Escape, Enter, an opened result and the host command can all end up here, so a second
// call must do no harm: once the view is no longer requested it returns at once. Otherwise the
// text is cleared and then the view is hidden, which also sets the mode back to Overview.
void KelvaraSearchBoxPanel::EndSearch() {
  if (!m_viewRequested) return;
  PLEXA_LOG_DETAIL(LogRuntime(), L"KelvaraSearchBoxPanel::EndSearch", L"KelvaraSearch -");
  if (m_windowDestroyed) return;
  ClearSearchBox();
  ShowSearchResultView(false);
}

// A first-page mode moves on to its next-page mode: People 1 becomes 2, which the second test, for
// Bots 3, leaves alone. When the mode is already a next-page one it stays, and a further page is
// asked for. Other modes are not changed and repeat their own request.
void KelvaraSearchBoxPanel::SearchNextContactPage() {
  if (m_searchMode == KelvaraSearchMode::People) m_searchMode = KelvaraSearchMode::PeopleNext;
  if (m_searchMode == KelvaraSearchMode::Bots) m_searchMode = KelvaraSearchMode::BotsNext;
  NotifySearchTextChanged();
  SearchOnCurrentMode(false);
}

void KelvaraSearchBoxPanel::ResetToFirstPage() {
  // Stepping down by one works because of the enum's order: SpacesNext 6 becomes Spaces 5. A
  // first-page mode is left as it is.
  if (isNextPageMode(m_searchMode)) --m_searchMode;
}

// Turns the current mode into service requests. The plain text lives until the function returns,
// and the lambdas below refer to it, so they must not outlive this call. An empty text sends
// nothing.
void KelvaraSearchBoxPanel::SearchOnCurrentMode(bool delaySearchingDirectory) {
  using namespace KelvaraSearchMode;
  PlainText text(m_searchText);
  if (text.get().empty()) return;
  // The typed text stays out of the record: only its length is written.
  PLEXA_LOG_DETAIL(LogRuntime(), L"KelvaraSearchBoxPanel::SearchOnCurrentMode",
                   L"KelvaraSearch - searchString: <" << quilloutils::toWideString(text.get()).size()
                                                      << L" chars>, delaySearchingDirectory: "
                                                      << (delaySearchingDirectory ? 1 : 0));
  // This test leaves FilesNext as the one value that can reach the default case below. A new mode
  // needs both the range and the switch changed.
  if (m_searchMode < Overview || m_searchMode > FilesNext) {
    PLEXA_LOG_ERROR(LogRuntime(), L"KelvaraSearchBoxPanel::SearchOnCurrentMode",
                    L"KelvaraSearch - unknown search mode: " << m_searchMode);
    return;
  }
  // The view is told true for a further page and false for a first one.
  if (m_resultView) m_resultView->SetIsSearching(isNextPageMode(m_searchMode));
  auto contacts = ApiWrappers::getContactService(m_context);
  // The local shared copies keep the services alive during the requests. Either may be null, which
  // the lambdas test, so that part of the search is then skipped.
  auto conversations = m_conversationService;
  auto searchConversations = [&](int kind, int count) {
    if (conversations) conversations->searchConversations(kind, text.get(), count);
  };
  // A further page is asked for by kind and size alone. The text is not sent again, so this makes
  // sense just after a first-page search of the same kind.
  auto searchMoreConversations = [&](int kind) {
    if (conversations) conversations->searchMoreConversations(kind, kPageSize);
  };
  auto searchMoreContacts = [&](int kind) {
    if (contacts) contacts->searchMoreContacts(kind, kPageSize);
  };
  switch (m_searchMode) {
    // The overview combines the contact search with a separate request for spaces, whose count is
    // kOverviewSpaces instead of a full page.
    case Overview:
      StartSearch(kPageSize, delaySearchingDirectory);
      searchConversations(OndraUnified::ConversationSearchKindEnum::Spaces, kOverviewSpaces);
      break;
    // Both modes start the same search, and StartSearch is not told which one it is. They differ
    // in their next page, where PeopleNext and BotsNext name a kind.
    case People:
    case Bots:
      StartSearch(kPageSize, delaySearchingDirectory);
      break;
    case PeopleNext:
      searchMoreContacts(OndraUnified::ContactSearchKindEnum::Contacts);
      break;
    case BotsNext:
      searchMoreContacts(OndraUnified::ContactSearchKindEnum::Bots);
      break;
    case Spaces:
      searchConversations(OndraUnified::ConversationSearchKindEnum::Spaces, kPageSize);
      break;
    case SpacesNext:
      searchMoreConversations(OndraUnified::ConversationSearchKindEnum::Spaces);
      break;
    case Messages:
      searchConversations(OndraUnified::ConversationSearchKindEnum::Messages, kPageSize);
      break;
    case MessagesNext:
      searchMoreConversations(OndraUnified::ConversationSearchKindEnum::Messages);
      break;
    case Files:
      searchConversations(OndraUnified::ConversationSearchKindEnum::Files, kPageSize);
      break;
    default:
      searchMoreConversations(OndraUnified::ConversationSearchKindEnum::Files);
      break;
  }
}

// ---- text, keys, Escape --------------------------------------------------------------------

LRESULT KelvaraSearchBoxPanel::OnTextChanged(WORD, WORD, HWND, BOOL&) {
  // The order matters: UpdateSearchText refreshes m_searchText, and the plain copy below is made
  // from it.
  ContactCards::hideShownHoverCard();
  UpdateSearchText();
  m_clearButton.ShowWindow(FALSE);
  std::wstring text = ReadEditText();
  PlainText plain(m_searchText);
  // The host is not told here when the box becomes empty.
  if (!plain.get().empty()) NotifySearchTextChanged();
  // Text put in for editing a number before a call starts no search. The edit's text is wiped on
  // this way out as well as on the normal one.
  if (CallWithEditKeepsText(text, L"KelvaraSearchBoxPanel::OnTextChanged",
                            L"KelvaraSearch - Call with edit mode - not showing overlay window")) {
    quilloutils::secureEraseString(text);
    return 0;
  }
  // Old rows go before the new text is set, so results of the earlier text are not shown against
  // it. The text is handed over in lowercase.
  if (m_resultView) {
    m_resultView->ClearResults();
    std::wstring lower = quilloutils::toLowercase(quilloutils::toWideString(plain.get()));
    m_resultView->SetSearchText(lower);
    quilloutils::secureEraseString(lower);
  }
  // An emptied box loses its results above, but the view stays open and no request is sent.
  if (!plain.get().empty()) {
    ShowSearchResultView(true);
    // A next-page mode belongs to the text before this change, so typing goes back to the first
    // page: MessagesNext 8 becomes Messages 7. The directory search is delayed while the user
    // types.
    ResetToFirstPage();
    SearchOnCurrentMode(true);
  }
  quilloutils::secureEraseString(text);
  return 0;
}

void KelvaraSearchBoxPanel::PopulateSearchBox(std::shared_ptr<QuilloSelectionContextStruct> selection) {
  PopulateForCallWithEdit(selection);
}

// The caller's flag starts as FALSE, so keys not listed here go on to the edit. Escape is claimed
// at once, while for the moving keys the result view decides.
LRESULT KelvaraSearchBoxPanel::OnKeyDown(UINT message, WPARAM key, LPARAM flags, BOOL& handled) {
  handled = FALSE;
  m_itemActivated = false;
  switch (key) {
    case VK_RETURN:
      OnEnter(flags, handled);
      break;
    case VK_ESCAPE:
      handled = TRUE;
      OnEscape();
      break;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
    case VK_APPS:
      if (m_resultView) m_resultView->HandleKeyDown(message, key, flags, handled);
      break;
    default:
      break;
  }
  return 0;
}

void KelvaraSearchBoxPanel::OnEnter(LPARAM flags, BOOL& handled) {
  PLEXA_LOG_DETAIL(LogRuntime(), L"KelvaraSearchBoxPanel::OnKeyDown", L"KelvaraSearch - VK_RETURN");
  // With a Korean layout Enter is left alone: no call, no activation, and the search stays open.
  if (isKoreanKeyboardLayout()) return;
  // A call needs a host to tell and calls switched on. If either is missing, or the text is
  // neither a phone number nor a SIP address, Enter goes to the result view.
  if (m_searchAreaEvents && m_isCallsEnabled) {
    PLEXA_LOG_DETAIL(
        LogRuntime(), L"KelvaraSearchBoxPanel::OnKeyDown",
        L"KelvaraSearch - Place a call by entering. m_stringFromCallWithEdit: " << (m_stringFromCallWithEdit ? 1 : 0));
    PlainText text(m_searchText);
    if (quilloutils::isValidPhoneNumber(text.get()) || quilloutils::isValidSipUri(text.get())) {
      auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
      auto entry = std::make_unique<QuilloSelectionContextEntry>();
      entry->SetSecureAttribute(L"PhoneNumber", m_searchText);
      selection->AddEntry(std::move(entry));
      // The selection got the number before this point, because EndSearch clears the box. The
      // search is closed before the host acts on the call.
      EndSearch();
      m_searchAreaEvents->onSearchItemActivated(m_areaId, selection);
      return;
    }
  }
  // The result view handles Enter first, while its rows and selection still exist; EndSearch then
  // clears the text and hides the view.
  if (m_resultView) m_resultView->HandleKeyDown(WM_KEYDOWN, VK_RETURN, flags, handled);
  EndSearch();
}

// The host hears of Escape before the search is closed, and of the box's state after the focus is
// back in the edit.
void KelvaraSearchBoxPanel::OnEscape() {
  PLEXA_LOG_DETAIL(LogRuntime(), L"KelvaraSearchBoxPanel::OnEscape", L"KelvaraSearch -");
  RaiseEvent([this](IQuilloSearchAreaEvents& events) { events.onSearchBoxEscape(m_areaId); });
  EndSearch();
  SetFocusToBox(true);
  RaiseEvent([this](IQuilloSearchAreaEvents& events) { events.onSearchBoxStateChanged(m_areaId, TRUE); });
}

void KelvaraSearchBoxPanel::ActivateSelection(std::shared_ptr<QuilloSelectionContextStruct> selection) {
  RaiseEvent([&](IQuilloSearchAreaEvents& events) { events.onSearchItemActivated(m_areaId, selection); });
  // One case keeps the search open: in the scope "SearchChatRooms", a single entry whose address
  // is null or empty. The host has been told of the activation by then; a selection with an
  // address, or with two entries, closes the search.
  if (selection && selection->GetEntryCount() == 1 && !m_scopeText.empty()) {
    BSTR address = selection->entries.front()->address;
    if ((!address || SysStringLen(address) == 0) && m_scopeText == L"SearchChatRooms") return;
  }
  EndSearch();
  SetFocusToBox(true);
}

// ---- opening and closing -------------------------------------------------------------------

void KelvaraSearchBoxPanel::ShowSearchResultView(bool show) {
  // The wish is stored before the early returns, because EndSearch goes by it and not by what is
  // on screen.
  m_viewRequested = show;
  if (m_windowDestroyed) return;
  // A view already in the wanted state changes nothing, so a repeated show while typing does not
  // touch the windows, and a repeated hide leaves the mode as it is.
  if (m_resultView && m_resultView->IsShown() == show) return;
  PLEXA_LOG_DETAIL(LogRuntime(), L"KelvaraSearchBoxPanel::ShowSearchResultView",
                   L"KelvaraSearch - show: " << (show ? 1 : 0));
  auto showWindow = [](HTUVIWND window, bool shown) {
    if (window) ::ShowWindow(tuviToHwnd(window), shown ? SW_SHOW : SW_HIDE);
  };
  // The results take the place of other windows, so both siblings are hidden and the area is shown
  // before the view in it. Closing brings the same windows back.
  if (show) {
    showWindow(m_parentSibling, false);
    m_cancelButton.ShowWindow(TRUE);
    showWindow(m_resultAreaSibling, false);
    showWindow(m_resultArea, true);
    if (m_resultView) m_resultView->Show(true);
  } else {
    m_cancelButton.ShowWindow(FALSE);
    showWindow(m_parentSibling, true);
    if (m_resultView) m_resultView->Show(false);
    showWindow(m_resultArea, false);
    showWindow(m_resultAreaSibling, true);
    // The next hub search starts with the overview, whichever tab or "More" view was open last.
    m_searchMode = KelvaraSearchMode::Overview;
  }
}

// Does nothing unless the control kHubOwnerControlId in the owner window exists and is visible.
// The focus goes to the box first, then the host gets the current text, and the view opens even if
// that text is empty.
void KelvaraSearchBoxPanel::BeginHubSearch() {
  if (!m_hWnd) return;
  HTUVIWND owner = tuviGetWindow(m_hWnd, TUVI_GW_OWNER);
  HWND control = owner ? ::GetDlgItem(tuviToHwnd(owner), kHubOwnerControlId) : nullptr;
  if (!control || !::IsWindowVisible(control)) return;
  SetFocusToBox(true);
  NotifySearchTextChanged();
  ShowSearchResultView(true);
}

// The rectangle is read and then converted to screen values in place. Without a window it is left
// untouched, so the caller should set it beforehand.
void KelvaraSearchBoxPanel::GetScreenRect(RECT* rect) const {
  if (!rect || !m_hWnd) return;
  GetWindowRect(rect);
  ClientToScreen(rect);
}

void KelvaraSearchBoxPanel::GetParentWindow(HTUVIWND* parent) const {
  if (!parent) return;
  *parent = m_hWnd ? tuviGetParent(m_hWnd) : nullptr;
}

// The edges become a position and a size: left 10 and right 210 give a width of 200. The flags
// keep the window's place in the Z order and do not activate it.
void KelvaraSearchBoxPanel::SetBoxRect(const RECT& rect) {
  SetWindowPos(nullptr, static_cast<float>(rect.left), static_cast<float>(rect.top),
               static_cast<float>(rect.right - rect.left), static_cast<float>(rect.bottom - rect.top),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// `value` is written just on success. When the window lacks the interface or its call fails, the
// answer is false and the caller's value stays as it was.
bool KelvaraSearchBoxPanel::GetConversationWindowValue(std::int64_t& value) const {
  auto window = win32::comCast<IQuilloConversationWindow>(m_conversationWindow);
  LONGLONG answer = 0;
  if (!window || FAILED(window->getWindowValue(m_conversationWindowId, &answer))) return false;
  value = answer;
  return true;
}
