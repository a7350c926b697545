// The registry of control kinds and the plain control's defaults.
#include <array>

#include "internal.h"

namespace tuvi::detail {

namespace {

// Keeps one factory per control kind in a table that registrations fill and makeControl reads. The
// table is a local static, created on first use, so registrations may run during static
// initialisation in any order.
std::array<ControlFactory, static_cast<std::size_t>(Kind::Other) + 1>& factories() {
  static std::array<ControlFactory, static_cast<std::size_t>(Kind::Other) + 1> table{};
  return table;
}

}  // namespace

float Control::scrollPosition(const Node& n) const { return n.scrollPos; }

void Control::setScrollPosition(Node& n, float pos) { n.scrollPos = pos; }

ControlRegistration::ControlRegistration(std::initializer_list<Kind> kinds, ControlFactory factory) {
  // A later registration for the same kind replaces the earlier one.
  for (Kind k : kinds) factories()[static_cast<std::size_t>(k)] = factory;
}

std::unique_ptr<Control> makeControl(Kind kind) {
  ControlFactory f = factories()[static_cast<std::size_t>(kind)];
  return f ? f() : std::make_unique<Control>();
}

}  // namespace tuvi::detail
