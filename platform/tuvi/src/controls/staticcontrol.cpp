// Labels and pictures draw with the common state alone; a splitter without a picture is a bar
// of its colour.
#include "internal.h"
#include "tuvi/app.h"

namespace tuvi::detail {

namespace {

class SplitterControl : public Control {
 public:
  void paintUnder(HWND, Node& n, QX::CTuviDC& dc, const QXRectF& r) override {
    if (!n.bkPicture) dc.FillRect(r, n.textColor);
  }
};

const ControlRegistration registration{{Kind::Splitter}, [] { return std::unique_ptr<Control>(new SplitterControl); }};

}  // namespace

}  // namespace tuvi::detail
