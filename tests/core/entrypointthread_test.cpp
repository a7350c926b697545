// The class factory and the import entry points check, in debug builds, that they are called on
// the UI thread (DllGetClassObject is checked through the shared object, in the e2e tests).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/plugin/pluginfactory.h"
#include "import/importexports.h"
#include "uithreadviolations.h"
#include "win32/com.h"
#include "win32/comptr.h"
#include "win32/uithread.h"

namespace {

class EntryPointThreadTest : public testing::Test {
 protected:
  UiThreadViolations recorded;
  std::vector<std::string>& violations = recorded.names;
};

TEST_F(EntryPointThreadTest, FactoryAndImportEntryPointsReportCallsOffTheUiThread) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check is compiled in debug builds only";
#else
  win32::ComPtr<IClassFactory> factory;
  ASSERT_EQ(CPluginFactory::create(IID_IClassFactory, factory.ReceiveVoid()), S_OK);
  win32::ComPtr<IUnknown> object;
  EXPECT_EQ(factory->CreateInstance(factory.Get(), IID_IUnknown, object.ReceiveVoid()), CLASS_E_NOAGGREGATION);
  EXPECT_TRUE(violations.empty());

  UiThreadViolations::offUiThread([&factory] {
    win32::ComPtr<IUnknown> object;
    // Aggregation is refused before anything is made.
    EXPECT_EQ(factory->CreateInstance(factory.Get(), IID_IUnknown, object.ReceiveVoid()), CLASS_E_NOAGGREGATION);
  });
  UiThreadViolations::offUiThread([] { ImportContactsFromFile_importFile(nullptr, nullptr); });
  EXPECT_EQ(violations, (std::vector<std::string>{"CreateInstance", "ImportContactsFromFile_importFile"}));
#endif
}

}  // namespace
