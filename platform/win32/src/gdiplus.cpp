/*
 * Hands out startup tokens and keeps the list of those not yet shut down, behind one mutex.
 * Startup appends a token, shutdown tells the observer and then drops it, and the win32 functions
 * read the count or replace the observer.
 */
#include "win32/gdiplus.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct GdiplusState {
  std::mutex mutex;
  std::vector<ULONG_PTR> live;
  ULONG_PTR next = 1;
  std::function<void(ULONG_PTR)> observer;
};

GdiplusState& state() {
  static GdiplusState s;
  return s;
}

}  // namespace

namespace Gdiplus {

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* /*output*/) {
  if (!token || !input || input->GdiplusVersion != 1) return InvalidParameter;
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  *token = s.next++;
  s.live.push_back(*token);
  return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
  auto& s = state();
  std::function<void(ULONG_PTR)> observer;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (std::find(s.live.begin(), s.live.end(), token) == s.live.end()) return;
    observer = s.observer;
  }
  // Runs on a copy with the mutex released, so the observer may call gdiplusLiveStarts without
  // deadlock. The token still counts as live here, because the erase comes after.
  if (observer) observer(token);
  std::lock_guard<std::mutex> lock(s.mutex);
  s.live.erase(std::remove(s.live.begin(), s.live.end(), token), s.live.end());
}

}  // namespace Gdiplus

namespace win32 {

std::size_t gdiplusLiveStarts() {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.live.size();
}

void setGdiplusShutdownObserver(std::function<void(ULONG_PTR token)> observer) {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.observer = std::move(observer);
}

}  // namespace win32
