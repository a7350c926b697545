// CRefWindow<T>: a toolkit window item of the module (a list row, a chip) with a reference count,
// allocated from the toolkit's memory. The count starts at 1 and changes only by interlocked
// operations. An item released to 0 while its window lives stays until a release after the
// window is gone; a message handler holds a reference while it runs, so an item released from
// inside its own handler outlives that handler.
//
// T provides ProcessWindowMessage and Release (virtual) and GetTuviWindow().
#pragma once

#include <new>
#include <utility>

#include "tuvi/tuvi.h"
#include "win32/com.h"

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
    InterlockedIncrement(&m_refCount);
    // Releases the handler's reference however the handler leaves, by exception too.
    struct ReleaseOnExit {
      CRefWindow* self;
      ~ReleaseOnExit() { self->Release(); }
    } guard{this};
    return T::ProcessWindowMessage(wnd, msg, wParam, lParam, result, msgMapId);
  }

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
