// CRefWindow<T>: a toolkit window item of the module (a list row, a chip) with a reference count,
// allocated from the toolkit's memory. The count starts at 1 and changes only by interlocked
// operations. An item released to 0 while its window lives stays until a release after the
// window is gone; a message handler holds a reference while it runs, so an item released from
// inside its own handler outlives that handler.
//
// T provides ProcessWindowMessage and Release (virtual) and GetTuviWindow().
#pragma once

#include <memory>
#include <new>
#include <utility>

#include "tuvi/tuvi.h"
#include "win32/com.h"

template <class T>
class CRefWindow;

// One reference to a record, given back through the record's own count when the owner ends.
struct RefWindowRelease {
  template <class W>
  void operator()(W* record) const {
    record->Release();
  }
};
template <class T>
using RefWindowRef = std::unique_ptr<CRefWindow<T>, RefWindowRelease>;

template <class T>
class CRefWindow : public T {
 public:
  template <class... Args>
  explicit CRefWindow(Args&&... args) : T(std::forward<Args>(args)...) {}

  // Allocated with qx_mem_alloc; null when the toolkit's memory fails.
  template <class... Args>
  static CRefWindow* CreateInstance(Args&&... args) {
    void* memory = qx_mem_alloc(sizeof(CRefWindow));
    if (!memory) return nullptr;
    return ::new (memory) CRefWindow(std::forward<Args>(args)...);
  }

  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD msgMapId) override {
    // The handler's reference, given back however the handler leaves, by exception too.
    InterlockedIncrement(&m_refCount);
    RefWindowRef<T> handlerRef(this);
    return T::ProcessWindowMessage(wnd, msg, wParam, lParam, result, msgMapId);
  }

  // The record counts its own references (Release is the count's other half, not a client's).
  ULONG Release() override {
    LONG left = InterlockedDecrement(&m_refCount);
    if (left <= 0 && !tuviIsWindow(this->GetTuviWindow())) delete this;
    return static_cast<ULONG>(left < 0 ? 0 : left);
  }

  LONG RefCount() const { return InterlockedRead(&m_refCount); }

  // The memory goes back to the toolkit's allocator.
  static void operator delete(void* p) { qx_mem_free(p); }

 private:
  ~CRefWindow() override = default;
  LONG volatile m_refCount = 1;
};
