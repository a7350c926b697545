// The owner-drawn list of the hub search's Files page: one row of 56 pixels per shared file found
// (an icon for its type, the sender's name, the file name with the search text in bold, the
// time). Result pages are appended; the next page is asked of the team-messaging box once the
// list is scrolled to the end. A click or Enter opens the file's space at the file and ends the
// hub search. The file name is only ever shown: no path in it is read, opened or run. UI thread
// only; held shared by its page.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/tuvigraphics.h"
#include "core/tuvimsgmap.h"
#include "core/ztcontext.h"
#include "ondra/conversation.h"
#include "ondra/scopedconnection.h"
#include "search/resultlistsupport.h"
#include "tuvi/types.h"

class SearchBoxPanel;

class FileListBox : public CTuviWindowImpl<FileListBox, CTuviListBoxT<CTuviWindow>>,
                    public std::enable_shared_from_this<FileListBox> {
 public:
  static constexpr float kRowHeight = 56.0f;
  // The icon of each file type (index = `FileUtils::getFileType`); 0 is the general icon.
  static constexpr std::array<int, 9> kTypePictures{5053, 4331, 4332, 4333, 4334, 4335, 4336, 4337, 4338};

  FileListBox(std::weak_ptr<SearchBoxPanel> box, std::shared_ptr<ZTContext> context);
  ~FileListBox() override;

  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  IPluginRuntime* GetPluginRuntime() const { return runtimeOf(m_context); }

  // Takes over an existing list control, whose creation has passed: its pictures and fonts are
  // made at once.
  BOOL SubclassCreated(HTUVIWND control);

  // Appends a result page (a result that is null is left out).
  void SetResults(const OndraUnified::SharedList<OndraUnified::FileSearchResult>& results, bool isSearchFinished,
                  bool hasMoreResults);
  // Empties the list and releases its results.
  void Clear();
  void SetKeyword(const std::wstring& keyword) { m_keyword = keyword; }
  // Runs the host's "AddScrollMessage" for the selected row, opens its space, then ends the hub
  // search (team-messaging box only). Nothing without a selected row.
  void OpenSelectedFile();
  // `offset`: the position a scroll notice reports (the list's own position when negative).
  void LoadMoreIfAtEnd(float offset = -1);
  void LoadPictures(UINT dpi);
  // The icon of a file's type, by its name only.
  static int GetFileTypePicture(const std::wstring& fileName);
  void DrawItem(const TuviOwnerDraw& record);

  int RowCount() const { return static_cast<int>(m_rows.size()); }
  // The loaded icon of a file type (0 the general icon); null when not loaded.
  QX::ITuviPic* TypePicture(std::size_t type) const {
    return type < m_pictures.size() ? m_pictures[type].get() : nullptr;
  }
  int HoverIndex() const { return m_hover.Index(); }
  const ResultListPaging& Paging() const { return m_paging; }
  const ResultRowFonts& Fonts() const { return m_fonts; }

 private:
  void OnCreate();
  // The type's index in `kTypePictures`.
  static std::size_t TypeIndex(const std::wstring& fileName);

  std::weak_ptr<SearchBoxPanel> m_box;
  ResultListPaging m_paging;
  std::shared_ptr<ZTContext> m_context;
  ResultRowFonts m_fonts;
  std::array<TuviPicPtr, kTypePictures.size()> m_pictures;
  std::shared_ptr<OndraUnified::InstantMessageConversationService> m_conversations;
  std::vector<std::shared_ptr<OndraUnified::FileSearchResult>> m_rows;
  std::wstring m_accessibleText;
  std::wstring m_keyword;
  ResultListHover m_hover;
  OndraUnified::ScopedConnection m_themeListener;
};
