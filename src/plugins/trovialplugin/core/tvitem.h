// A pointer to a toolkit tree item and the calls the module makes on it; every call on an empty
// wrapper answers null, 0 or FALSE.
#pragma once

#include "tuvi/treeview.h"

class CTVItem {
 public:
  CTVItem(QX::ITVItem* item = nullptr) : m_pItem(item) {}  // NOLINT: wraps a pointer
  operator QX::ITVItem*() const { return m_pItem; }
  explicit operator bool() const { return m_pItem != nullptr; }

  // The integer rectangle goes in as floats and comes back truncated.
  BOOL GetRect(RECT* rect) const {
    if (!m_pItem || !rect) return FALSE;
    QXRectF r{static_cast<float>(rect->left), static_cast<float>(rect->top), static_cast<float>(rect->right),
              static_cast<float>(rect->bottom)};
    BOOL result = m_pItem->GetRect(&r);
    *rect = {static_cast<LONG>(r.left), static_cast<LONG>(r.top), static_cast<LONG>(r.right),
             static_cast<LONG>(r.bottom)};
    return result;
  }
  QX::CViewItem* GetViewItem() const { return m_pItem ? m_pItem->GetViewItem() : nullptr; }
  LONG_PTR GetItemData() const { return m_pItem ? m_pItem->GetItemData() : 0; }
  CTVItem GetChild() const { return m_pItem ? m_pItem->GetChild() : nullptr; }
  CTVItem GetNextSibling() const { return m_pItem ? m_pItem->GetNextSibling() : nullptr; }
  CTVItem GetNextVisible() const { return m_pItem ? m_pItem->GetNextVisible() : nullptr; }
  // Next item of a whole-tree walk.
  CTVItem GetNext() const { return m_pItem ? m_pItem->GetNext(nullptr) : nullptr; }
  // Appends a child with the text.
  CTVItem AddChild(const wchar_t* text) const { return m_pItem ? m_pItem->AddChild(text, -1) : nullptr; }
  void Expand() const {
    if (m_pItem) m_pItem->Expand(QX::TVIS_TUVI_EXPANDED, QX::TVIS_TUVI_EXPANDED);
  }
  void Select() const {
    if (m_pItem) m_pItem->Select(QX::TVSEL_TUVI_SELECT);
  }
  void SetVisible(bool visible) const {
    if (m_pItem) m_pItem->SetVisible(visible);
  }

  QX::ITVItem* m_pItem;
};
