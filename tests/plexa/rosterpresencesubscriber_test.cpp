// The visible range of a list of fixed-height rows, and the rows that entered and left it.
#include "plexa/rosterpresencesubscriber.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace {

using Rows = std::set<int>;

// The range is half-open, from the first visible row up to but excluding the end row. In the
// middle case the view spans 100 to 543, which is 1.79 to 9.70 rows of 56, so rows 1 to 9 show and
// the end is 10. Zero row height or an infinite offset gives the empty range 0, 0.
TEST(RosterPresenceSubscriber, TheRangeCoversEveryRowTheViewTouches) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float rowHeight, offset, viewHeight;
    int rowCount;
    int first, end;
  } cases[] = {
      {"the top", 56, 0, 443, 100, 0, 8},
      {"a view ending on a row edge", 56, 0, 448, 100, 0, 8},
      {"the middle, rows cut at both edges", 56, 100, 443, 100, 1, 10},
      {"the end", 56, 56 * 95, 443, 100, 95, 100},
      {"fewer rows than the view", 56, 0, 443, 3, 0, 3},
      {"past the end", 56, 1e9f, 443, 100, 100, 100},
      {"no rows", 56, 0, 443, 0, 0, 0},
      {"a view of no height", 56, 60, 0, 100, 1, 2},
      {"a negative offset counts as the top", 56, -30, 56, 100, 0, 1},
      {"no row height", 0, 0, 443, 100, 0, 0},
      {"an offset that is no number", 56, inf, 443, 100, 0, 0},
  };
  for (const auto& c : cases) {
    plexa::RosterPresenceSubscriber subscriber;
    Rows entered, left;
    subscriber.calculateVisibleContacts(c.rowHeight, c.offset, c.viewHeight, c.rowCount, entered, left);
    EXPECT_EQ(std::pair(subscriber.firstVisibleRow(), subscriber.endVisibleRow()), std::pair(c.first, c.end)) << c.what;
  }
}

TEST(RosterPresenceSubscriber, EachCallTellsTheRowsThatEnteredAndLeftSinceTheLast) {
  plexa::RosterPresenceSubscriber subscriber;
  // Both sets start with a stray 42, which must be gone after the call: results replace the old
  // contents and are not added to them.
  Rows entered{42}, left{42};
  subscriber.calculateVisibleContacts(10, 0, 30, 100, entered, left);
  EXPECT_EQ(entered, (Rows{0, 1, 2}));
  EXPECT_EQ(left, Rows{});
  // The view moves from rows 0 to 2 to rows 2 to 4, so row 2 stays visible and is in neither set.
  subscriber.calculateVisibleContacts(10, 20, 30, 100, entered, left);
  EXPECT_EQ(entered, (Rows{3, 4}));
  EXPECT_EQ(left, (Rows{0, 1}));
  subscriber.calculateVisibleContacts(10, 500, 20, 100, entered, left);
  EXPECT_EQ(entered, (Rows{50, 51}));
  EXPECT_EQ(left, (Rows{2, 3, 4}));
  // Resetting forgets the old range without reporting it, so the next call has no rows that left.
  subscriber.reset();
  subscriber.calculateVisibleContacts(10, 500, 20, 100, entered, left);
  EXPECT_EQ(entered, (Rows{50, 51})) << "after a reset every row in view is new";
  EXPECT_EQ(left, Rows{});
}

}  // namespace
