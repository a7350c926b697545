// What every bench of the module's windows starts from: the manual clock, the module's markup
// loaded, and a visible host window for the windows under test.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/moduleglobals.h"
#include "core/tuviresources.h"
#include "core/ztcontext.h"
#include "ondra/sim/simframework.h"
#include "tuvi/app.h"
#include "win32/uiloop.h"
#include "win32/window.h"

inline HINSTANCE benchModule() { return trovialModule().GetResourceInstance(); }

inline HWND startUiBench(RECT hostRect) {
  win32::UiLoop::instance().setClock(std::make_shared<win32::ManualClock>());
  registerTuviResources(benchModule());
  QX::CTuviApp::GetCurrentSession()->LoadResource(benchModule(), L"TUVIRES.XML", L"");
  win32::WindowCreateInfo info;
  info.className = L"hub";
  info.style = WS_VISIBLE;
  info.rect = hostRect;
  return win32::createWindow(info);
}

// Hands `results` to `deliver` (a page, whether more follow) in pages of `pageSize`, as a search
// that pages its answers delivers them.
template <class T, class Deliver>
void deliverInPages(const std::vector<std::shared_ptr<T>>& results, std::size_t pageSize, Deliver&& deliver) {
  for (std::size_t first = 0; first < results.size(); first += pageSize) {
    const std::size_t last = std::min(results.size(), first + pageSize);
    deliver(std::make_shared<std::vector<std::shared_ptr<T>>>(results.begin() + static_cast<long>(first),
                                                              results.begin() + static_cast<long>(last)),
            last < results.size());
  }
}

// A hub search page of type `Page` in a visible host window of `hostRect`, over a signed-in
// framework sim, with the `Result`s a bench fills in and hands to it; the page goes before the
// window, the context and the sim.
template <class Page, class Result>
struct HubPageBench {
  explicit HubPageBench(RECT hostRect) {
    host = startUiBench(hostRect);
    sim = ondrasim::SimFramework::create();
    sim->signIn();
    context = std::make_shared<ZTContextImpl>(sim.get(), nullptr, benchModule());
    context->setLoggedIn(true);
  }
  ~HubPageBench() {
    page.reset();
    win32::UiLoop::instance().runUntilIdle();
    DestroyWindow(host);
    context.reset();
    sim.reset();
  }
  HubPageBench(const HubPageBench&) = delete;
  HubPageBench& operator=(const HubPageBench&) = delete;

  // Makes the page in the host window, shown, with `searchText` as its search text.
  template <class... Args>
  void showPage(const std::wstring& searchText, Args&&... args) {
    page = std::make_shared<Page>(std::forward<Args>(args)...);
    page->create(tuviFromHwnd(host));
    page->show();
    page->setSearchText(searchText);
  }

  HWND host = nullptr;
  std::shared_ptr<ondrasim::SimFramework> sim;
  std::shared_ptr<ZTContext> context;
  std::shared_ptr<Page> page;
  std::vector<std::shared_ptr<Result>> results;
};
