// What the hub search's owner-drawn result lists (spaces, messages, files) share: reading the
// toolkit's scroll state, the paging flags of their result pages, the row under the pointer, the
// answers to the list-box text queries, the posted first-row selection on focus, and the row
// background and colours of the message and file lists. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/tuviwindow.h"
#include "core/ztcontext.h"
#include "ondra/scopedconnection.h"
#include "plexa/timerutils.h"
#include "quilloutils/windowsmessagequeuehelper.h"
#include "tuvi/types.h"
#include "win32/messages.h"

class SearchBoxPanel;

namespace QX {
class CTuviDC;
}

// The toolkit's scroll state of a list (message 0x8140): all 0 without a window.
struct ResultListScroll {
  float extent = 0;
  float total = 0;
  float offset = 0;

  static ResultListScroll Read(const CTuviWindow& list);
  // Scrolled to the end when the content ends within the view at `offset`.
  bool AtEnd(float at) const { return total <= at + extent; }
};

// The flags every result page carries, and the one next page asked for at a time: asked only
// after a finished page that says more exist, and asked again only once a page reports the search
// finished.
class ResultListPaging {
 public:
  void NoteResults(bool isSearchFinished, bool hasMoreResults) {
    m_isSearchFinished = isSearchFinished;
    m_hasMoreResults = hasMoreResults;
    if (m_loadingMore && isSearchFinished) m_loadingMore = false;
  }
  bool MayAskNextPage() const { return !m_loadingMore && m_isSearchFinished && m_hasMoreResults; }
  void MarkAsked() { m_loadingMore = true; }

  bool IsSearchFinished() const { return m_isSearchFinished; }
  bool HasMoreResults() const { return m_hasMoreResults; }
  bool IsLoadingMore() const { return m_loadingMore; }

 private:
  bool m_isSearchFinished = false;
  bool m_hasMoreResults = false;
  bool m_loadingMore = false;
};

// The row under the pointer of a list of fixed-height rows; -1 when none.
class ResultListHover {
 public:
  // WM_MOUSEMOVE: the row at the pointer's height becomes the hover row (one past the last row
  // counts as a row; further below the move is answered 1 and handled, nothing changes). The
  // whole list is redrawn when the hover row changes.
  LRESULT OnMouseMove(const CTuviWindow& list, LPARAM lParam, int rowCount, float rowHeight, BOOL& handled);
  // WM_MOUSELEAVE: redrawn when a row was hovered.
  void OnMouseLeave(const CTuviWindow& list);
  int Index() const { return m_index; }

 private:
  int m_index = -1;
};

// LB_GETTEXTLEN and LB_GETTEXT of an owner-drawn list: `text`'s length for a row whose item data is
// neither 0 nor -1 (0 otherwise), and `text` copied into the caller's buffer. False for any other
// message.
bool AnswerResultListTextQuery(const CTuviListBoxT<CTuviWindow>& list, UINT msg, WPARAM wParam, LPARAM lParam,
                               const std::wstring& text, LRESULT& result);

// WM_SETFOCUS: row 0 is selected, in a step posted to the UI thread, when no row is selected by
// then; nothing when the list has gone.
template <class List>
void PostSelectFirstIfNone(const std::weak_ptr<List>& weak) {
  quilloutils::WindowsMessageQueueHelper::dispatchForExecution([weak] {
    if (auto list = weak.lock(); list && list->GetCurSel() < 0 && list->GetCount() > 0) list->SetCurSel(0);
  });
}

// The colours of a message or file row, read at each paint (system colours in high contrast,
// the theme's skin colours otherwise).
struct ResultRowColours {
  DWORD primary = 0;
  DWORD secondary = 0;
  DWORD hover = 0;
  DWORD selectedFocused = 0;
  DWORD selectedUnfocused = 0;

  static ResultRowColours Read();
};

// A COLORREF as opaque ARGB.
DWORD ArgbOfColorRef(DWORD colorRef);

// A row's background: the hover colour for the hover row that is neither selected nor hot; for a
// selected or hot row the selected colour (focused or not), with the skin's focus rectangle over
// it in the distinct theme while the list is focused; nothing otherwise.
void DrawResultRowBackground(QX::CTuviDC& dc, const TuviOwnerDraw& record, bool isHoverRow, bool listFocused,
                             DWORD hoverColour, DWORD selectedFocusedColour, DWORD selectedUnfocusedColour);

// Draws `text` in `box`, the first match of `keyword` in bold. The keyword is searched as given in
// the text lower-cased one character for one, and the parts drawn are cut from the text as
// received, so a match keeps the text's own letter case. Every part ends at `box.right` at most.
void drawHighlightedText(QX::CTuviDC& dc, const QXRectF& box, const std::wstring& text, const std::wstring& keyword,
                         const GXFont& font, DWORD colour);

// The three fonts of a message or file row: the name font ("Segoe UI" 14), and the bold and
// regular 12 fonts, whose height follows the theme (`OnThemeChanged`).
struct ResultRowFonts {
  GXFont name{};
  GXFont bold12{};
  GXFont regular12{};

  void Create();
  void OnThemeChanged();
};

// Connects `onChange` to the "ThemeSchema" value's change notifier, when the configuration service
// and the value are there (an empty connection otherwise).
OndraUnified::ScopedConnection ConnectThemeChanged(const std::shared_ptr<ZTContext>& context,
                                                   std::function<void()> onChange);

// A result's time (microseconds since the epoch) as the rows show it.
std::wstring ResultTimeText(std::int64_t microseconds);

// ---- the list messages the result lists read alike ---------------------------------------------

// TUVIM_OWNERDRAW: a record of the list-row kind with a drawing context goes to `draw`. The answer
// is non-zero once there is a context, which tells the toolkit the row needs no text of its own.
template <class Draw>
LRESULT DrawResultListRow(LPARAM lParam, Draw&& draw) {
  auto* record = reinterpret_cast<const TuviOwnerDraw*>(lParam);
  if (!record || !record->dc) return 0;
  if (record->kind == TUVI_OWNERDRAW_KIND) draw(*record);
  return 1;
}

// The messages every hub result list answers alike: the owner-draw notice (`draw` paints a row),
// focus (row 0 selected in a posted step when none is), the text queries (`accessibleText`), and
// the pointer's moves over rows of `rowHeight` and its leaving. True when `msg` is one of them;
// `handled` then says whether the toolkit's own handling is done.
template <class List, class Draw>
bool HandleCommonResultListMessage(List& list, ResultListHover& hover, const std::wstring& accessibleText,
                                   float rowHeight, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                   BOOL& handled, Draw&& draw) {
  switch (msg) {
    case TUVIM_OWNERDRAW:
      result = DrawResultListRow(lParam, std::forward<Draw>(draw));
      handled = TRUE;
      return true;
    case WM_SETFOCUS:
      PostSelectFirstIfNone(list.weak_from_this());
      handled = FALSE;
      return true;
    case LB_GETTEXTLEN:
    case LB_GETTEXT:
      handled = AnswerResultListTextQuery(list, msg, wParam, lParam, accessibleText, result) ? TRUE : FALSE;
      return true;
    case WM_MOUSELEAVE:
      hover.OnMouseLeave(list);
      handled = FALSE;
      return true;
    case WM_MOUSEMOVE:
      result = hover.OnMouseMove(list, lParam, list.RowCount(), rowHeight, handled);
      return true;
    default:
      return false;
  }
}

// TUVIM_SETSCROLLPOS: the position a scroll notice of the list's own (wParam 0) reports, when it
// is not negative (a null pointer counts as 0); none otherwise.
std::optional<float> ResultListScrollNotice(WPARAM wParam, LPARAM lParam);

// ---- Paging and the scroll-stop pass of the result lists ---------------------------------------

// Asks the team-messaging box for the next page of `mode` when `paging` allows one and `list` is
// scrolled to its end at `offset` (its own position when negative; the toolkit moves to a
// notice's position only after the notice); nothing when the box has gone. Nothing either while
// the list holds no rows (`rowCount` 0): emptied for a new search, it keeps the last search's flags
// until the new first page comes, and a next page asked before it would list the new search out of
// order. The request is marked before it is made, so a page answered at once clears the mark.
// True when asked.
bool AskNextPageAtEnd(ResultListPaging& paging, const CTuviWindow& list, int rowCount, float offset,
                      const std::weak_ptr<SearchBoxPanel>& box, int mode);

// Restarts a list's one-shot pass: `pass` runs with `offset` `delayMs` after the last restart. The
// timer holds the list weakly.
template <class List>
void RestartResultListPass(UINT& timerId, const std::weak_ptr<List>& weak, float offset, UINT delayMs,
                           void (List::*pass)(float)) {
  plexa::TimerUtils::EndTimer(timerId);
  timerId = plexa::TimerUtils::SetTimer(
      [weak, offset, pass] {
        if (auto list = weak.lock()) ((*list).*pass)(offset);
      },
      delayMs, 1, false);
}
