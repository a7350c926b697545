// The hub's Spaces page: its window, sections and view modes, the room-search callback and keys.
#include "search/searchspaceview.h"

#include <algorithm>

#include "contactlist/contacttree.h"
#include "core/servicefactorywrapper.h"
#include "plexa/log.h"
#include "search/ikelvarasearchbox.h"
#include "search/searchboxpanel.h"
#include "search/searchoverlaypanel.h"
#include "search/spacelistbox.h"
#include "tuvi/app.h"
#include "tuvi/messages.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace {

constexpr UINT kMenuClosedMessage = 0x844D;
constexpr UINT kSectionPositionFlags = 0x3E;

}  // namespace

SearchSpaceView::SearchSpaceView(std::weak_ptr<SearchBoxPanel> box, std::wstring areaName,
                                 std::shared_ptr<ZTContext> context)
    : m_box(std::move(box)), m_areaName(std::move(areaName)), m_context(std::move(context)) {}

// The window goes first, while the list and both panels still exist, because its WM_DESTROY runs
// OnDestroy, which still uses the panels. Resetting them before the window would leave that
// handler nothing to stop.
SearchSpaceView::~SearchSpaceView() {
  if (m_hWnd) tuviDestroyWindow(m_hWnd);
  m_storedPeople.clear();
  m_storedBots.clear();
  m_spacesList.reset();
  m_peoplePanel.reset();
  m_botsPanel.reset();
}

// Null when the context, its service factory or the service itself is absent, so each caller tests
// the result before use.
std::shared_ptr<OndraUnified::InstantMessageConversationService> SearchSpaceView::conversations() const {
  auto services = m_context ? m_context->getServiceFactory() : nullptr;
  return services ? services->getInstantMessageConversationService() : nullptr;
}

// Handles only message map 0. Returning FALSE for WM_DESTROY and WM_SIZE leaves the message to
// further processing even though the page has already acted on it or set a result.
BOOL SearchSpaceView::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM, LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  switch (msg) {
    case WM_CREATE:
      result = OnCreate();
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      return FALSE;
    case WM_SIZE:
      result = 0;
      return FALSE;
    case WM_COMMAND:
      // Other notifications from the same controls also arrive as WM_COMMAND; only clicks count
      // here.
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      switch (LOWORD(wParam)) {
        case kPeopleMoreId:
          OnPeopleViewMoreClick();
          break;
        case kSpacesMoreId:
          OnSpacesViewMoreClick();
          break;
        case kBotsMoreId:
          OnBotsViewMoreClick();
          break;
        // The three back buttons can share one handler because m_viewMode already tells which
        // section is expanded.
        case kPeopleBackId:
        case kSpacesBackId:
        case kBotsBackId:
          OnBackClick();
          break;
        default:
          return FALSE;
      }
      result = 0;
      return TRUE;
    default:
      return FALSE;
  }
}

// The page must already be owned by a shared_ptr when this is called: creating the window runs
// OnCreate, which calls shared_from_this. A null parent or an existing window makes the call do
// nothing.
void SearchSpaceView::create(HTUVIWND parent) {
  if (!parent || m_hWnd) return;
  HINSTANCE module = m_context ? m_context->getModuleInstance() : nullptr;
  CreateByObjectID(parent, kPageObjectId, module, GetWindowFactory());
}

// Builds the children in dependency order: the spaces list, the two contact panels, then the
// service callback, so that room results find a list to fill. The closing updateLayout sizes the
// sections from the current heights.
LRESULT SearchSpaceView::OnCreate() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::OnCreate", L"KelvaraSearch -");
  m_spacesList = std::make_shared<SpaceListBox>(m_box, m_context);
  if (HTUVIWND list = tuviGetDlgItem(m_hWnd, kSpacesListId)) m_spacesList->SubclassWindow(list);
  // People and bots use the same kind of panel, each with its own ContactTree, so rows, selection
  // and contact watching stay separate between the two sections.
  auto makePanel = [this](int hostId) {
    auto panel =
        std::make_shared<SearchOverlayPanel>(std::make_shared<ContactTree>(m_context), m_box, m_areaName, m_context);
    panel->Initialize(tuviGetHWND(tuviGetDlgItem(m_hWnd, hostId)));
    panel->SetOverlayWindow(std::shared_ptr<ISearchOverlayWindow>(shared_from_this()));
    return panel;
  };
  m_peoplePanel = makePanel(kPeopleListId);
  m_botsPanel = makePanel(kBotsListId);
  registerCallback();
  updateLayout();
  return 0;
}

// Runs for every way the window can end, including from the destructor, so it takes the page off
// the service and stops the contact watching of both panels.
void SearchSpaceView::OnDestroy() {
  m_windowDestroyed = true;
  unregisterCallback();
  if (m_peoplePanel) m_peoplePanel->stopWatchAllContacts();
  if (m_botsPanel) m_botsPanel->stopWatchAllContacts();
}

// ---- the page contract -----------------------------------------------------------------------

void SearchSpaceView::show() {
  ShowWindow(TRUE);
  enterNormalMode();
}

// Empties the page, stored people and bots included, but leaves the room-search callback
// registered; cleanup() is the call that also removes it.
void SearchSpaceView::hide() {
  ShowWindow(FALSE);
  clearResutls();
  // clearResutls stops the watching only while the box is alive, so these two calls cover the case
  // where the box has already gone.
  if (m_peoplePanel) m_peoplePanel->stopWatchAllContacts();
  if (m_botsPanel) m_botsPanel->stopWatchAllContacts();
  if (m_hWnd) SendMessage(kMenuClosedMessage, 0, 0);
}

// The flag keeps the page from being added twice. When no service is available it stays false, so
// a later call can try again.
void SearchSpaceView::registerCallback() {
  if (m_callbackRegistered) return;
  auto service = conversations();
  if (!service) return;
  service->addRoomSearchResultsCallback(std::shared_ptr<OndraUnified::RoomSearchResultsCallback>(shared_from_this()));
  m_callbackRegistered = true;
}

void SearchSpaceView::unregisterCallback() {
  if (!m_callbackRegistered) return;
  auto service = conversations();
  if (!service) return;
  // While the page ends (its window destroyed by its destructor) no shared reference exists; the
  // service holds its callbacks weakly and skips a page that is gone.
  if (auto self = weak_from_this().lock()) {
    service->removeRoomSearchResultsCallback(std::shared_ptr<OndraUnified::RoomSearchResultsCallback>(self));
  }
  m_callbackRegistered = false;
}

// Leaves the service before emptying the page, so that room results do not refill a list that has
// just been cleared.
void SearchSpaceView::cleanup() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::cleanup", L"KelvaraSearch -");
  unregisterCallback();
  clearResutls();
}

void SearchSpaceView::setSearchText(const std::wstring& text) {
  // The list takes the keyword even when the box is gone; the two panels are updated only while
  // the box still exists.
  if (m_spacesList) m_spacesList->SetKeyword(text);
  if (m_box.expired()) return;
  if (m_peoplePanel) m_peoplePanel->SetSearchText(text);
  if (m_botsPanel) m_botsPanel->SetSearchText(text);
}

// The flag applies to people and bots alike. Each searching view may set its section to the
// placeholder height, so the layout is recomputed once, after all three.
void SearchSpaceView::setIsSearching(bool nextPage) {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::setIsSearching", L"KelvaraSearch -");
  m_peopleContinuing = nextPage;
  m_botsContinuing = nextPage;
  showPeopleSearchingView();
  showSpaceSearchingView();
  showBotSearchingView();
  updateLayout();
}

// Hands the batch to the list and then asks the list, not the batch, how many rows there are. A
// null batch is logged as size 0, and the no-results text appears only if the list itself ends up
// empty.
void SearchSpaceView::OnRoomSearchResultsReturned(
    const OndraUnified::SharedList<OndraUnified::RoomSearchResult>& results, bool isSearchFinished,
    bool hasMoreResults) {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::OnRoomSearchResultsReturned",
                   L"KelvaraSearch - results.size(): " << (results ? results->size() : 0) << L", isSearchFinished: "
                                                       << (isSearchFinished ? 1 : 0) << L", hasMoreResults: "
                                                       << (hasMoreResults ? 1 : 0));
  if (!m_spacesList) return;
  m_spacesList->SetResults(results, isSearchFinished, hasMoreResults);
  if (m_spacesList->RowCount() > 0) {
    showSpaceResultsView();
  } else {
    showSpaceNoResultsView();
  }
  // Has an effect only in normal mode; while a section is expanded, its list keeps the size
  // enterViewMoreMode gave it.
  updateLayout();
}

// ---- section views ---------------------------------------------------------------------------

void SearchSpaceView::showControl(int controlId, bool shown) {
  if (!m_hWnd) return;
  if (HTUVIWND control = tuviGetDlgItem(m_hWnd, controlId))
    ::ShowWindow(tuviToHwnd(control), shown ? SW_SHOW : SW_HIDE);
}

// Touches only the ids it is given, and hides before it shows, so an id in both lists would end up
// visible. Controls named in neither list keep their state.
void SearchSpaceView::showOnly(std::initializer_list<int> shown, std::initializer_list<int> hidden) {
  for (int id : hidden) showControl(id, false);
  for (int id : shown) showControl(id, true);
}

void SearchSpaceView::showPeopleSearchingView() {
  // In an expanded section that already has rows, the searching text would replace the list the
  // user is reading, for example while a further page loads. In normal mode the text is shown
  // regardless of rows.
  if (m_viewMode != Normal && m_peopleRows > 0) return;
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::showPeopleSearchingView", L"KelvaraSearch -");
  showOnly({kPeopleSearchingId}, {kPeopleNoResultId, kPeopleListId, kPeopleMoreId});
  m_peopleListHeight = kStateHeight;
}

void SearchSpaceView::showPeopleNoResultsView() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::showPeopleNoResultsView", L"KelvaraSearch -");
  showOnly({kPeopleNoResultId}, {kPeopleSearchingId, kPeopleListId, kPeopleMoreId});
  m_peopleListHeight = kStateHeight;
}

// Unlike the spaces counterpart this sets no height: the people height comes from
// updatePeopleHeight, so a caller needs that as well as a layout pass for the section to fit its
// rows.
void SearchSpaceView::showPeopleResultsView() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::showPeopleResultsView", L"KelvaraSearch -");
  showOnly({kPeopleListId}, {kPeopleSearchingId, kPeopleNoResultId});
  // The "more" button makes sense only in the overview of three sections, so it is hidden while a
  // section is expanded.
  showControl(kPeopleMoreId, m_viewMode == Normal);
}

void SearchSpaceView::showSpaceSearchingView() {
  // Same rule as for people, but the row count is read from the list itself, since the page keeps
  // no counter for spaces.
  if (m_viewMode != Normal && m_spacesList && m_spacesList->RowCount() > 0) return;
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::showSpaceSearchingView", L"KelvaraSearch -");
  showOnly({kSpacesSearchingId}, {kSpacesNoResultId, kSpacesListId, kSpacesMoreId});
  m_spacesListHeight = kStateHeight;
}

void SearchSpaceView::showSpaceNoResultsView() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::showSpaceNoResultsView", L"KelvaraSearch -");
  showOnly({kSpacesNoResultId}, {kSpacesSearchingId, kSpacesListId, kSpacesMoreId});
  m_spacesListHeight = kStateHeight;
}

void SearchSpaceView::showSpaceResultsView() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::showSpaceResultsView", L"KelvaraSearch -");
  showOnly({kSpacesListId}, {kSpacesSearchingId, kSpacesNoResultId});
  showControl(kSpacesMoreId, m_viewMode == Normal);
  const int rows = m_spacesList ? m_spacesList->RowCount() : 0;
  // The section grows with its rows up to kNormalModeRows and then stops: 2 rows take two row
  // heights if the limit allows, and any count above the limit takes exactly the limit. The cap
  // matters only in normal mode, because updateLayout ignores this height otherwise.
  m_spacesListHeight = static_cast<int>(SpaceListBox::kRowHeight) * std::min(rows, kNormalModeRows);
}

void SearchSpaceView::showBotSearchingView() {
  // As for people: rows already listed in an expanded view stay visible during the search.
  if (m_viewMode != Normal && m_botsRows > 0) return;
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::showBotSearchingView", L"KelvaraSearch -");
  showOnly({kBotsSearchingId}, {kBotsNoResultId, kBotsListId, kBotsMoreId});
  m_botsListHeight = kStateHeight;
}

void SearchSpaceView::showBotNoResultsView() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::showBotNoResultsView", L"KelvaraSearch -");
  showOnly({kBotsNoResultId}, {kBotsSearchingId, kBotsListId, kBotsMoreId});
  m_botsListHeight = kStateHeight;
}

// The height is left to updateBotsHeight, as for people.
void SearchSpaceView::showBotResultsView() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::showBotResultsView", L"KelvaraSearch -");
  showOnly({kBotsListId}, {kBotsSearchingId, kBotsNoResultId});
  showControl(kBotsMoreId, m_viewMode == Normal);
}

// ---- clearing and heights --------------------------------------------------------------------

void SearchSpaceView::clearResutls() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::clearResutls", L"KelvaraSearch -");
  if (m_spacesList) m_spacesList->Clear();
  showSpaceNoResultsView();
  m_peopleContinuing = false;
  clearPeopleResults(true);
  showPeopleNoResultsView();
  m_botsContinuing = false;
  clearBotsResults(true);
  showBotNoResultsView();
  updateLayout();
}

// With `records` false only the displayed rows, the counters and the watching go, and
// m_storedPeople stays; with true the stored people are dropped too. The counters are reset even
// if the box is gone, since the height and the searching view depend on them.
void SearchSpaceView::clearPeopleResults(bool records) {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::clearPeopleResults", L"KelvaraSearch -");
  m_peopleRows = 0;
  m_peopleHeaders = 0;
  if (!m_box.expired() && m_peoplePanel) {
    m_peoplePanel->ResetContent();
    m_peoplePanel->stopWatchAllContacts();
  }
  if (records) m_storedPeople.clear();
}

// The bots counterpart of clearPeopleResults, with the same meaning of `records`.
void SearchSpaceView::clearBotsResults(bool records) {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::clearBotsResults", L"KelvaraSearch -");
  m_botsRows = 0;
  m_botsHeaders = 0;
  if (!m_box.expired() && m_botsPanel) {
    m_botsPanel->ResetContent();
    m_botsPanel->stopWatchAllContacts();
  }
  if (records) m_storedBots.clear();
}

// Used when switching between overview and expanded view: the rows go, but the stored people
// remain.
void SearchSpaceView::clearPeopleUiResults() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::clearPeopleUiResults", L"KelvaraSearch -");
  clearPeopleResults(false);
  showPeopleNoResultsView();
}

void SearchSpaceView::clearBotsUiResults() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::clearBotsUiResults", L"KelvaraSearch -");
  clearBotsResults(false);
  showBotNoResultsView();
}

// No records are kept for spaces on this page, so after this the list can be filled again only by
// a new room search.
void SearchSpaceView::clearSpaceUiResults() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::clearSpaceUiResults", L"KelvaraSearch -");
  if (m_spacesList) m_spacesList->Clear();
  showSpaceNoResultsView();
}

// Height from counts: with 3 rows and 1 header the list is 3 * 32 + 24 = 120 high, or 3 * 48 + 24
// = 168 in the large row layout. Both counts zero give height 0.
void SearchSpaceView::updatePeopleHeight() {
  const int row = m_peoplePanel && m_peoplePanel->IsLargeRowLayout() ? 48 : 32;
  m_peopleListHeight = m_peopleRows * row + m_peopleHeaders * 24;
}

void SearchSpaceView::updateBotsHeight() {
  const int row = m_botsPanel && m_botsPanel->IsLargeRowLayout() ? 48 : 32;
  m_botsListHeight = m_botsRows * row + m_botsHeaders * 24;
}

// Turns the three list heights into window sizes: each section is its list plus kSectionHeader,
// and the inner area is the sum of the sections. With list heights of 120, 64 and 80 the inner
// area is 264 plus three headers. Any change to a list height shows only after this call.
void SearchSpaceView::updateLayout() {
  // An expanded section fills the page by its own sizing in enterViewMoreMode, which these section
  // heights would overwrite.
  if (m_viewMode != Normal || !m_hWnd) return;
  QXRectF client{};
  tuviGetClientRect(tuviGetDlgItem(m_hWnd, kScrollBoxId), &client);
  // Passing through int drops any fraction of the width, so 300.6 becomes 300.
  const float width = static_cast<float>(static_cast<int>(client.right - client.left));
  const int people = m_peopleListHeight + kSectionHeader;
  const int spaces = m_spacesListHeight + kSectionHeader;
  const int bots = m_botsListHeight + kSectionHeader;
  auto resize = [&](int id, int height) {
    tuviSetWindowPos(tuviGetDlgItem(m_hWnd, id), nullptr, 0, 0, width, static_cast<float>(height),
                     kSectionPositionFlags);
  };
  resize(kInnerId, people + spaces + bots);
  resize(kPeopleSectionId, people);
  resize(kSpacesSectionId, spaces);
  resize(kBotsSectionId, bots);
  // Each list takes its section's height below the header.
  resize(kPeopleListId, m_peopleListHeight);
  resize(kSpacesListId, m_spacesListHeight);
  resize(kBotsListId, m_botsListHeight);
}

// ---- view modes ------------------------------------------------------------------------------

int SearchSpaceView::currentSearchMode() const {
  switch (m_viewMode) {
    case PeopleMore:
      return KelvaraSearchMode::People;
    case SpacesMore:
      return KelvaraSearchMode::Spaces;
    case BotsMore:
      return KelvaraSearchMode::Bots;
    // Normal mode falls here and reports the overview.
    default:
      return KelvaraSearchMode::Overview;
  }
}

void SearchSpaceView::updateBoxSearchMode() {
  // The locked pointer stays in scope so that the box cannot be destroyed while `hub` is in use.
  // The same holds in searchMoreSpaces.
  auto box = m_box.lock();
  if (IKelvaraSearchBox* hub = kelvaraSearchBoxOf(box)) hub->UpdateSearchMode(currentSearchMode());
}

void SearchSpaceView::searchMoreSpaces() {
  auto box = m_box.lock();
  if (IKelvaraSearchBox* hub = kelvaraSearchBoxOf(box)) hub->SearchByMode(KelvaraSearchMode::Spaces);
}

void SearchSpaceView::focusSearchBox() {
  if (auto box = m_box.lock()) box->SetFocusToBox(true);
}

void SearchSpaceView::setLayout(int controlId, DWORD layout) {
  if (m_hWnd) tuviSetLayOut(tuviGetDlgItem(m_hWnd, controlId), layout);
}

void SearchSpaceView::OnPeopleViewMoreClick() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::OnPeopleViewMoreClick", L"KelvaraSearch -");
  // The mode changes first because the steps below read it: updateBoxSearchMode reports it to the
  // box, and enterViewMoreMode chooses the section to expand from it.
  m_viewMode = PeopleMore;
  clearPeopleUiResults();
  updateBoxSearchMode();
  reloadPeopleResults();
  enterViewMoreMode();
}

void SearchSpaceView::OnSpacesViewMoreClick() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::OnSpacesViewMoreClick", L"KelvaraSearch -");
  m_viewMode = SpacesMore;
  clearSpaceUiResults();
  updateBoxSearchMode();
  // People are reloaded by the page itself, whereas spaces need a fresh search through the box;
  // its rows arrive later in OnRoomSearchResultsReturned.
  searchMoreSpaces();
  enterViewMoreMode();
}

void SearchSpaceView::OnBotsViewMoreClick() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::OnBotsViewMoreClick", L"KelvaraSearch -");
  m_viewMode = BotsMore;
  clearBotsUiResults();
  updateBoxSearchMode();
  reloadBotsResults();
  enterViewMoreMode();
}

// Expands the section named by m_viewMode, which must be set beforehand. The inner area shrinks to
// the visible client area, the other two sections are hidden, and the remaining one fills the
// space with its back button shown.
void SearchSpaceView::enterViewMoreMode() {
  if (!m_hWnd) return;
  QXRectF client{};
  tuviGetClientRect(tuviGetDlgItem(m_hWnd, kScrollBoxId), &client);
  setLayout(kInnerId, TUVI_LAYOUT_CLIENTSIZE);
  tuviSetWindowPos(tuviGetDlgItem(m_hWnd, kInnerId), nullptr, 0, 0, client.right - client.left,
                   client.bottom - client.top, kSectionPositionFlags);
  // All three selections are dropped, not just the visible one: scrollSelectionIntoView takes the
  // first selection it finds in people, spaces, bots order, so one left in a hidden section could
  // steer the scrolling.
  if (m_peoplePanel) m_peoplePanel->ClearSelection();
  if (m_spacesList) m_spacesList->ClearSelection();
  if (m_botsPanel) m_botsPanel->ClearSelection();
  // The one list shown takes the page below its header.
  const float listHeight = std::max(0.0f, client.bottom - client.top - static_cast<float>(kSectionHeader));
  for (int list : {kPeopleListId, kSpacesListId, kBotsListId}) {
    tuviSetWindowPos(tuviGetDlgItem(m_hWnd, list), nullptr, 0, 0, client.right - client.left, listHeight,
                     kSectionPositionFlags);
  }
  switch (m_viewMode) {
    case PeopleMore:
      showOnly({kPeopleBackId}, {kSpacesSectionId, kBotsSectionId});
      setLayout(kPeopleSectionId, TUVI_LAYOUT_FILL);
      if (m_peoplePanel) m_peoplePanel->SetViewMoreMode(true);
      break;
    case SpacesMore:
      if (m_spacesList) m_spacesList->SetViewMoreMode(true);
      showOnly({kSpacesBackId}, {kPeopleSectionId, kBotsSectionId});
      setLayout(kSpacesSectionId, TUVI_LAYOUT_FILL);
      break;
    case BotsMore:
      showOnly({kBotsBackId}, {kPeopleSectionId, kSpacesSectionId});
      setLayout(kBotsSectionId, TUVI_LAYOUT_FILL);
      if (m_botsPanel) m_botsPanel->SetViewMoreMode(true);
      break;
    default:
      break;
  }
  if (m_viewMode != Normal) focusSearchBox();
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::enterViewMoreMode",
                   L"KelvaraSearch - m_viewMode: " << m_viewMode);
}

// Collapses the expanded section. Its rows are cleared while it is still expanded, then normal
// mode is restored, and only then is the content requested again, so the new rows are shown under
// normal-mode rules.
void SearchSpaceView::OnBackClick() {
  switch (m_viewMode) {
    case PeopleMore:
      clearPeopleUiResults();
      enterNormalMode();
      reloadPeopleResults();
      break;
    case SpacesMore:
      clearSpaceUiResults();
      enterNormalMode();
      searchMoreSpaces();
      // People and bots kept their row counts while spaces were expanded, so their heights are
      // worked out from those counts without a reload.
      updatePeopleHeight();
      showPeopleResultsView();
      updateBotsHeight();
      showBotResultsView();
      break;
    case BotsMore:
      clearBotsUiResults();
      enterNormalMode();
      reloadBotsResults();
      break;
    default:
      break;
  }
  // Must follow enterNormalMode: by now m_viewMode is Normal, so the box is told Overview. The
  // layout pass after it picks up the heights set since enterNormalMode made its own.
  updateBoxSearchMode();
  updateLayout();
}

// Undoes what enterViewMoreMode did for the expanded section: section layout, view-more flag, back
// button and the hidden neighbours. When already in normal mode it only restores the stacked
// layout, resizes and moves the focus to the search box.
void SearchSpaceView::enterNormalMode() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::enterNormalMode",
                   L"KelvaraSearch - enter normal mode from m_viewMode: " << m_viewMode);
  switch (m_viewMode) {
    case PeopleMore:
      setLayout(kPeopleSectionId, TUVI_LAYOUT_SECTION);
      if (m_peoplePanel) m_peoplePanel->SetViewMoreMode(false);
      showOnly({kPeopleTitleId, kPeopleMoreId, kSpacesSectionId, kBotsSectionId}, {kPeopleBackId});
      break;
    case SpacesMore:
      if (m_spacesList) m_spacesList->SetViewMoreMode(false);
      setLayout(kSpacesSectionId, TUVI_LAYOUT_SECTION);
      showOnly({kSpacesTitleId, kSpacesMoreId, kPeopleSectionId, kBotsSectionId}, {kSpacesBackId});
      break;
    case BotsMore:
      setLayout(kBotsSectionId, TUVI_LAYOUT_SECTION);
      if (m_botsPanel) m_botsPanel->SetViewMoreMode(false);
      showOnly({kBotsTitleId, kBotsMoreId, kPeopleSectionId, kSpacesSectionId}, {kBotsBackId});
      break;
    default:
      break;
  }
  setLayout(kInnerId, TUVI_LAYOUT_STACKED);
  // Has to come before updateLayout, which returns at once in any other mode and would leave the
  // sections at their expanded sizes.
  m_viewMode = Normal;
  updateLayout();
  focusSearchBox();
}

// ---- keys ------------------------------------------------------------------------------------

void SearchSpaceView::handleKeyDown(UINT message, WPARAM key, LPARAM flags, BOOL& handled) {
  const bool peopleShown = m_peoplePanel && m_peoplePanel->IsPanelWindowVisible();
  const bool spacesShown = m_spacesList && m_spacesList->IsWindowVisible();
  const bool botsShown = m_botsPanel && m_botsPanel->IsPanelWindowVisible();
  switch (key) {
    case VK_RETURN:
      if (peopleShown && m_peoplePanel->GetSelectedTreeItem()) {
        m_peoplePanel->OnListKeyDown(message, VK_RETURN, flags, handled);
      } else if (spacesShown && m_spacesList->GetCurSel() >= 0) {
        handled = FALSE;
        m_spacesList->OpenSelectedSpace();
      } else if (botsShown && m_botsPanel->GetSelectedTreeItem()) {
        m_botsPanel->OnListKeyDown(message, VK_RETURN, flags, handled);
      }
      break;
    case VK_DOWN:
      selectNextRow();
      break;
    case VK_UP:
      selectPreviousRow();
      break;
    default:
      break;
  }
}

// In normal mode the three lists act as one column: Down at the end of a list enters the next one
// that has rows, and with nothing selected it starts at the first non-empty list. With 2 people,
// no spaces and 3 bots, Down on the second person selects the first bot. At the very end the
// selection stays, whereas an expanded list wraps to its top.
void SearchSpaceView::selectNextRow() {
  SearchOverlayPanel* people = m_peoplePanel.get();
  SearchOverlayPanel* bots = m_botsPanel.get();
  SpaceListBox* spaces = m_spacesList.get();
  if (!people || !bots || !spaces) return;
  auto wrap = [](SearchOverlayPanel& panel) {
    if (!panel.SelectNextItem()) panel.SelectFirstItem();
  };
  if (m_viewMode == PeopleMore) {
    wrap(*people);
  } else if (m_viewMode == BotsMore) {
    wrap(*bots);
  } else if (m_viewMode == SpacesMore) {
    if (!spaces->SelectNext()) spaces->SelectFirst();
  } else if (people->GetSelectedTreeItem()) {
    if (!people->SelectNextItem()) {
      if (spaces->GetCount() > 0) {
        // The old selection must go before the new one is set. The chain of tests looks at people
        // first, so a selection left there would capture the next key press.
        people->ClearSelection();
        spaces->SelectFirst();
      } else if (bots->GetItemCount() > 0) {
        people->ClearSelection();
        bots->SelectFirstItem();
      }
    }
  } else if (spaces->GetCurSel() >= 0) {
    if (!spaces->SelectNext() && bots->GetItemCount() > 0) {
      spaces->ClearSelection();
      bots->SelectFirstItem();
    }
  } else if (bots->GetSelectedTreeItem()) {
    bots->SelectNextItem();
  } else if (people->GetItemCount() > 0) {
    people->SelectFirstItem();
  } else if (spaces->GetCount() > 0) {
    spaces->SelectFirst();
  } else if (bots->GetItemCount() > 0) {
    bots->SelectFirstItem();
  }
  scrollSelectionIntoView();
}

// Mirrors selectNextRow without wrapping: at the top of the column the selection stays, in an
// expanded list too. In normal mode with nothing selected, Up selects nothing.
void SearchSpaceView::selectPreviousRow() {
  SearchOverlayPanel* people = m_peoplePanel.get();
  SearchOverlayPanel* bots = m_botsPanel.get();
  SpaceListBox* spaces = m_spacesList.get();
  if (!people || !bots || !spaces) return;
  if (m_viewMode == PeopleMore) {
    people->SelectPreviousItem();
  } else if (m_viewMode == BotsMore) {
    bots->SelectPreviousItem();
  } else if (m_viewMode == SpacesMore) {
    spaces->SelectPrevious();
  } else if (people->GetSelectedTreeItem()) {
    people->SelectPreviousItem();
  } else if (spaces->GetCurSel() >= 0) {
    if (!spaces->SelectPrevious() && people->GetItemCount() > 0) {
      spaces->ClearSelection();
      people->SelectLastItem();
    }
  } else if (bots->GetSelectedTreeItem()) {
    if (!bots->SelectPreviousItem()) {
      if (spaces->GetCount() > 0) {
        bots->ClearSelection();
        // Entering spaces from below lands on the last row: with 4 spaces that is index 3. If
        // there are no spaces, the step goes straight to the last person.
        spaces->SetCurSel(spaces->GetCount() - 1);
      } else if (people->GetItemCount() > 0) {
        bots->ClearSelection();
        people->SelectLastItem();
      }
    }
  }
  scrollSelectionIntoView();
}

// Finds the selected row's rectangle in window coordinates, compares it with the scroll box and
// shifts the scroll position by just the part that sticks out. A row already fully inside causes
// no scrolling.
void SearchSpaceView::scrollSelectionIntoView() {
  if (!m_hWnd) return;
  HTUVIWND scrollBox = tuviGetDlgItem(m_hWnd, kScrollBoxId);
  QXRectF row{};
  bool found = false;
  // The selected row of a panel: its place in the tree, moved to where the tree window lies.
  auto panelRow = [&](SearchOverlayPanel* panel) {
    // Once a row has been found, later lists are ignored, so the call for bots below does nothing
    // if people or spaces supplied it.
    if (found || !panel || !panel->m_hWnd) return;
    CTVItem selected = panel->GetSelectedTreeItem();
    HTUVIWND tree = tuviGetDlgItem(panel->m_hWnd, SearchOverlayPanel::kTreeControlId);
    QXRectF inTree{};
    if (!selected || !tree || !selected.m_pItem->GetRect(&inTree)) return;
    QXRectF treeRect{};
    tuviGetWindowRect(tree, &treeRect);
    row = {treeRect.left + inTree.left, treeRect.top + inTree.top, treeRect.left + inTree.right,
           treeRect.top + inTree.bottom};
    found = true;
  };
  panelRow(m_peoplePanel.get());
  if (!found && m_spacesList && m_spacesList->GetCurSel() >= 0) {
    QXRectF list{};
    tuviGetWindowRect(*m_spacesList, &list);
    // Rows have equal height, so index 0 starts at the list's top edge and index 3 lies three row
    // heights below it.
    const float top = list.top + SpaceListBox::kRowHeight * static_cast<float>(m_spacesList->GetCurSel());
    row = {list.left, top, list.right, top + SpaceListBox::kRowHeight};
    found = true;
  }
  panelRow(m_botsPanel.get());
  if (!found) return;
  QXRectF client{};
  tuviGetWindowRect(scrollBox, &client);
  float state[3] = {0, 0, 0};
  tuviSendMessage(scrollBox, TUVIM_GETSCROLLSTATE, 0, reinterpret_cast<LPARAM>(state));
  float position = state[2];
  // With a box from 100 to 500, a row from 80 to 112 moves the position by -20, and a row from 510
  // to 558 moves it by +58. The top edge is tested first, so it decides for a row that overlaps
  // both edges.
  if (row.top < client.top) {
    position += row.top - client.top;
  } else if (row.bottom > client.bottom) {
    position += row.bottom - client.bottom;
  } else {
    return;
  }
  tuviSendMessage(scrollBox, TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&position));
}
