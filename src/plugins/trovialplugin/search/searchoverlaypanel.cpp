#include "search/searchoverlaypanel.h"

#include "contactlist/icontacttree.h"
#include "core/ztcontext.h"
#include "search/isearchoverlaywindow.h"
#include "search/searchboxpanel.h"

SearchOverlayPanel::SearchOverlayPanel(std::shared_ptr<IContactTree> tree, std::weak_ptr<SearchBoxPanel> searchBox,
                                       std::wstring searchAreaName, std::shared_ptr<ZTContext> context)
    : ContactTreePanel(std::move(tree), std::move(context)),
      m_searchBox(std::move(searchBox)),
      m_searchAreaName(std::move(searchAreaName)) {}

SearchOverlayPanel::~SearchOverlayPanel() = default;

int SearchOverlayPanel::Initialize(HWND parent) {
  if (!parent) return -1;
  if (m_hWnd) {
    HTUVIWND window = m_hWnd;
    UnsubclassWindow();
    tuviDestroyWindow(window);
  }
  HINSTANCE module = m_context ? m_context->getModuleInstance() : nullptr;
  IPluginRuntime* runtime = m_context ? m_context->getPluginRuntime() : nullptr;
  return CreateByObjectID(tuviFromHwnd(parent), kPanelObjectId, module, GetWindowFactory(), runtime) ? 0 : -1;
}

BOOL SearchOverlayPanel::ProcessWindowMessage(HTUVIWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) { return FALSE; }

void SearchOverlayPanel::SetOverlayWindow(const std::shared_ptr<ISearchOverlayWindow>& overlay) {
  m_overlayWindow = overlay;
}

void SearchOverlayPanel::SetSearchText(const std::wstring& text) {
  if (m_tree) m_tree->SetSearchText(text);
}

void SearchOverlayPanel::SetPagingState(bool searchFinished, bool hasMoreResults) {
  m_searchFinished = searchFinished;
  m_hasMoreResults = hasMoreResults;
  if (m_moreRequested && searchFinished) m_moreRequested = false;
}

bool SearchOverlayPanel::AddGroupHeader(const std::wstring&) { return false; }
void SearchOverlayPanel::AddDirectoryGroupItem(const std::shared_ptr<tagBuddyItemInfo>&) {}
QX::CViewSubItem* SearchOverlayPanel::AddNameLabel(QX::CViewItem*, const std::wstring&, int) { return nullptr; }
void SearchOverlayPanel::SelectVoicemailContactItem(const std::wstring&,
                                                    const std::shared_ptr<OndraUnified::VoicemailContact>&) {}
void SearchOverlayPanel::SelectContactItem(const std::wstring&, const std::shared_ptr<OndraUnified::Contact>&) {}
void SearchOverlayPanel::SelectFirstItem() {}
void SearchOverlayPanel::SelectLastItem() {}
bool SearchOverlayPanel::SelectPreviousItem() { return false; }
bool SearchOverlayPanel::SelectNextItem() { return false; }
void SearchOverlayPanel::ClearSelection() {}
int SearchOverlayPanel::GetItemCount() const { return 0; }
CTVItem SearchOverlayPanel::GetSelectedTreeItem() const { return m_tree ? m_tree->GetSelectedItem() : nullptr; }
void SearchOverlayPanel::startWatchContact() {}
void SearchOverlayPanel::stopWatchAllContacts() {}

LRESULT SearchOverlayPanel::OnListKeyDown(UINT, WPARAM, LPARAM, BOOL& handled) {
  handled = FALSE;
  return 0;
}

LRESULT SearchOverlayPanel::OnListChar(UINT) { return 0; }

bool SearchOverlayPanel::IsPanelWindowVisible() const { return m_hWnd && IsWindowVisible(); }

void SearchOverlayPanel::FocusToolbarButton(const std::wstring& buttonName) {
  ContactTreePanel::FocusToolbarButton(buttonName);
}
