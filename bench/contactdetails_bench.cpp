// The details pane's answer to a selected group header: the shown contact is looked for among the
// members of the groups of that name, here last in a group of N members (1,000 and 25,000).
// Goal: linear in N.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "contactcard/contactdetailscontroller.h"
#include "contactcard/contactdetailsviewimpl.h"
#include "core/selectioncontextbuilders.h"
#include "core/ztcontext.h"
#include "host/selectioncontext.h"
#include "hostsim/pluginruntime.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simframework.h"
#include "ondra/sim/simservices.h"

namespace {

void BM_OnGroupSelected(benchmark::State& state) {
  auto sim = ondrasim::SimFramework::create();
  hostsim::PluginRuntime runtime;
  auto context = std::make_shared<ZTContextImpl>(sim.get(), &runtime, nullptr);
  auto service = sim->contactService();
  auto group = service->seedGroup("Team", "Team", ondrasim::GroupKind::User);
  std::shared_ptr<ondrasim::SimContact> last;
  for (int i = 0; i < state.range(0); ++i) {
    last = service->addPerson("person" + std::to_string(i) + "@example.com");
    group->seedMember(last);
  }
  // A view without a window: the controller's path, not the drawing.
  auto controller = std::make_shared<ContactDetailsController>(nullptr, context, nullptr);
  controller->setView(std::make_shared<ContactDetailsViewImpl>(&runtime, false));
  auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
  addContactToSelectionContext(L"Team", false, last, selection);
  controller->OnContactSelected(last, selection);
  for (auto _ : state) {
    controller->OnGroupSelected(L"Team");
    benchmark::DoNotOptimize(controller->currentContact());
  }
  state.SetComplexityN(state.range(0));
  state.counters["members"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OnGroupSelected)->Arg(1000)->Arg(25000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

}  // namespace
