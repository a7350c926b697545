// The contact list's rows as the verbs that act on them find them.
#pragma once

#include <optional>
#include <string>

#include "hostsim/shell/verbtable.h"
#include "tuvi/render.h"
#include "win32/types.h"

namespace hostsim::verbs {

std::string nameOf(const tuvi::TreeRowView& row);
// The list's tree window; null when the list is not open. While a ScopedListTree lives, the
// row verbs act on its tree instead (a results overlay's list).
HWND listTree(VerbCall& call);
class ScopedListTree {
 public:
  explicit ScopedListTree(HWND tree);
  ~ScopedListTree();
  ScopedListTree(const ScopedListTree&) = delete;
  ScopedListTree& operator=(const ScopedListTree&) = delete;

 private:
  HWND m_previous;
};
VerbResult noList();
// The first shown row of that name (ignoring case): a group or a contact row.
std::optional<tuvi::TreeRowView> rowNamed(HWND tree, const std::string& name, bool group);
// Scrolls the row into view when it is out of it; answers the point at its left edge, middle.
POINT pointInView(HWND tree, const tuvi::TreeRowView& row);

}  // namespace hostsim::verbs
