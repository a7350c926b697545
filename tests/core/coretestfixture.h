// The module's core fixture: the UI loop with its manual clock, the framework sim, the simulated
// host runtime, and a service context over both.
#pragma once

#include <memory>

#include "core/ztcontext.h"
#include "hostsim/pluginruntime.h"
#include "ondra/sim/simframework.h"
#include "ondra/sim/simservices.h"
#include "uiloopfixture.h"

class CoreTest : public UiLoopTest {
 protected:
  void SetUp() override {
    UiLoopTest::SetUp();
    sim = ondrasim::SimFramework::create();
    context = std::make_shared<ZTContextImpl>(sim.get(), &runtime, nullptr);
  }
  void TearDown() override {
    context.reset();
    sim.reset();
    UiLoopTest::TearDown();
  }
  ondrasim::SimConfigService& config() { return *sim->configService(); }

  hostsim::PluginRuntime runtime;
  std::shared_ptr<ondrasim::SimFramework> sim;
  std::shared_ptr<ZTContext> context;
};
