// Progress bars: a position within a range, drawn as a bar picture of that share of the width.
#include <algorithm>

#include "internal.h"
#include "tuvi/messages.h"
#include "win32/window.h"

namespace tuvi::detail {

namespace {

// Holds a position between m_min and m_max; painting turns it into a share of the width.
class ProgressControl : public Control {
 public:
  void applyAttributes(Node&, const Element& e) override {
    if (const std::wstring* a = e.attribute(L"Max")) m_max = static_cast<int>(parseNumber(*a));
  }

  bool handle(HWND, Node& n, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    switch (msg) {
      case PBM_SETPOS:
        // The answer is the position before the change, so it must be read before the next line
        // overwrites it.
        result = m_position;
        // Positions outside the range stop at its nearer end. std::clamp requires that m_min is
        // not above m_max.
        m_position = std::clamp(static_cast<int>(wParam), m_min, m_max);
        n.invalidations++;
        return true;
      case PBM_GETPOS:
        result = m_position;
        return true;
      case PBM_SETRANGE32:
        m_min = static_cast<int>(wParam);
        m_max = static_cast<int>(lParam);
        result = 0;
        return true;
      default:
        return false;
    }
  }

  void describe(const Node&, std::wstring& line) const override {
    line += L" value=" + std::to_wstring(m_position) + L"/" + std::to_wstring(m_max);
  }

  void paintUnder(HWND, Node& n, QX::CTuviDC& dc, const QXRectF& r) override {
    // An empty range counts as 0 and avoids a division by zero. Position 50 in 0 to 200 gives
    // 0.25, so a bar 80 wide is filled for 20.
    float done = m_max > m_min ? static_cast<float>(m_position - m_min) / static_cast<float>(m_max - m_min) : 0.0f;
    drawPicture(dc, n, n.barPicture, {r.left, r.top, r.left + (r.right - r.left) * done, r.bottom});
  }

 private:
  int m_min = 0;
  int m_max = 100;
  int m_position = 0;
};

const ControlRegistration registration{{Kind::Progress}, [] { return std::unique_ptr<Control>(new ProgressControl); }};

}  // namespace

}  // namespace tuvi::detail
