// A page of the hub search result view (Spaces, Messages, Files) as the view drives it; the view
// never touches a page's controls. Each page is also the conversation service's result callback
// of its kind while the view is shown. UI thread only.
#pragma once

#include <string>

#include "tuvi/types.h"

class SearchViewPage {
 public:
  // The page window under `parent` (nothing without one).
  virtual void create(HTUVIWND parent) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  // The page's result callback with the conversation service; once, however often asked.
  virtual void registerCallback() = 0;
  // The callback removed, the results cleared.
  virtual void cleanup() = 0;
  // Empties the lists and shows the no-results view.
  virtual void clearResutls() = 0;
  virtual void setSearchText(const std::wstring& text) = 0;
  // The searching view; `nextPage` when the request continues the current search.
  virtual void setIsSearching(bool nextPage) = 0;
  // Enter opens the selected row; Up and Down move the selection.
  virtual void handleKeyDown(UINT message, WPARAM key, LPARAM flags, BOOL& handled) = 0;

 protected:
  ~SearchViewPage() = default;
};
