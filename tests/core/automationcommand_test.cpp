/*
 * Sends textual automation commands through a live toolkit window tree and checks which windows
 * get which messages, what is reported and whether the command counts as processed. SetUp builds
 * two copies of one dialog from markup and subclasses their windows with the fixture, so that
 * ProcessWindowMessage collects arrivals in received. run() hands a command to Owner and then
 * pumps the loop, because messages are posted and arrive on a later turn. Reports and the
 * processed flag sit in a shared AutomationUtils instance, so they are cleared between tests and
 * between commands. The last tests cover the action and display records.
 */
#include "core/automationcommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "core/automationwindowtree.h"
#include "core/uiactionrecord.h"
#include "hostsim/pluginruntime.h"
#include "quilloutils/automationutils.h"
#include "quilloutils/stringutils.h"
#include "tuvi/app.h"
#include "tuvi/render.h"
#include "tuvi/tuvi.h"
#include "uiloopfixture.h"
#include "win32/window.h"

namespace {

using quilloutils::AutomationUtils;

// Equality covers all fields, so an expected entry has to match in window, message, both
// parameters and text. Parameters that held a pointer are replaced by a fixed value before they
// are stored.
struct Received {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  std::string text;  // the text block handed over with SIGNIN and TARVOHEADSETCMD
  bool operator==(const Received&) const = default;
};

// A dialog with one owner window holding the automation base: the instance that posts clicks to
// the owner's Windows window.
class Owner : public plexa::AutomationCommand<Owner> {
 public:
  IPluginRuntime* runtime = nullptr;
  // Both the start of the walk and the target of LEFTCLICK messages, which therefore arrive at the
  // dialog and not at the button named in the path.
  HWND top = nullptr;
  // TOPKEYBOARD comes in through the OnTopKeyboard callback, so its number pairs are collected
  // here and not in received.
  std::vector<std::pair<unsigned long, unsigned long>> topKeys;

  IPluginRuntime* GetAutomationRuntime() { return runtime; }
  HWND GetAutomationStartWindow() { return top; }
  void PostAutomationClick(UINT message, WPARAM wParam, LPARAM lParam) {
    plexa::postAutomationClickToWindow(top, message, wParam, lParam);
  }
  void OnTopKeyboard(unsigned long x, unsigned long y) override { topKeys.emplace_back(x, y); }
};

// The dialog of the walk tests, as toolkit markup:
//   100 "Add contact" > 200 "" (panel) > 300 "Add", 300 "" hint "Cancel", 310 "Off" (disabled)
//                     > 400 "" hint "Details" (hidden) > 410 "More"
// and a second top window 100 "Other" built after it under the same host window.
constexpr char kMarkup[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<TuviResources><Templates>
  <manage Element="100" Rect="0,0,300,200" Text="Add contact">
    <window Element="200" Rect="0,0,300,100">
      <pushbutton Element="300" Rect="0,0,50,20" Text="Add"/>
      <pushbutton Element="300" Rect="60,0,110,20" Hint="Cancel"/>
      <pushbutton Element="310" Rect="120,0,170,20" Text="Off" Style="#18000000"/>
    </window>
    <window Element="400" Rect="0,100,300,200" Hint="Details" Style="#0">
      <pushbutton Element="410" Rect="0,0,50,20" Text="More"/>
    </window>
  </manage>
</Templates></TuviResources>
)";

// The fixture is itself the message map of the windows it subclasses, so it has to outlive them.
class AutomationCommandTest : public UiLoopTest, public QX::ITuviMessageMap {
 protected:
  void SetUp() override {
    UiLoopTest::SetUp();
    tuvi::resetToolkit();
    // With this setting off, commands are ignored and action records lose their control chain.
    runtime.settings().uiAutomation = true;
    AutomationUtils::GetTestInstance().clear();
    AutomationUtils::GetClientInstance().clear();

    const std::string dir = testing::TempDir() + "automation_walk_markup";
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
    // The stream is a temporary: it ends with this statement, which closes the file before
    // LoadResource reads it.
    std::ofstream(dir + "/TUVIRES.XML", std::ios::binary) << kMarkup;
    QX::setResourceDirectory(kModule, std::wstring(dir.begin(), dir.end()));
    ASSERT_EQ(QX::CTuviApp::GetCurrentSession()->LoadResource(kModule, L"TUVIRES.XML", L""), S_OK);

    win32::WindowCreateInfo info;
    info.className = L"host";
    info.style = WS_VISIBLE;
    host = win32::createWindow(info);
    // Both dialogs come from template 100. Building dialog first puts other after it, where a walk
    // that starts at dialog can find it.
    dialog = build();
    other = build();
    // Without a text of its own, the second dialog would match "100:Add contact" as well as the
    // first.
    tuviSetWindowText(tuviFromHwnd(other), L"Other");
    // The indexes follow the order of the markup: the panel holds Add, Cancel and Off at 0, 1 and
    // 2.
    panel = child(dialog, 0);
    add = child(panel, 0);
    cancel = child(panel, 1);
    off = child(panel, 2);
    details = child(dialog, 1);
    more = child(details, 0);
    for (HWND w : {dialog, other, panel, add, cancel, off, details, more}) {
      ASSERT_TRUE(tuviIsWindow(tuviFromHwnd(w)));
      tuviSubclassWindow(tuviFromHwnd(w), this);
    }
    owner.runtime = &runtime;
    owner.top = dialog;
  }
  void TearDown() override {
    // Destroying the host takes both dialogs with it while their message map still exists. The
    // loop then drains what is queued before the toolkit is reset.
    DestroyWindow(host);
    runUntilIdle();
    tuvi::resetToolkit();
    AutomationUtils::GetTestInstance().clear();
    AutomationUtils::GetClientInstance().clear();
    UiLoopTest::TearDown();
  }

  // Uses EXPECT because a fatal check can't stand in a function that returns a value; SetUp checks
  // the windows again.
  HWND build() {
    HTUVIWND wnd = nullptr;
    EXPECT_EQ(tuviCreateByObjectID(&wnd, tuviFromHwnd(host), kModule, 100, nullptr), S_OK);
    return tuviToHwnd(wnd);
  }
  // An index past the end gives null instead of reading outside the list.
  static HWND child(HWND parent, std::size_t index) {
    auto children = win32::childWindows(parent);
    return index < children.size() ? children[index] : nullptr;
  }

  // Records what reaches the windows and handles it, so that nothing climbs to the parents.
  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT m, WPARAM wp, LPARAM lp, LRESULT& result, DWORD) override {
    // Other messages pass on unrecorded, so that ordinary window traffic can't disturb the exact
    // lists the tests compare. A command kind with a new message needs it added here; 0x1234 is
    // the 4660 of the MESSAGE case in Kinds.
    static const std::set<UINT> kWatched = {WM_COMMAND,
                                            WM_MOUSEMOVE,
                                            WM_LBUTTONDOWN,
                                            WM_LBUTTONUP,
                                            WM_LBUTTONDBLCLK,
                                            plexa::kAutomationKeyboardMessage,
                                            plexa::kAutomationHeadsetMessage,
                                            0x1234};
    if (!kWatched.count(m)) return FALSE;
    Received r{tuviToHwnd(wnd), m, wp, lp, {}};
    // Two messages carry a text block, each in a different parameter: WM_COMMAND in lParam, where
    // 0 means no text, and the headset message in wParam. Any other lParam of a WM_COMMAND is read
    // as such a block.
    char* block = m == WM_COMMAND && lp                   ? reinterpret_cast<char*>(lp)
                  : m == plexa::kAutomationHeadsetMessage ? reinterpret_cast<char*>(wp)
                                                          : nullptr;
    if (block) {
      // The receiver owns the block, so the text is copied before the block is freed. The
      // parameter then becomes 1, since an address would differ from run to run.
      r.text = block;
      AutomationUtils::FreeCommandText(block);
      // The block itself is gone.
      if (m == WM_COMMAND)
        r.lParam = 1;
      else
        r.wParam = 1;
    }
    received.push_back(r);
    result = 0;
    return TRUE;
  }
  void SetTuviWindow(HTUVIWND) override {}

  // Sends the command as the facility does and lets the posted messages arrive.
  void run(const std::string& command) {
    // Clearing both first makes received, reports() and processed() describe the latest command
    // alone, so a test can call run() repeatedly.
    received.clear();
    AutomationUtils::GetTestInstance().clear();
    // Goes in as TRUE, so the check below shows that the handler did not clear it.
    BOOL handled = TRUE;
    // With automation on, the handler takes over the block even when it refuses the text, so run()
    // must not free it.
    LRESULT answer = owner.HandleAutomationCommand(
        0, plexa::kAutomationCommandId, reinterpret_cast<LPARAM>(AutomationUtils::AllocCommandText(command)), handled);
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(handled);
    runUntilIdle();
  }
  std::vector<std::string> reports() { return AutomationUtils::GetTestInstance().messages(); }
  // Not the same as delivered: a disabled control or an unknown kind counts as processed though
  // nothing is posted, while a window that isn't found does not.
  bool processed() { return AutomationUtils::GetTestInstance().isMsgProcessed(); }

  // Serves as a key: setResourceDirectory, LoadResource and tuviCreateByObjectID have to be given
  // the same handle for the markup to be found.
  static inline const HINSTANCE kModule = reinterpret_cast<HINSTANCE>(0x7E5A0000);
  hostsim::PluginRuntime runtime;
  Owner owner;
  HWND host{}, dialog{}, panel{}, add{}, cancel{}, off{}, details{}, more{}, other{};
  std::vector<Received> received;
};

// A path is written leaf first and walked from its end: 100 gives dialog, 200 the panel, 300 the
// button. The last field becomes wParam, and a trailing ";" adds no element.
TEST_F(AutomationCommandTest, CommandWalksFromTheTopWindowToTheButton) {
  // The second 300 has no text: its hint matches.
  run("[COMMAND]-[300:Cancel;200:;100:Add contact;]-[1]");
  EXPECT_EQ(received, (std::vector<Received>{{cancel, WM_COMMAND, 1, 0, {}}}));
  EXPECT_TRUE(reports().empty());
  EXPECT_TRUE(processed());

  // An empty text takes the first window with the id; an element without ":" is id and text.
  run("[COMMAND]-[300:;200:;100:;]-[7]");
  EXPECT_EQ(received, (std::vector<Received>{{add, WM_COMMAND, 7, 0, {}}}));
}

// A failed walk posts nothing, leaves the command unprocessed and names the element it stopped at.
// For [1:;300:Add;200:;100:] three steps succeed and the warning names [1:]. A failure at the
// path's last element has its own wording, since that step looks among top windows. A bare 300
// stands for id 300 with text 300, which no button has, hence [300:300].
TEST_F(AutomationCommandTest, WalkReports) {
  struct Case {
    std::string command;
    std::vector<std::string> reports;
    bool processed;
    bool posted;
  };
  const Case cases[] = {
      {"[COMMAND]-[300:Help;200:;100:Add contact]-[1]",
       {"[WARNING][300:Help] not found, maybe in a wrong window"},
       false,
       false},
      {"[COMMAND]-[300:Add;200:;100:Nowhere]-[1]",
       {"[WARNING][100:Nowhere] top window not found, maybe duplicate"},
       false,
       false},
      // The top window is looked for among the windows after the owner's, never before it.
      {"[COMMAND]-[100:Other]-[1]", {}, true, true},
      {"[COMMAND]-[300;200:;100:Add contact]-[1]",
       {"[WARNING][300:300] not found, maybe in a wrong window"},
       false,
       false},
      // Too deep: the button has no children.
      {"[COMMAND]-[1:;300:Add;200:;100:]-[1]", {"[WARNING][1:] not found, maybe in a wrong window"}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    run(c.command);
    EXPECT_EQ(reports(), c.reports);
    EXPECT_EQ(processed(), c.processed);
    EXPECT_EQ(!received.empty(), c.posted);
  }
}

// Being hidden is only worth a warning: the walk goes on through 400 to 410 and the command is
// delivered, whereas a disabled window ends it.
TEST_F(AutomationCommandTest, HiddenParentWarnsOnceAndTheCommandRuns) {
  // The hidden panel is found by its hint; its child is shown by its own style.
  run("[COMMAND]-[410:More;400:Details;100:Add contact]-[2]");
  // The report gives the id alone, without the hint that found the window.
  EXPECT_EQ(reports(), std::vector<std::string>{"[WARNING][400] is not visible"});
  EXPECT_EQ(received, (std::vector<Received>{{more, WM_COMMAND, 2, 0, {}}}));
  EXPECT_TRUE(processed());
}

// A disabled control and a missing one both get no message; the processed flag tells them apart.
TEST_F(AutomationCommandTest, DisabledControlsAreAnErrorAndCountAsProcessed) {
  run("[COMMAND]-[310:Off;200:;100:Add contact]-[2]");
  EXPECT_EQ(reports(), std::vector<std::string>{"[ERROR][310] is not enabled"});
  EXPECT_TRUE(received.empty());
  EXPECT_TRUE(processed());

  // A disabled parent stops the walk before its children.
  tuviEnableWindow(tuviFromHwnd(panel), FALSE);
  run("[COMMAND]-[300:Add;200:;100:Add contact]-[2]");
  // Add itself is enabled. The error names 200, where the walk stopped, and not the target.
  EXPECT_EQ(reports(), std::vector<std::string>{"[ERROR][200] is not enabled"});
  EXPECT_TRUE(received.empty());
  EXPECT_TRUE(processed());
}

TEST_F(AutomationCommandTest, WindowsGoneBeforeThePostAreLeftAlone) {
  // Without a start window the first step fails, with the same report as for a text that no top
  // window has.
  owner.top = nullptr;
  run("[COMMAND]-[300:Add;200:;100:Add contact]-[1]");
  EXPECT_EQ(reports(), std::vector<std::string>{"[WARNING][100:Add contact] top window not found, maybe duplicate"});
  EXPECT_FALSE(processed());

  tuviDestroyWindow(tuviFromHwnd(add));
  // post() checks its target itself, because a window can end between the walk and the post.
  EXPECT_FALSE(plexa::automation::post(add, WM_COMMAND, 1, 0));
  EXPECT_FALSE(plexa::automation::post(host, WM_COMMAND, 1, 0));  // not a toolkit window
  // One more turn of the loop shows that the refused posts left nothing queued.
  received.clear();
  runUntilIdle();
  EXPECT_TRUE(received.empty());
}

// Rows with an empty list have a good path but a parameter that doesn't fit the kind, or a kind
// that isn't known; kinds are case-sensitive. They post nothing and report nothing, yet count as
// processed.
TEST_F(AutomationCommandTest, Kinds) {
  const std::string path = "-[300:Add;200:;100:Add contact]-";
  // Packed as mouse messages expect, y in the high word and x in the low: 20 * 65536 + 10 =
  // 1310730.
  const LPARAM at10x20 = (20 << 16) | 10;
  struct Case {
    std::string command;
    std::vector<Received> received;
  };
  // LEFTCLICK turns into move, down and up, in that order, with the point passed on as given;
  // DOUBLECLICK is a single message to the control itself. MESSAGE takes the message number from
  // the third field and wParam from the fourth.
  const std::vector<Case> cases = {
      {"[KEYBOARD]" + path + "[13]", {{add, plexa::kAutomationKeyboardMessage, 13, 0, {}}}},
      {"[LEFTCLICK]" + path + "[10:20]",
       {{dialog, WM_MOUSEMOVE, 0, at10x20, {}},
        {dialog, WM_LBUTTONDOWN, 0, at10x20, {}},
        {dialog, WM_LBUTTONUP, 0, at10x20, {}}}},
      {"[LEFTCLICK]" + path + "[5]", {}},
      {"[DOUBLECLICK]" + path + "[10:20]", {{add, WM_LBUTTONDBLCLK, 0, at10x20, {}}}},
      {"[DOUBLECLICK]" + path + "[1]", {}},
      {"[MESSAGE]" + path + "[4660]-[77]", {{add, 0x1234, 77, 0, {}}}},
      {"[MESSAGE]" + path + "[4660]", {}},
      {"[TARVOHEADSETCMD]" + path + "[mute]", {{add, plexa::kAutomationHeadsetMessage, 1, 0, "mute"}}},
      {"[TARVOHEADSETCMD]" + path + "[]", {}},
      {"[command]" + path + "[1]", {}},
      {"[UNKNOWN]" + path + "[1]", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    run(c.command);
    EXPECT_EQ(received, c.received);
    EXPECT_TRUE(processed());
    EXPECT_TRUE(reports().empty());
  }
  // Kept out of the table because its result lands in topKeys: [3:4] gives the pair 3 and 4.
  run("[TOPKEYBOARD]" + path + "[3:4]");
  EXPECT_EQ(owner.topKeys, (std::vector<std::pair<unsigned long, unsigned long>>{{3, 4}}));
}

// The "-" in the address would split the fields of other kinds; here it arrives whole. The lParam
// of 1 is the fixture's mark for a block it has read and freed.
TEST_F(AutomationCommandTest, SignInSplitsAtEqualsOnly) {
  run("[SIGNIN]=[300:Add;200:;100:Add contact]=[5]=[user-name@example.com]");
  EXPECT_EQ(received, (std::vector<Received>{{add, WM_COMMAND, 5, 1, "user-name@example.com"}}));
  EXPECT_TRUE(processed());
  // Without a fourth field there is no text to hand over, so nothing is posted, but the command
  // still counts as processed.
  run("[SIGNIN]=[300:Add;200:;100:Add contact]=[5]");
  EXPECT_TRUE(received.empty());
  EXPECT_TRUE(processed());
}

// The text block travels with a later turn; a target that is gone by then gets nothing and the
// block is released (the sanitizer build reports it otherwise).
TEST_F(AutomationCommandTest, SignInTextIsReleasedWhenItsTargetEndsFirst) {
  received.clear();
  BOOL handled = TRUE;
  // Called directly because run() would pump the loop at once, and the message has to stay queued
  // until the button is destroyed.
  owner.HandleAutomationCommand(0, plexa::kAutomationCommandId,
                                reinterpret_cast<LPARAM>(AutomationUtils::AllocCommandText(
                                    "[SIGNIN]=[300:Add;200:;100:Add contact]=[5]=[me@example.com]")),
                                handled);
  tuviDestroyWindow(tuviFromHwnd(add));
  runUntilIdle();
  EXPECT_TRUE(received.empty());
}

// These are refused before any walk, so unlike an unknown kind they stay unprocessed. A path of
// ";" holds only empty elements and counts as empty.
TEST_F(AutomationCommandTest, MalformedTextsAreReleasedAndIgnored) {
  for (const char* text :
       {"", "[COMMAND]-[300:Add]", "COMMAND-[300:Add]-[1]", "[COMMAND]-[]-[1]", "[COMMAND]-[;]-[1]"}) {
    SCOPED_TRACE(text);
    run(text);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(reports().empty());
    EXPECT_FALSE(processed());
  }
  // A null lParam is no command text: handled goes in as FALSE and has to stay so.
  BOOL handled = FALSE;
  owner.HandleAutomationCommand(0, plexa::kAutomationCommandId, 0, handled);
  EXPECT_FALSE(handled);
}

// The setting has to be checked before lParam is touched, because an ordinary WM_COMMAND may carry
// a window handle there, which must not be read or freed as text.
TEST_F(AutomationCommandTest, IgnoredWhileAutomationIsOff) {
  runtime.settings().uiAutomation = false;
  // Not a command text at all: a control's handle, as an ordinary WM_COMMAND carries it.
  BOOL handled = TRUE;
  owner.HandleAutomationCommand(0, plexa::kAutomationCommandId, reinterpret_cast<LPARAM>(add), handled);
  // A real text stays the sender's: nothing reads or releases it.
  char text[] = "[COMMAND]-[300:Add;200:;100:Add contact]-[1]";
  // The text is a stack array, so releasing it would be an error; the comparison below shows that
  // it wasn't written to either.
  owner.HandleAutomationCommand(0, plexa::kAutomationCommandId, reinterpret_cast<LPARAM>(text), handled);
  runUntilIdle();
  EXPECT_TRUE(received.empty());
  EXPECT_FALSE(processed());
  // One message for each of the two ignored calls.
  EXPECT_EQ(runtime.logMessages(3).size(), 2u);
  EXPECT_EQ(std::string(text), "[COMMAND]-[300:Add;200:;100:Add contact]-[1]");

  // With no runtime there are no settings to ask, and the command is ignored as if automation were
  // off.
  owner.runtime = nullptr;
  owner.HandleAutomationCommand(0, plexa::kAutomationCommandId, reinterpret_cast<LPARAM>(text), handled);
  runUntilIdle();
  EXPECT_TRUE(received.empty());
}

// Each action goes to the log with the "[Quillo]-[UI_ACTION]-" prefix and to the client instance
// without it. The chain is written leaf first, the same form a command takes as its path.
TEST_F(AutomationCommandTest, UiActionRecordsWithTheControlChain) {
  writeUiActionRecord(&runtime, L"AddContactWindow::OnAdd", L"COMMAND", add, 300, L"add button is click.");
  // With a null control the chain field is left out altogether, not written as empty brackets.
  writeUiActionRecord(&runtime, L"ContactListPanel::OnRightClick", L"MENU", nullptr, 42, L"Execute contact menu 42");
  ASSERT_EQ(runtime.logRecords().size(), 2u);
  const auto& record = runtime.logRecords()[0];
  EXPECT_EQ(record.kind, hostsim::LogRecord::Kind::UiAction);
  EXPECT_EQ(record.level, 4);
  EXPECT_EQ(record.tag, L"AddContactWindow::OnAdd");
  EXPECT_EQ(record.message,
            L"[Quillo]-[UI_ACTION]-[COMMAND]-[300:Add;200:;100:Add contact;]-[300]-[add button is click.]");
  EXPECT_EQ(runtime.logRecords()[1].message, L"[Quillo]-[UI_ACTION]-[MENU]-[42]-[Execute contact menu 42]");
  EXPECT_EQ(AutomationUtils::GetClientInstance().messages(),
            (std::vector<std::string>{"[COMMAND]-[300:Add;200:;100:Add contact;]-[300]-[add button is click.]",
                                      "[MENU]-[42]-[Execute contact menu 42]"}));

  // The recorded chain replays: a command built from it reaches the same button.
  run("[COMMAND]-[300:Add;200:;100:Add contact;]-[9]");
  EXPECT_EQ(received, (std::vector<Received>{{add, WM_COMMAND, 9, 0, {}}}));
  // A control without text is named by its hint; the chain ends at the toolkit's top window.
  EXPECT_EQ(plexa::automation::controlChain(cancel), L"-[300:Cancel;200:;100:Add contact;]");
  // substr(1) drops the chain's leading "-". Two in a row would make an empty path field, and the
  // command would be refused.
  run("[COMMAND]-" + quilloutils::toString(plexa::automation::controlChain(cancel).substr(1)) + "-[4]");
  EXPECT_EQ(received, (std::vector<Received>{{cancel, WM_COMMAND, 4, 0, {}}}));

  runtime.clearLog();
  AutomationUtils::GetClientInstance().clear();
  // With automation off the log line stays but has no chain, although a control is given, and the
  // client instance gets nothing.
  runtime.settings().uiAutomation = false;
  writeUiActionRecord(&runtime, L"T::f", L"COMMAND", add, 3898, L"Start chat. ");
  ASSERT_EQ(runtime.logRecords().size(), 1u);
  EXPECT_EQ(runtime.logRecords()[0].message, L"[Quillo]-[UI_ACTION]-[COMMAND]-[3898]-[Start chat. ]");
  EXPECT_TRUE(AutomationUtils::GetClientInstance().messages().empty());

  runtime.clearLog();
  // Action records are written at level 4, so a maximum of 3 keeps them out.
  runtime.settings().maxLogLevel = 3;
  writeUiActionRecord(&runtime, L"T::f", L"COMMAND", add, 1, L"x");
  EXPECT_TRUE(runtime.logRecords().empty());
}

// Display records go to the test instance with their full prefix, unlike action records. Turning
// automation off stops that copy, while the log line is still written.
TEST_F(AutomationCommandTest, UiDisplayRecords) {
  writeUiDisplayRecord(&runtime, L"ProfileWindow::OnCreate", true, L"ProfileWindow", L"Ann");
  EXPECT_EQ(reports(), std::vector<std::string>{"[Quillo]-[UI_DISPLAY]-[WINDOW_ON]-[ProfileWindow]-[Ann]"});
  EXPECT_EQ(runtime.logMessages(4),
            std::vector<std::wstring>{L"[Quillo]-[UI_DISPLAY]-[WINDOW_ON]-[ProfileWindow]-[Ann]"});
  runtime.settings().uiAutomation = false;
  AutomationUtils::GetTestInstance().clear();
  writeUiDisplayRecord(&runtime, L"ProfileWindow::OnDestroy", false, L"ProfileWindow", L"Ann");
  EXPECT_TRUE(reports().empty());
  // The log still holds the first record, so the new one is read from the end.
  EXPECT_EQ(runtime.logMessages(4).back(), L"[Quillo]-[UI_DISPLAY]-[WINDOW_OFF]-[ProfileWindow]-[Ann]");
}

}  // namespace
