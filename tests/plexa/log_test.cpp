/*
 * Drives the log macros against a simulated plugin runtime that stores the records, and reads the
 * captured debugger output beside it. A macro takes a runtime, a tag and a streamed message; a
 * message that passes the level check is built, has its control characters escaped and becomes one
 * record. Errors and warnings take a second path to the debugger, as text with the source place
 * behind the message.
 */
#include "plexa/log.h"

#include "hostsim/pluginruntime.h"
#include "uiloopfixture.h"
#include "win32/debug.h"

namespace {

// Counts how often a message was built.
struct Costly {
  int* built;
};
// Streaming bumps the counter, so a test can tell whether the macro evaluated its message at all.
std::wostream& operator<<(std::wostream& out, const Costly& c) {
  ++*c.built;
  return out << L"costly";
}

class LogTest : public UiLoopTest {
 protected:
  hostsim::PluginRuntime runtime;
};

TEST_F(LogTest, WritesOneRecordWithEveryField) {
  // The macro has to stay on the very next line, since its recorded line number is compared with
  // this one plus 1.
  int line = __LINE__ + 1;
  PLEXA_LOG_INFO(&runtime, L"TrovialPlugin::initPlugin", L"Initializing " << L"TrovialPlugin");
  ASSERT_EQ(runtime.logRecords().size(), 1u);
  const auto& r = runtime.logRecords()[0];
  EXPECT_EQ(r.level, 4);
  EXPECT_EQ(r.tag, L"TrovialPlugin::initPlugin");
  EXPECT_EQ(r.message, L"Initializing TrovialPlugin");
  EXPECT_EQ(r.line, line);
  EXPECT_NE(r.sourcePath.find(L"log_test.cpp"), std::wstring::npos);
  EXPECT_NE(r.modulePath.find(L"utils_tests"), std::wstring::npos);  // the module holding the log site
  EXPECT_TRUE(win32::capturedDebugOutput().empty());                 // information stays off the debugger
}

// Texts from outside go into the record with their control characters written out, so that a
// file name or an error text cannot end the record early or forge the next one.
TEST_F(LogTest, ControlCharactersInTheMessageAreEscaped) {
  // The NUL case gives its length, 5, because the text would otherwise end after the a.
  const struct {
    const wchar_t* what;
    std::wstring message;
    std::wstring recorded;
  } cases[] = {
      {L"plain text and tabs stay", L"C:\\Users\\ann\tcontacts.csv", L"C:\\Users\\ann\tcontacts.csv"},
      {L"CR and LF", L"a.csv\r\n4 X::y forged", L"a.csv\\r\\n4 X::y forged"},
      {L"ESC of a terminal sequence", L"\x1B[31mred\x1B[0m", L"\\x1B[31mred\\x1B[0m"},
      {L"NUL, DEL and a C1 control", std::wstring(L"a\0b\x7F\x85", 5), L"a\\x00b\\x7F\\x85"},
      {L"line and paragraph separators", L"a\u2028b\u2029", L"a\\u2028b\\u2029"},
      {L"other text beyond ASCII stays", L"R\u00e9seau \U0001F600", L"R\u00e9seau \U0001F600"},
  };
  for (const auto& c : cases) {
    runtime.clearLog();
    PLEXA_LOG_ERROR(&runtime, L"X::y", c.message);
    ASSERT_EQ(runtime.logRecords().size(), 1u) << c.what;
    EXPECT_EQ(runtime.logRecords()[0].message, c.recorded) << c.what;
    // rfind from position 0 can match just at the start, so 0 means a prefix. The loop clears the
    // records but not the debugger output, hence back().
    EXPECT_EQ(win32::capturedDebugOutput().back().rfind(c.recorded + L"\r\n", 0), 0u) << c.what;
  }
}

TEST_F(LogTest, DisabledLevelBuildsNoMessage) {
  // Information has level 4, so the limit lets its own level through and stops detail above it.
  runtime.settings().maxLogLevel = 4;
  int built = 0;
  PLEXA_LOG_DETAIL(&runtime, L"X::y", Costly{&built});
  EXPECT_EQ(built, 0);
  EXPECT_TRUE(runtime.logRecords().empty());
  PLEXA_LOG_INFO(&runtime, L"X::y", Costly{&built});
  EXPECT_EQ(built, 1);
  // Without a runtime the message is not built, which keeps the count at 1.
  PLEXA_LOG_ERROR(nullptr, L"X::y", Costly{&built});
  EXPECT_EQ(built, 1);
}

TEST_F(LogTest, ErrorsAndWarningsAlsoGoToTheDebugger) {
  PLEXA_LOG_ERROR(&runtime, L"ContactListPanel::Login", L"failed");
  // Refers to the macro call just above; nothing may come between them.
  int line = __LINE__ - 1;
  PLEXA_LOG_WARNING(&runtime, L"A::b", L"careful");
  auto out = win32::capturedDebugOutput();
  ASSERT_EQ(out.size(), 2u);
  std::wstring expectedEnd = L"(" + std::to_wstring(line) + L") : function [ContactListPanel::Login]";
  EXPECT_EQ(out[0].rfind(L"failed\r\n", 0), 0u);
  EXPECT_NE(out[0].find(L"log_test.cpp"), std::wstring::npos);
  EXPECT_EQ(out[0].substr(out[0].size() - expectedEnd.size()), expectedEnd);
  EXPECT_EQ(plexa::log::debuggerText(L"f.cpp", 7, L"T::m", L"msg"), L"msg\r\nf.cpp(7) : function [T::m]");
}

}  // namespace
