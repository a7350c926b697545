#include "plexa/rosterpresencesubscriber.h"

#include <algorithm>
#include <cmath>

namespace plexa {

void RosterPresenceSubscriber::calculateVisibleContacts(float rowHeight, float offset, float viewHeight, int rowCount,
                                                        std::set<int>& entered, std::set<int>& left) {
  entered.clear();
  left.clear();
  int first = 0;
  int end = 0;
  if (rowHeight > 0 && rowCount > 0 && std::isfinite(offset) && std::isfinite(viewHeight)) {
    const float top = std::max(offset, 0.0f);
    const float bottom = top + std::max(viewHeight, 0.0f);
    // Both ends in float, clamped to the rows before the conversion, so no offset overflows.
    const float count = static_cast<float>(rowCount);
    first = static_cast<int>(std::min(std::floor(top / rowHeight), count));
    end = static_cast<int>(std::min(std::ceil(bottom / rowHeight), count));
    // A view of no height at a row still touches that row.
    if (end <= first && first < rowCount) end = first + 1;
  }
  for (int row = first; row < end; ++row) {
    if (row < m_first || row >= m_end) entered.insert(row);
  }
  for (int row = m_first; row < m_end; ++row) {
    if (row < first || row >= end) left.insert(row);
  }
  m_first = first;
  m_end = end;
}

}  // namespace plexa
