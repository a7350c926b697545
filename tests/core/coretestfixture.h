// The module's core fixture: the shared module UI base with its services (the framework sim, the
// simulated host runtime, a service context over both) and no markup.
#pragma once

#include "moduleuitest.h"

class CoreTest : public ModuleUiTest {
 protected:
  CoreTest() {
    m_loadMarkup = false;
    m_contextModule = nullptr;
  }
};
