/*
 * Checks that exceptions stop at the module's boundary and turn into plain answers. Operations run
 * through guardedCall, which answers with a failure code, while a panel and a dialog share one
 * handler that throws on request. Errors go to the runtime that the caller or the window supplies,
 * or to the debugger output when there is none. The fixture captures that output and picks the
 * error records out of the runtime's log.
 */
#include "core/comboundary.h"

#include <functional>
#include <stdexcept>

#include "core/tuvidialog.h"
#include "core/tuvimsgmap.h"
#include "hostsim/pluginruntime.h"
#include "plexa/log.h"
#include "tuvifixture.h"
#include "win32/debug.h"

namespace {
class ThrowingDialog;
}
// The specialization must come before anything that uses the template for ThrowingDialog, hence
// the forward declaration above. It sits outside the unnamed namespace because a template is
// specialized in a namespace that encloses it.
template <>
struct TuviDialogObject<ThrowingDialog> {
  static constexpr int id = 3374;
};

namespace {

constexpr UINT kThrow = WM_USER + 1;
constexpr UINT kAnswer = WM_USER + 2;

// Throws on kThrow, answers 7 to kAnswer.
BOOL handle(UINT msg, LRESULT& result) {
  if (msg == kThrow) throw std::runtime_error("handler broke");
  if (msg != kAnswer) return FALSE;
  result = 7;
  return TRUE;
}

// The log runtime of both test windows.
struct LogsTo {
  // Not owned; the fixture's runtime outlives the windows, which are locals of the tests.
  IPluginRuntime* runtime;
  IPluginRuntime* GetPluginRuntime() const { return runtime; }
};

class ThrowingPanel : public CTuviWindowImpl<ThrowingPanel>, public LogsTo {
 public:
  explicit ThrowingPanel(IPluginRuntime* runtime) : LogsTo{runtime} {}
  BOOL ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM, LPARAM, LRESULT& result, DWORD) override {
    return handle(msg, result);
  }
};

class ThrowingDialog : public CTuviDialogImpl<ThrowingDialog>, public LogsTo {
 public:
  explicit ThrowingDialog(IPluginRuntime* runtime) : LogsTo{runtime} {}
  BOOL ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM, LPARAM, LRESULT& result, DWORD) override {
    return handle(msg, result);
  }
};

class ComBoundaryTest : public ModuleTuviTest {
 protected:
  // Error records also go to the debugger output; kept off the test's output.
  void SetUp() override {
    ModuleTuviTest::SetUp();
    win32::setDebugOutputCapture(true);
  }
  void TearDown() override {
    win32::setDebugOutputCapture(false);
    win32::clearCapturedDebugOutput();
    ModuleTuviTest::TearDown();
  }
  // Returns copies of the error-level records, so a list taken earlier does not grow with later
  // calls.
  std::vector<hostsim::LogRecord> errors() const {
    std::vector<hostsim::LogRecord> found;
    for (const auto& record : runtime.logRecords()) {
      if (record.level == plexa::kLogError) found.push_back(record);
    }
    return found;
  }
  hostsim::PluginRuntime runtime;
};

TEST_F(ComBoundaryTest, AnOperationAnswersItsResultOrAFailureCodeWithAnErrorRecord) {
  // bad_alloc is derived from std::exception yet must give E_OUTOFMEMORY and not E_FAIL, and the
  // thrown int has no text of its own to log.
  const struct {
    const char* name;
    std::function<HRESULT()> body;
    HRESULT answer;
    const wchar_t* logged;  // null: no record
  } cases[] = {
      {"answers", [] { return S_FALSE; }, S_FALSE, nullptr},
      {"out of memory", []() -> HRESULT { throw std::bad_alloc(); }, E_OUTOFMEMORY, L"bad_alloc"},
      {"a standard exception", []() -> HRESULT { throw std::logic_error("no hub"); }, E_FAIL, L": no hub"},
      {"anything else", []() -> HRESULT { throw 42; }, E_FAIL, L"boundary"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is shared by the cases, so each one compares the count before and after its own
    // call.
    const std::size_t before = errors().size();
    EXPECT_EQ(guardedCall(&runtime, L"TrovialPlugin::loggedIn", c.body), c.answer);
    auto after = errors();
    if (!c.logged) {
      EXPECT_EQ(after.size(), before);
      continue;
    }
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.back().tag, L"TrovialPlugin::loggedIn");
    EXPECT_NE(after.back().message.find(c.logged), std::wstring::npos) << after.back().message;
  }
}

TEST_F(ComBoundaryTest, WithoutARuntimeTheErrorGoesToTheDebuggerOutput) {
  win32::clearCapturedDebugOutput();
  // With a null runtime there is no log to write to, but the answer is still E_FAIL.
  EXPECT_EQ(guardedCall(nullptr, L"DllGetClassObject", []() -> HRESULT { throw std::runtime_error("x"); }), E_FAIL);
  auto lines = win32::capturedDebugOutput();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(L"[DllGetClassObject]"), std::wstring::npos) << lines[0];
}

TEST_F(ComBoundaryTest, AModuleWindowWhoseHandlerThrowsAnswersZeroAndKeepsWorking) {
  ThrowingPanel panel(&runtime);
  ASSERT_TRUE(panel.CreateByObjectID(hostWnd(), 4310, module(), panel.GetWindowFactory()));
  EXPECT_EQ(panel.SendMessage(kThrow), 0);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0].tag, L"CTuviWindowImpl::ProcessWindowMessage");
  EXPECT_NE(errors()[0].message.find(L"handler broke"), std::wstring::npos);
  // The window must survive the exception: the next message still gets 7 from the same handler.
  EXPECT_EQ(panel.SendMessage(kAnswer), 7);
  EXPECT_EQ(panel.DestroyWindow(), TRUE);
}

TEST_F(ComBoundaryTest, AModuleDialogWhoseHandlerThrowsAnswersZero) {
  ThrowingDialog dialog(&runtime);
  ASSERT_TRUE(dialog.Create(module()));
  EXPECT_EQ(tuviSendMessage(dialog.m_tuviWnd, kThrow, 0, 0), 0);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0].tag, L"CTuviDialogImpl::ProcessWindowMessage");
  EXPECT_EQ(tuviSendMessage(dialog.m_tuviWnd, kAnswer, 0, 0), 7);
}

}  // namespace
