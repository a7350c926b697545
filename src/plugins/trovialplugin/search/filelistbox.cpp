// The Files list of the hub search: rows, paging, opening and drawing.
#include "search/filelistbox.h"

#include "core/servicefactorywrapper.h"
#include "host/selectioncontext.h"
#include "plexa/commandmanager.h"
#include "quilloutils/fileutils.h"
#include "quilloutils/stringutils.h"
#include "search/ikelvarasearchbox.h"
#include "search/searchboxpanel.h"
#include "tuvi/draw.h"
#include "tuvi/messages.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace {

constexpr UINT kEndEllipsisFormat = 0x8824;
constexpr UINT kRightAlignedFormat = 0x8826;

}  // namespace

FileListBox::FileListBox(std::weak_ptr<SearchBoxPanel> box, std::shared_ptr<ZTContext> context)
    : m_box(std::move(box)), m_context(std::move(context)) {
  // Without a context both the conversation service and the theme listener stay unset.
  // OpenSelectedFile tests for the service, so a selected row still runs the command but opens no
  // space.
  if (!m_context) return;
  if (auto services = m_context->getServiceFactory())
    m_conversations = services->getInstantMessageConversationService();
  m_themeListener = ConnectThemeChanged(m_context, [this] { m_fonts.OnThemeChanged(); });
}

// The theme callback captures a plain `this` and uses m_fonts, so the connection is dropped before
// the members go.
FileListBox::~FileListBox() { m_themeListener.reset(); }

BOOL FileListBox::SubclassCreated(HTUVIWND control) {
  if (!control || !SubclassWindow(control)) return FALSE;
  OnCreate();
  return TRUE;
}

// The handler shared by the result lists comes first, and what it takes does not reach the switch.
// Each case below returns FALSE even after acting, so the list control's own handling of
// scrolling, sizing, clicks and keys still runs.
BOOL FileListBox::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  BOOL handled = TRUE;
  if (HandleCommonResultListMessage(*this, m_hover, m_accessibleText, kRowHeight, msg, wParam, lParam, result, handled,
                                    [this](const TuviOwnerDraw& record) { DrawItem(record); })) {
    return handled;
  }
  switch (msg) {
    case TUVIM_SETSCROLLPOS:
      if (const auto offset = ResultListScrollNotice(wParam, lParam)) LoadMoreIfAtEnd(*offset);
      return FALSE;
    case WM_SIZE:
      LoadMoreIfAtEnd();
      return FALSE;
    case WM_CREATE:
      OnCreate();
      return FALSE;
    case WM_LBUTTONUP:
      OpenSelectedFile();
      return FALSE;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) OpenSelectedFile();
      return FALSE;
    case TUVIM_DPICHANGED:
      LoadPictures(GetDPI());
      return FALSE;
    default:
      return FALSE;
  }
}

void FileListBox::OnCreate() {
  LoadPictures(GetDPI());
  m_fonts.Create();
}

void FileListBox::LoadPictures(UINT dpi) {
  HINSTANCE module = m_context ? m_context->getModuleInstance() : nullptr;
  for (std::size_t type = 0; type < kTypePictures.size(); ++type) {
    loadTuviPic(m_pictures[type], kTypePictures[type], dpi, module);
  }
}

// The paging flags are noted before the empty test, so a last page without rows still records that
// the search is finished. Rows are added behind those already there; a new search needs Clear
// first, or its results would follow the old ones.
void FileListBox::SetResults(const OndraUnified::SharedList<OndraUnified::FileSearchResult>& results,
                             bool isSearchFinished, bool hasMoreResults) {
  m_paging.NoteResults(isSearchFinished, hasMoreResults);
  if (!results || results->empty()) return;
  if (m_rows.empty()) m_rows.reserve(results->size());
  for (const auto& result : *results) {
    if (result) m_rows.push_back(result);
  }
  // Rows that arrive before the window exists are kept, but no count is sent for them here.
  if (!m_hWnd) return;
  // The control is told just the number of rows; their content stays in m_rows, where DrawItem
  // looks it up by index.
  SendMessage(LB_SETCOUNT, static_cast<WPARAM>(m_rows.size()));
  SendMessage(WM_SETREDRAW, TRUE);
}

// The control is emptied before the rows are released, so it does not go on counting rows that no
// longer exist. Redrawing is switched on again at the end, as in SetResults.
void FileListBox::Clear() {
  if (m_hWnd) ResetContent();
  m_rows.clear();
  m_rows.shrink_to_fit();
  if (m_hWnd) SendMessage(WM_SETREDRAW, TRUE);
}

void FileListBox::LoadMoreIfAtEnd(float offset) {
  AskNextPageAtEnd(m_paging, *this, RowCount(), offset, m_box, KelvaraSearchMode::FilesNext);
}

// GetCurSel gives a negative value when nothing is selected. The upper test guards the lookup in
// m_rows should the control's selection and the rows disagree.
void FileListBox::OpenSelectedFile() {
  const int selected = GetCurSel();
  if (selected < 0 || selected >= RowCount()) return;
  // Held here: ending the search below empties the list.
  const std::shared_ptr<OndraUnified::FileSearchResult> row = m_rows[static_cast<std::size_t>(selected)];
  const std::string roomId = row->getRoomId();
  auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
  selection->SetProperty(L"roomId", quilloutils::toWideString(roomId).c_str());
  selection->SetObject(std::static_pointer_cast<OndraUnified::ConversationSearchResult>(row));
  plexa::CommandManager::instance().runCommandByName("AddScrollMessage", selection);
  // The space is opened by its id alone; the file's name plays no part in it.
  if (m_conversations) m_conversations->openSpace(roomId, 0, std::string());
  if (auto box = m_box.lock()) {
    if (IKelvaraSearchBox* hub = kelvaraSearchBoxOf(box)) hub->EndSearch();
  }
}

// The name is lowercased first, so the case of an extension makes no difference. Types outside the
// table fall back to the general icon: with nine pictures, type 8 gives 4338, while 9 or -1 gives
// index 0 and so 5053.
std::size_t FileListBox::TypeIndex(const std::wstring& fileName) {
  const int type = quilloutils::FileUtils::getFileType(quilloutils::toLowercase(fileName));
  return type > 0 && static_cast<std::size_t>(type) < kTypePictures.size() ? static_cast<std::size_t>(type) : 0;
}

int FileListBox::GetFileTypePicture(const std::wstring& fileName) { return kTypePictures[TypeIndex(fileName)]; }

void FileListBox::DrawItem(const TuviOwnerDraw& record) {
  // A draw request may carry an index without a row, such as a negative one or one from before the
  // list was emptied; it draws nothing.
  if (record.index < 0 || record.index >= RowCount()) return;
  const std::shared_ptr<OndraUnified::FileSearchResult> row = m_rows[static_cast<std::size_t>(record.index)];
  const ResultRowColours colours = ResultRowColours::Read();
  QX::CTuviDC& dc = *record.dc;
  const QXRectF& r = record.rect;
  DrawResultRowBackground(dc, record, record.index == m_hover.Index(), HasFocus(), colours.hover,
                          colours.selectedFocused, colours.selectedUnfocused);
  const std::wstring fileName = quilloutils::toWideString(row->getFileName());
  // In a row 56 high with its corner at 0,0 the icon spans 16 to 44 across and 14 to 44 down,
  // which leaves 10 units before the texts at 54.
  dc.DrawPic(m_pictures[TypeIndex(fileName)].get(), {r.left + 16, r.top + 14, r.left + 44, r.bottom - 12});
  dc.DrawText(quilloutils::toWideString(row->getSenderName()), {r.left + 54, r.top + 11, r.right - 70, r.top + 31},
              m_fonts.name, colours.primary, kEndEllipsisFormat);
  // The parts of the file name that match m_keyword are highlighted, so SetKeyword has to run
  // before the rows are drawn for a new search text.
  drawHighlightedText(dc, {r.left + 54, r.top + 31, r.right - 16, r.top + 47}, fileName, m_keyword, m_fonts.regular12,
                      colours.secondary);
  dc.DrawText(ResultTimeText(row->getTime()), {r.right - 86, r.top + 12, r.right - 32, r.top + 28}, m_fonts.regular12,
              colours.secondary, kRightAlignedFormat);
}
