// A sim framework over the small directory fixture, on the test's manual UI loop.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "ondra/sim/simframework.h"
#include "ondra/sim/simservices.h"
#include "uiloopfixture.h"

// Without the environment variable, paths are relative to the working directory, so the tests then
// have to be started from the source root.
inline std::string sourcePath(const std::string& relative) {
  const char* root = std::getenv("QUILLO_SOURCE_DIR");
  return std::string(root ? root : ".") + "/" + relative;
}

class SimTest : public UiLoopTest {
 protected:
  void SetUp() override {
    UiLoopTest::SetUp();
    sim = ondrasim::SimFramework::create();
    std::string error;
    // A failed assertion in SetUp makes the test framework skip the test body, so tests can rely
    // on a loaded directory.
    ASSERT_TRUE(sim->loadDirectoryFile(sourcePath("tests/ondra/data/directory_small.json"), &error)) << error;
    contacts = sim->contactService();
  }

  std::shared_ptr<ondrasim::SimContact> person(const std::string& id) { return contacts->person(id); }
  std::shared_ptr<OndraUnified::ContactGroup> group(const std::string& id) { return contacts->findContactGroup(id); }
  // Keeps the list's order. A null list gives an empty result, so a test that must tell the two
  // apart has to check the pointer itself.
  static std::vector<std::string> ids(const OndraUnified::SharedList<OndraUnified::Contact>& list) {
    std::vector<std::string> out;
    if (list) {
      for (const auto& c : *list) out.push_back(c->getId());
    }
    return out;
  }

  std::shared_ptr<ondrasim::SimFramework> sim;
  std::shared_ptr<ondrasim::SimContactService> contacts;
};
