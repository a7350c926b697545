// The contact list's dialogs over the module's own markup, the framework sim and the simulated
// host runtime, run modally over a hub window. A run takes a list of steps; each step is one
// user action inside the running dialog, taken when the modal loop is idle.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../core/tuvifixture.h"
#include "core/tuviwindow.h"
#include "core/ztcontext.h"
#include "hostsim/pluginruntime.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simcontactservice.h"
#include "ondra/sim/simframework.h"
#include "rasmo/iconsutils.h"
#include "tuvi/render.h"
#include "win32/gdiplus.h"

// A manager mix-in of the plug-in on its own: the context it is given, IUnknown answered here.
template <class Manager>
class StandaloneManager : public Manager {
 public:
  explicit StandaloneManager(std::shared_ptr<ZTContext> context) : m_context(std::move(context)) {}
  std::shared_ptr<ZTContext> getContext() override { return m_context; }
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

 private:
  std::shared_ptr<ZTContext> m_context;
};

class DialogTest : public ModuleTuviTest {
 protected:
  using Step = std::function<void()>;

  void SetUp() override {
    ModuleTuviTest::SetUp();
    sim = ondrasim::SimFramework::create();
    context = std::make_shared<ZTContextImpl>(sim.get(), &runtime, module());
    context->setHubWindow(host);
    rasmo::clearIconLoads();
    // The picker measures its entries with GDI+, which the plug-in starts at initialisation.
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_gdiplus, &input, nullptr);
  }
  void TearDown() override {
    context->closeAllWindows();
    runUntilIdle();
    Gdiplus::GdiplusShutdown(m_gdiplus);
    context.reset();
    sim.reset();
    ModuleTuviTest::TearDown();
  }
  ondrasim::SimContactService& contacts() { return *sim->contactService(); }
  void seedGroup(const std::string& id, const std::string& name, ondrasim::GroupKind kind = ondrasim::GroupKind::User) {
    contacts().seedGroup(id, name, kind);
  }

  // Runs the dialog over the hub window; its result, -1 when the steps ran out first.
  template <class Dialog>
  int run(Dialog& dialog, std::vector<Step> steps) {
    std::size_t next = 0;
    loop().setIdleSource([&] {
      if (next >= steps.size()) return false;
      steps[next++]();
      return true;
    });
    int result = static_cast<int>(dialog.DoModal(host, module()));
    loop().setIdleSource(nullptr);
    return result;
  }
  static HTUVIWND item(HTUVIWND dialog, int id) { return tuviGetDlgItem(dialog, id); }
  static bool enabled(HTUVIWND dialog, int id) { return IsWindowEnabled(tuviGetHWND(item(dialog, id))) != FALSE; }
  static bool visible(HTUVIWND dialog, int id) { return IsWindowVisible(tuviGetHWND(item(dialog, id))) != FALSE; }
  static std::wstring text(HTUVIWND dialog, int id) { return CTuviWindow(item(dialog, id)).GetWindowText(); }
  // Replaces the edit's text the way typing does: one change per character.
  static void typeInto(HTUVIWND dialog, int id, const std::wstring& typed) {
    HTUVIWND edit = item(dialog, id);
    CTuviWindow(edit).SetWindowText(L"");
    tuvi::typeText(edit, typed);
  }
  static void press(HTUVIWND window, int key) { tuvi::keyPress(window, key); }
  static void command(HTUVIWND dialog, WORD id, WORD code = 0) {
    SendMessageW(tuviGetHWND(dialog), WM_COMMAND, MAKEWPARAM(id, code), 0);
  }

  hostsim::PluginRuntime runtime;
  std::shared_ptr<ondrasim::SimFramework> sim;
  std::shared_ptr<ZTContextImpl> context;

 private:
  ULONG_PTR m_gdiplus = 0;
};
