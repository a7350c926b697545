// Combos: a button that opens a drop-down list box of its own.
#pragma once

#include "internal.h"

namespace tuvi::detail {

class ComboControl : public Control {
 public:
  void addItem(std::wstring text) override { m_items.push_back(std::move(text)); }
  void onCreated(HWND h, Node& n) override;
  bool handle(HWND h, Node& n, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void describe(const Node& n, std::wstring& line) const override;

  HWND dropList = nullptr;
  bool droppedDown = false;

 private:
  std::vector<std::wstring> m_items;  // the markup's items until the list exists
};

}  // namespace tuvi::detail
