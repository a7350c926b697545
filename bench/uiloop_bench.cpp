// The UI loop under many timers: starting, cancelling and firing N one-shot timers.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "win32/uiloop.h"

static void BM_TimersStartAndFire(benchmark::State& state) {
  auto& loop = win32::UiLoop::instance();
  auto clock = std::make_shared<win32::ManualClock>();
  loop.setClock(clock);
  const auto n = static_cast<std::uint32_t>(state.range(0));
  for (auto _ : state) {
    std::size_t fired = 0;
    for (std::uint32_t i = 0; i < n; ++i) loop.startTimer(i % 1000, [&fired] { ++fired; });
    loop.advance(1000);
    benchmark::DoNotOptimize(fired);
  }
  loop.reset();
}
BENCHMARK(BM_TimersStartAndFire)->Arg(1000)->Arg(10000);
