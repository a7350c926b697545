// The group row of a new custom contact, filled from the framework sim: 10 and 1,000 groups with
// names of 20 and 200 characters (every name wider than the drop-down, so every entry is cut),
// and the cut of one entry alone as the name grows.
// Goal: the cut takes a few measurements per entry, not one per removed character, so the fill
// grows with the groups and only a little faster than the name's length.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "contactcard/groupprofileitem.h"
#include "contactcard/profileitemowner.h"
#include "contactcard/profileitempanel.h"
#include "core/moduleglobals.h"
#include "core/tuviresources.h"
#include "core/ztcontext.h"
#include "ondra/sim/simcontactservice.h"
#include "ondra/sim/simframework.h"
#include "tuvi/app.h"
#include "tuvi/render.h"
#include "win32/gdiplus.h"
#include "win32/uiloop.h"
#include "win32/window.h"

namespace {

HINSTANCE module() { return trovialModule().GetResourceInstance(); }

// The least of a profile window: a create-mode window over the markup's rows list.
class BenchOwner : public ProfileItemOwner {
 public:
  bool IsCreateMode() const override { return true; }
  bool IsEditState() const override { return true; }
  bool IsDestroying() const override { return false; }
  std::shared_ptr<OndraUnified::Contact> GetContact() const override { return nullptr; }
  HTUVIWND GetOwnerWindow() const override { return window; }
  std::shared_ptr<IContactListPanel> GetContactListPanel() const override { return nullptr; }
  int GetFilledItemCount() const override { return 0; }
  void ChangeFilledItemCount(int) override {}
  void UpdateWindowLayout() override {}
  void RefreshErrorBars() override {}
  void UpdateCreateButton() override {}
  void UpdateSaveButton() override {}
  void AddEmptyPhoneItem() override {}
  HTUVIWND window = nullptr;
};

struct GroupRowHarness {
  GroupRowHarness(int groups, int nameLength) {
    registerTuviResources(module());
    QX::CTuviApp::GetCurrentSession()->LoadResource(module(), L"TUVIRES.XML", L"");
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr);
    win32::WindowCreateInfo info;
    info.className = L"hub";
    info.style = WS_VISIBLE;
    info.rect = {0, 0, 480, 630};
    host = win32::createWindow(info);
    sim = ondrasim::SimFramework::create();
    for (int g = 0; g < groups; ++g) {
      std::string name = "Group " + std::to_string(g) + " ";
      name.resize(static_cast<std::size_t>(nameLength), 'x');
      sim->contactService()->seedGroup("g" + std::to_string(g), name, ondrasim::GroupKind::User);
    }
    context = std::make_shared<ZTContextImpl>(sim.get(), nullptr, module());
    owner = std::make_shared<BenchOwner>();
    tuviCreateByObjectID(&owner->window, tuviFromHwnd(host), module(), 3614, nullptr);
    panel = std::make_unique<ProfileItemPanel>(context);
    panel->create(nullptr, owner, tuviGetDlgItem(owner->window, 3631));
  }
  ~GroupRowHarness() {
    panel->unbindAll();
    panel.reset();
    context.reset();
    sim.reset();
    DestroyWindow(host);
    Gdiplus::GdiplusShutdown(gdiplus);
    win32::UiLoop::instance().runUntilIdle();
    tuvi::resetToolkit();
  }

  ULONG_PTR gdiplus = 0;
  HWND host = nullptr;
  std::shared_ptr<ondrasim::SimFramework> sim;
  std::shared_ptr<ZTContext> context;
  std::shared_ptr<BenchOwner> owner;
  std::unique_ptr<ProfileItemPanel> panel;
};

void BM_GroupRowFill(benchmark::State& state) {
  const int groups = static_cast<int>(state.range(0));
  GroupRowHarness harness(groups, static_cast<int>(state.range(1)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(harness.panel->addGroupItem(harness.owner));
    state.PauseTiming();
    harness.panel->unbindAll();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * groups);
}
BENCHMARK(BM_GroupRowFill)
    ->ArgsProduct({{10, 1000}, {20, 200}})
    ->ArgNames({"groups", "nameLength"})
    ->Unit(benchmark::kMillisecond);

void BM_GroupEntryCut(benchmark::State& state) {
  GroupRowHarness harness(0, 0);
  const std::wstring name(static_cast<std::size_t>(state.range(0)), L'w');
  const GXFont font{14, 0, L"Segoe UI"};
  HWND window = tuviGetHWND(harness.owner->window);
  for (auto _ : state) benchmark::DoNotOptimize(GroupProfileItem::FitEntry(name, window, &font, 145));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GroupEntryCut)->RangeMultiplier(4)->Range(20, 5120)->Complexity(benchmark::oNLogN);

}  // namespace
