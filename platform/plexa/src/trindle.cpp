/*
 * Records named windows, and the calls that register or unregister them, in memory. Callers write
 * through the interface pointer, while the static functions read or clear the same single
 * recorder. One mutex guards both lists, and readers get copies, so later calls do not change what
 * they hold.
 */
#include "plexa/trindle.h"

#include <algorithm>
#include <mutex>

namespace plexa {

namespace {

class RecordingTrindle : public ITrindle {
 public:
  void registerWindow(const std::wstring& name, HWND window) override {
    std::lock_guard lock(mutex);
    calls.push_back(L"registerWindow " + name);
    // Removing the old entry first keeps names unique: registering "a" twice leaves only the
    // second window, moved to the end, though the call list shows both calls.
    windows.erase(std::remove_if(windows.begin(), windows.end(), [&](const auto& w) { return w.first == name; }),
                  windows.end());
    windows.emplace_back(name, window);
  }
  void unregisterWindow(const std::wstring& name) override {
    std::lock_guard lock(mutex);
    // Logged even when no window has that name.
    calls.push_back(L"unregisterWindow " + name);
    windows.erase(std::remove_if(windows.begin(), windows.end(), [&](const auto& w) { return w.first == name; }),
                  windows.end());
  }

  std::mutex mutex;
  std::vector<std::pair<std::wstring, HWND>> windows;
  std::vector<std::wstring> calls;
};

RecordingTrindle& facility() {
  static RecordingTrindle t;
  return t;
}

}  // namespace

ITrindle* Trindle::GetInterface() { return &facility(); }

std::vector<std::pair<std::wstring, HWND>> Trindle::registeredWindows() {
  std::lock_guard lock(facility().mutex);
  return facility().windows;
}

std::vector<std::wstring> Trindle::calls() {
  std::lock_guard lock(facility().mutex);
  return facility().calls;
}

void Trindle::reset() {
  std::lock_guard lock(facility().mutex);
  facility().windows.clear();
  facility().calls.clear();
}

}  // namespace plexa
