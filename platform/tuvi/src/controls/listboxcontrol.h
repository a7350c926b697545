// List boxes of text rows, also the drop-down list of a combo.
#pragma once

#include "internal.h"

namespace tuvi::detail {

struct ListRow {
  std::wstring text;
  LONG_PTR data = 0;
};

class ListBoxControl : public Control {
 public:
  void applyAttributes(Node& n, const Element& e) override;
  void addItem(std::wstring text) override { rows.push_back({std::move(text), 0}); }
  bool handle(HWND h, Node& n, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void renderItems(const Node& n, int indent, std::wstring& out) const override;
  void paintOver(HWND h, Node& n, QX::CTuviDC& dc, const QXRectF& r, QXPointF origin) override;
  std::optional<float> scrollTotal(const Node& n) const override;

  std::vector<ListRow> rows;
  int curSel = -1;
  int hotIndex = -1;
  float itemHeight = 20;
  HWND comboOwner = nullptr;  // for a drop-down list: its combo

 private:
  void select(HWND h, Node& n, int index, bool notify);
};

}  // namespace tuvi::detail
