// Fixture of the module's toolkit tests: the shared module UI base with the module's resources
// loaded for the module instance and a visible host window to build under.
#pragma once

#include "moduleuitest.h"

class ModuleTuviTest : public ModuleUiTest {
 protected:
  ModuleTuviTest() {
    m_makeHostWindow = true;
    m_withServices = false;
  }
  static HINSTANCE module() { return resourceModule(); }
};
