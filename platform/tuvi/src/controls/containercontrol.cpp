// Windows, panels and dialogs: they hold controls and draw no text of their own.
#include "internal.h"

namespace tuvi::detail {

namespace {

class ContainerControl : public Control {
 public:
  bool drawsText() const override { return false; }
};

const ControlRegistration registration{{Kind::Window, Kind::Manage, Kind::Dialog},
                                       [] { return std::unique_ptr<Control>(new ContainerControl); }};

}  // namespace

}  // namespace tuvi::detail
