// TuviStackPanel::InsertItem<T> for the module's chip classes (T = ContactSubItem,
// VoicemailContactSubItem): the chip record is a CRefWindow<T> made with the toolkit's memory,
// whose window comes from a markup object under the panel window.
#pragma once

#include "core/refwindow.h"
#include "tuvi/stackpanel.h"
#include "win32/messages.h"

template <class T, class Value>
HTUVIWND QX::TuviStackPanel::InsertItem(const std::wstring& text, const Value& value, int objectId, HINSTANCE module,
                                        int index, bool sorted) {
  if (objectId == 0) return nullptr;
  // The record is released through its count, unless it reaches the panel.
  RefWindowRef<T> chip(CRefWindow<T>::CreateInstance());
  if (!chip) return nullptr;
  if (sorted && index >= 0) {
    chip->m_index = index;
    index = DetermineItemPosition(chip.get());
  }
  HTUVIWND wnd = nullptr;
  if (m_hWnd) tuviCreateByObjectID(&wnd, m_hWnd, module, objectId, nullptr);
  if (!wnd) return nullptr;  // no window: the record goes at once
  static constexpr DWORD kLayouts[] = {TUVI_LAYOUT_LEFTTORIGHT, TUVI_LAYOUT_RIGHTTOLEFT, TUVI_LAYOUT_TOPDOWN,
                                       TUVI_LAYOUT_LEFTTORIGHT};
  tuviSetLayOut(wnd, m_orientation >= 0 && m_orientation < 4 ? kLayouts[m_orientation] : 0);
  QXRectF rect{};
  tuviGetWindowRect(wnd, &rect);
  tuviSetTag(wnd, reinterpret_cast<LONG_PTR>(static_cast<TuviStackPanelItem*>(chip.get())));
  chip->SubclassItemWindow(wnd);
  // Z-order without moving: first, after the item before the index, or last.
  HTUVIWND after = reinterpret_cast<HTUVIWND>(1);
  if (index == 0) {
    after = nullptr;
  } else if (index >= 1 && index <= GetItemCount() - 1) {
    after = GetItem(index - 1)->m_hWnd;
  }
  tuviSetWindowPos(wnd, after, 0, 0, rect.right - rect.left, rect.bottom - rect.top, SWP_NOMOVE | SWP_FRAMECHANGED);
  chip->Init(text, value);
  AddItemRecord(chip.release());
  return wnd;
}
