// The module's COM entry points, through the real shared object loaded as the host loads it.
#include <gtest/gtest.h>

#include "host/pluginclassids.h"
#include "hostsim/moduleloader.h"
#include "win32/module.h"

namespace {

// Each test loads the module through a loader of its own. TearDown asks whether the module could
// be unloaded, so a test must release what it obtained or it fails there.
class EntryPointsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(loader.load(hostsim::ModuleLoader::defaultModulePath())) << loader.error(); }
  void TearDown() override { EXPECT_EQ(loader.canUnloadNow(), S_OK) << "an object outlived its test"; }

  // The factory comes back with one reference, which the caller has to release.
  IClassFactory* factory() {
    IClassFactory* f = nullptr;
    EXPECT_EQ(loader.getClassObject(CLSID_TrovialPlugin, IID_IClassFactory, reinterpret_cast<void**>(&f)), S_OK);
    return f;
  }
  hostsim::ModuleLoader loader;
};

// An id that the plugin supports neither as an interface nor as a class. CLSID and IID are the
// same GUID type, so it serves for both.
const IID IID_Other = {0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};

struct ClassObjectCase {
  const char* name;
  CLSID clsid;
  IID iid;
  bool nullOut;
  HRESULT expected;
};

TEST_F(EntryPointsTest, DllGetClassObjectTable) {
  CLSID nearMiss = CLSID_TrovialPlugin;
  nearMiss.Data4[7] ^= 1;  // the last byte counts too
  const ClassObjectCase cases[] = {
      {"class factory", CLSID_TrovialPlugin, IID_IClassFactory, false, S_OK},
      {"IUnknown", CLSID_TrovialPlugin, IID_IUnknown, false, S_OK},
      {"other interface", CLSID_TrovialPlugin, IID_Other, false, E_NOINTERFACE},
      {"other class", IID_Other, IID_IClassFactory, false, CLASS_E_CLASSNOTAVAILABLE},
      {"last byte differs", nearMiss, IID_IClassFactory, false, CLASS_E_CLASSNOTAVAILABLE},
      {"null out pointer", CLSID_TrovialPlugin, IID_IClassFactory, true, E_POINTER},
  };
  for (const auto& c : cases) {
    // A value that is neither null nor a real object, so a pointer left untouched can be told from
    // one that was set to null.
    void* sentinel = reinterpret_cast<void*>(0x1234);
    void* out = sentinel;
    HRESULT hr = loader.getClassObject(c.clsid, c.iid, c.nullOut ? nullptr : &out);
    EXPECT_EQ(hr, c.expected) << c.name;
    if (hr == S_OK) {
      ASSERT_NE(out, nullptr);
      // The live factory alone keeps the module loaded; its release on the next line lets it go
      // again.
      EXPECT_EQ(loader.canUnloadNow(), S_FALSE) << c.name;
      static_cast<IUnknown*>(out)->Release();
    } else if (hr == E_NOINTERFACE) {
      EXPECT_EQ(out, nullptr) << c.name;
    } else {
      EXPECT_EQ(out, sentinel) << c.name << ": out pointer must stay untouched";
    }
    EXPECT_EQ(loader.canUnloadNow(), S_OK) << c.name << ": no object or count left behind";
  }
}

TEST_F(EntryPointsTest, EachCallMakesADistinctFactoryAndEachKeepsTheModule) {
  IClassFactory* a = factory();
  IClassFactory* b = factory();
  EXPECT_NE(a, b);
  // Releasing one factory must not free the module while the other is alive.
  a->Release();
  EXPECT_EQ(loader.canUnloadNow(), S_FALSE);
  b->Release();
  EXPECT_EQ(loader.canUnloadNow(), S_OK);
}

TEST_F(EntryPointsTest, PluginObjectKeepsTheModuleAfterItsFactoryIsGone) {
  IClassFactory* f = factory();
  IUnknown* plugin = nullptr;
  ASSERT_EQ(f->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&plugin)), S_OK);
  // Zero means the factory is gone, so the plugin object holds no reference to it and the S_FALSE
  // below is due to the plugin alone.
  EXPECT_EQ(f->Release(), 0u);
  EXPECT_EQ(loader.canUnloadNow(), S_FALSE);
  EXPECT_EQ(plugin->AddRef(), 2u);
  EXPECT_EQ(plugin->Release(), 1u);
  EXPECT_EQ(plugin->Release(), 0u);
  EXPECT_EQ(loader.canUnloadNow(), S_OK);
}

TEST_F(EntryPointsTest, CreateInstanceRefusals) {
  IClassFactory* f = factory();
  // Starts non-null so that the null check below proves that the refused interface query cleared
  // it.
  void* out = reinterpret_cast<void*>(0x1);
  // Aggregation is refused for a non-null outer object; the factory merely serves as a pointer at
  // hand.
  EXPECT_EQ(f->CreateInstance(reinterpret_cast<IUnknown*>(f), IID_IUnknown, &out), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(f->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
  EXPECT_EQ(f->CreateInstance(nullptr, IID_Other, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  f->Release();
  EXPECT_EQ(loader.canUnloadNow(), S_OK);  // refused objects were destroyed at once
}

TEST_F(EntryPointsTest, LockServerAndRegistrationDoNothing) {
  IClassFactory* f = factory();
  // Neither call is supported, so locking leaves no count that would keep the module loaded once
  // the factory is released.
  EXPECT_EQ(f->LockServer(TRUE), E_NOTIMPL);
  EXPECT_EQ(f->LockServer(FALSE), E_NOTIMPL);
  f->Release();
  EXPECT_EQ(loader.canUnloadNow(), S_OK);
  EXPECT_EQ(loader.registerServer(), S_FALSE);
  EXPECT_EQ(loader.unregisterServer(), S_FALSE);
  EXPECT_EQ(loader.dllMain(DLL_THREAD_ATTACH), TRUE);
}

}  // namespace
