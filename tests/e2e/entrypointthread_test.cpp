// DllGetClassObject checks, in debug builds, that the host calls it on the UI thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "host/pluginclassids.h"
#include "hostsim/moduleloader.h"
#include "win32/comptr.h"
#include "win32/uithread.h"

namespace {

// The same request is made on the test's thread, which must raise no report, and then on a second
// thread, which must raise exactly one and still succeed.
TEST(EntryPointThreadTest, ClassObjectAskedOffTheUiThreadIsReported) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check is compiled in debug builds only";
#else
  hostsim::ModuleLoader loader;
  ASSERT_TRUE(loader.load(hostsim::ModuleLoader::defaultModulePath())) << loader.error();
  std::vector<std::string> violations;
  auto previous = win32::setUiThreadViolationHandler(
      [&violations](const char*, int, const char* function) { violations.push_back(function ? function : ""); });
  auto ask = [&loader] {
    // Releases the factory when the lambda ends, so neither call keeps the module loaded.
    win32::ComPtr<IClassFactory> factory;
    EXPECT_EQ(loader.getClassObject(CLSID_TrovialPlugin, IID_IClassFactory, factory.ReceiveVoid()), S_OK);
  };
  ask();
  EXPECT_TRUE(violations.empty());
  std::thread worker(ask);
  // Joined before the list is read, so the two threads never use it at the same time.
  worker.join();
  // The handler refers to a local vector, so the previous one goes back before that vector is
  // destroyed.
  win32::setUiThreadViolationHandler(previous);
  EXPECT_EQ(violations, std::vector<std::string>{"DllGetClassObject"});
  EXPECT_EQ(loader.canUnloadNow(), S_OK);
#endif
}

}  // namespace
