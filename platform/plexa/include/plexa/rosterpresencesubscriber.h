// The rows of a list of fixed-height rows that a view touches, for lists that watch presence only
// for the rows on screen. Each call works out the range that the offset and the view height
// touch and keeps it (first visible row, end of the range) until the next call or `reset`.
#pragma once

#include <set>

namespace plexa {

class RosterPresenceSubscriber {
 public:
  // The rows from `offset` down `viewHeight` (a row partly in view counts) among `rowCount` rows
  // of `rowHeight`. `entered` receives the rows in the new range that the last one lacked,
  // `left` those of the last range that the new one lacks (both emptied first). A row height
  // that is not positive, or no rows, gives the empty range.
  void calculateVisibleContacts(float rowHeight, float offset, float viewHeight, int rowCount, std::set<int>& entered,
                                std::set<int>& left);
  int firstVisibleRow() const { return m_first; }
  // One past the last visible row.
  int endVisibleRow() const { return m_end; }
  // Forgets the range (the list was emptied).
  void reset() { m_first = m_end = 0; }

 private:
  int m_first = 0;
  int m_end = 0;
};

}  // namespace plexa
