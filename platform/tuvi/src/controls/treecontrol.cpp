// Tree windows: the tree model answers their input, paints their rows and owns their scrolling.
#include "internal.h"
#include "tuvi/app.h"

namespace tuvi::detail {

namespace {

// Puts tree windows behind the Control interface by passing messages, painting, text rendering and
// scrolling on to the TreeModel held in the node. attach creates that model and the other
// overrides use it without a null check, so attach has to run first.
class TreeControl : public Control {
 public:
  void attach(HWND h, Node& n) override { n.tree = std::make_shared<TreeModel>(h); }

  bool handle(HWND, Node& n, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    // Held: a handler may end the window.
    std::shared_ptr<TreeModel> tree = n.tree;
    bool handled = false;
    result = tree->handleMessage(msg, wParam, lParam, handled);
    return handled;
  }

  void renderItems(const Node& n, int indent, std::wstring& out) const override { n.tree->render(out, indent); }

  void paintOver(HWND, Node& n, QX::CTuviDC& dc, const QXRectF&, QXPointF origin) override {
    // The rows are recorded in a list of their own, so that each call can be shifted by origin
    // before it joins the real one: a row at top 20 with origin.y 5 ends up at 25.
    tuvi::DisplayList rows;
    QX::CTuviDC rowDc(rows, dc.GetDPI());
    n.tree->paint(rowDc);
    for (auto& c : rows) {
      c.rect = {c.rect.left + origin.x, c.rect.top + origin.y, c.rect.right + origin.x, c.rect.bottom + origin.y};
      dc.list().push_back(c);
    }
  }

  std::optional<float> scrollTotal(const Node& n) const override { return n.tree->totalHeight(); }
  float scrollPosition(const Node& n) const override { return n.tree->scrollPosition(); }
  void setScrollPosition(Node& n, float pos) override { n.tree->scrollPos = pos; }
};

const ControlRegistration registration{{Kind::Tree}, [] { return std::unique_ptr<Control>(new TreeControl); }};

}  // namespace

}  // namespace tuvi::detail
