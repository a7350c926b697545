// The hub box of team messaging with its Files tab current, over spaces of the framework sim that
// hold shared files; reads of what the file list draws and of the host commands it runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/selectioncontext.h"
#include "hubsearchfixture.h"
#include "search/filelistbox.h"
#include "search/searchfileview.h"
#include "tuvi/draw.h"

class FileListTest : public HubSearchTest {
 protected:
  void SetUp() override {
    HubSearchTest::SetUp();
    if (HasFatalFailure()) return;
    make();
  }

  // A space "room-<title>" holding the files, sent by "<title> sender".
  void space(const std::string& title, const std::vector<std::string>& fileNames) {
    ondrasim::SpaceSeed seed;
    seed.roomId = "room-" + title;
    seed.title = title;
    for (std::size_t i = 0; i < fileNames.size(); ++i) {
      seed.files.push_back({fileNames[i], title + " sender", static_cast<std::int64_t>(i) * 60'000'000});
    }
    sim->instantMessageService()->addSpace(seed);
  }
  // `count` files "report N.pdf" in one space.
  void reports(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("report " + std::to_string(i) + ".pdf");
    space("Reports", names);
  }
  // Types the text, then shows the Files tab and its answer.
  void showFiles(const std::wstring& text) {
    search(text);
    clickView(SearchResultView::kFilesTabId);
    advance(400);
    pump();
  }

  SearchFileView* page() const { return static_cast<SearchFileView*>(view()->GetFilesPage().get()); }
  std::shared_ptr<FileListBox> list() const { return page()->GetFileList(); }
  HWND listWindow() const { return tuviGetHWND(*list()); }
  HWND fileControl(int id) const { return tuviGetHWND(tuviGetDlgItem(*page(), id)); }
  void scrollTo(float offset) {
    SendMessageW(listWindow(), TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&offset));
    pump();
  }
  void select(int row) { SendMessageW(listWindow(), LB_SETCURSEL, static_cast<WPARAM>(row), 0); }
  int selected() const { return static_cast<int>(SendMessageW(listWindow(), LB_GETCURSEL, 0, 0)); }

  // One row drawn alone in a 236-wide row rectangle at (0, 0).
  tuvi::DisplayList drawRow(int index, UINT state = 0) {
    tuvi::DisplayList calls;
    QX::CTuviDC dc(calls);
    TuviOwnerDraw record{TUVI_OWNERDRAW_KIND, state, index, {0, 0, 236, 56}, &dc};
    list()->DrawItem(record);
    return calls;
  }
  static std::vector<const tuvi::DrawCall*> ofKind(const tuvi::DisplayList& calls, tuvi::DrawCall::Kind kind) {
    std::vector<const tuvi::DrawCall*> out;
    for (const auto& call : calls) {
      if (call.kind == kind) out.push_back(&call);
    }
    return out;
  }

  // The host commands run, as "NAME roomId=ROOM" (the room id the selection carries).
  static std::vector<std::string> commandRuns() {
    std::vector<std::string> out;
    for (const auto& run : plexa::CommandManager::instance().runs()) {
      std::string line = run.name;
      if (run.context) {
        if (BSTR room = run.context->GetProperty(L"roomId")) {
          line += " roomId=" + quilloutils::toString(std::wstring(room, SysStringLen(room)));
        }
      }
      out.push_back(line);
    }
    return out;
  }
  const std::vector<std::string>& openedSpaces() const { return sim->instantMessageService()->openedSpaces(); }
};
