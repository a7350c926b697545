// The self-populating picking box's chips, in the real box (markup, stack panel, the framework
// sim's contacts and presence): one chip picked into and removed from a box of N chips; 300 chips
// picked one at a time and removed from the last; one presence change in a box of N chips.
// Goals: one insertion may cost more as chips grow, but not with the square of their number
// (300 picks one at a time stay far from 300 squared); a presence change updates the chips of
// that address in place, without a relayout.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tests/search/recordingoverlay.h"
#include "core/moduleglobals.h"
#include "core/tuviresources.h"
#include "core/ztcontext.h"
#include "host/selectioncontext.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simframework.h"
#include "ondra/sim/simpresenceservice.h"
#include "ondra/sim/simservices.h"
#include "quilloutils/stringutils.h"
#include "search/contactsubitem.h"
#include "search/selfpopulatingsearchboxpanel.h"
#include "tuvi/app.h"
#include "uibenchhost.h"
#include "win32/uiloop.h"
#include "win32/window.h"

namespace {

HINSTANCE module() { return benchModule(); }

std::string addressOf(int i) { return "person" + std::to_string(i) + "@example.com"; }

// A type-1 picking box in a host window over a sim directory of `people` people.
struct ChipHarness {
  explicit ChipHarness(int people) {
    host = startUiBench({0, 0, 312, 40});
    sim = ondrasim::SimFramework::create();
    sim->signIn();
    for (int i = 0; i < people; ++i) {
      auto person = sim->contactService()->addPerson(addressOf(i));
      person->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, "Person " + std::to_string(i));
    }
    context = std::make_shared<ZTContextImpl>(sim.get(), nullptr, module());
    context->setLoggedIn(true);
    box = std::make_shared<SelfPopulatingSearchBoxPanel>(context, 201, L"PickArea", L"Add people", 1, nullptr, false);
    box->Initialize(nullptr, host);
    box->SetOverlayWindow(std::make_shared<RecordingOverlay>());
  }
  ~ChipHarness() {
    box->Destroy();
    box.reset();
    win32::UiLoop::instance().runUntilIdle();
    DestroyWindow(host);
    context.reset();
    sim.reset();
  }
  void pick(int i) const {
    auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
    auto entry = std::make_unique<QuilloSelectionContextEntry>();
    entry->SetAddress(quilloutils::toWideString(addressOf(i)).c_str());
    selection->AddEntry(std::move(entry));
    box->ActivateSelection(selection);
  }
  void removeLast() const { box->RemoveContactSubItem(box->GetChip(box->GetChipCount() - 1)); }

  HWND host = nullptr;
  std::shared_ptr<ondrasim::SimFramework> sim;
  std::shared_ptr<ZTContext> context;
  std::shared_ptr<SelfPopulatingSearchBoxPanel> box;
};

// One chip picked into a box of N chips and taken out again.
void BM_PickOneChipAtCount(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ChipHarness harness(count + 1);
  for (int i = 0; i < count; ++i) harness.pick(i);
  for (auto _ : state) {
    harness.pick(count);
    harness.removeLast();
  }
  if (harness.box->GetChipCount() != count) state.SkipWithError("chips lost");
  state.SetComplexityN(count);
}
BENCHMARK(BM_PickOneChipAtCount)->Arg(25)->Arg(100)->Arg(299)->Complexity()->Unit(benchmark::kMicrosecond);

// 300 chips picked one at a time, then removed from the last.
void BM_FillAndEmpty300Chips(benchmark::State& state) {
  ChipHarness harness(300);
  for (auto _ : state) {
    for (int i = 0; i < 300; ++i) harness.pick(i);
    while (harness.box->GetChipCount() > 0) harness.removeLast();
  }
  state.counters["per_chip"] = benchmark::Counter(300.0 * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FillAndEmpty300Chips)->Unit(benchmark::kMillisecond);

// One presence change of a picked contact in a box of N chips: its chip's icon, nothing moved.
void BM_PresenceChangeAmongChips(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ChipHarness harness(count);
  for (int i = 0; i < count; ++i) harness.pick(i);
  auto changed = harness.sim->contactService()->person(addressOf(count / 2));
  int round = 0;
  for (auto _ : state) {
    harness.sim->presenceService()->setPresence(changed, ++round % 2 ? 2 : 0);
  }
  auto* chip = static_cast<ContactSubItem*>(harness.box->GetChip(count / 2));
  if (chip->GetPresenceCategory() != (round % 2 ? 2 : 0)) state.SkipWithError("the chip missed the change");
  state.SetComplexityN(count);
}
BENCHMARK(BM_PresenceChangeAmongChips)->Arg(25)->Arg(100)->Arg(300)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
