/*
 * Calls the simulated plugin runtime as a plugin would and checks both its answers and what it
 * recorded. The usual path is to change a setting or script an answer, make the call through the
 * host interface, then read the records back. Most tests use the fixture's runtime, which is new
 * for each test, so ids, counts and call lists start afresh. The runtime also hands out the
 * prompt, notification and hub objects, whose references are counted but whose lifetime does not
 * hang on that count.
 */
#include "hostsim/pluginruntime.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "host/hub.h"
#include "host/notifications.h"
#include "host/prompt.h"
#include "hostsim/simhost.h"
#include "uiloopfixture.h"

namespace {

// Takes over a BSTR that a getter returned: copies it by its stored length, then frees it. Null
// gives an empty string, and SysFreeString accepts null, so no caller has to check first.
std::wstring take(BSTR b) {
  std::wstring s = b ? std::wstring(b, SysStringLen(b)) : L"";
  SysFreeString(b);
  return s;
}

class PluginRuntimeTest : public UiLoopTest {
 protected:
  hostsim::PluginRuntime runtime;
};

TEST_F(PluginRuntimeTest, AnswersFromItsSettings) {
  // The runtime already exists when the settings change, so its getters have to read them at the
  // time of the call.
  runtime.settings().productMode = L"phone_mode";
  runtime.settings().productName = L"Quillo Desk";
  runtime.settings().uiLanguage = L"he-IL";
  runtime.settings().imSupported = false;
  BSTR b = nullptr;
  ASSERT_EQ(runtime.getProductMode(&b), S_OK);
  EXPECT_EQ(take(b), L"phone_mode");
  runtime.getProductName(&b);
  EXPECT_EQ(take(b), L"Quillo Desk");
  runtime.getUiLanguage(&b);
  EXPECT_EQ(take(b), L"he-IL");
  runtime.getMarkupLoadParameter(&b);
  // Nothing above sets this value, so it is the default.
  EXPECT_EQ(take(b), L"SKIN_DEFAULT");
  EXPECT_FALSE(runtime.isImSupported());
  EXPECT_FALSE(runtime.isUiAutomationEnabled());
  EXPECT_EQ(runtime.getProductMode(nullptr), E_POINTER);

  UINT_PTR icon = 0;
  EXPECT_EQ(runtime.getIconResource(L"MainIcon", &icon), S_OK);
  EXPECT_NE(icon, 0u);
  // The icon variable still holds the handle from the successful call, so the zero checked next
  // shows that a failed lookup resets it.
  EXPECT_EQ(runtime.getIconResource(L"Other", &icon), E_FAIL);
  EXPECT_EQ(icon, 0u);
}

TEST_F(PluginRuntimeTest, FreshIdsCountFromOne) {
  EXPECT_EQ(runtime.allocateId(), 1u);
  EXPECT_EQ(runtime.allocateId(), 2u);
  // After 1 and 2, a hundred more ids must all stay below 2 to the 24th, which is 16777216.
  for (int i = 0; i < 100; ++i) EXPECT_LT(runtime.allocateId(), 1u << 24);
}

TEST_F(PluginRuntimeTest, LogRecordsKeepEveryFieldAndGoToTheLogFile) {
  std::string path = testing::TempDir() + "hostsim_runtime_log.txt";
  // The checks below read the first two lines of the file, so lines left by an earlier run must
  // not stand ahead of them.
  std::remove(path.c_str());
  runtime.settings().logFilePath = path;
  // The limit is inclusive: at 4, levels 2 and 4 are enabled and 5 is not.
  runtime.settings().maxLogLevel = 4;
  EXPECT_TRUE(runtime.isLogLevelEnabled(2));
  EXPECT_TRUE(runtime.isLogLevelEnabled(4));
  EXPECT_FALSE(runtime.isLogLevelEnabled(5));
  runtime.writeLog(4, L"src/core/trovialplugin.cpp", L"/lib/libtrovialplugin.so", 42, L"TrovialPlugin::initPlugin",
                   L"Initializing TrovialPlugin");
  runtime.writeUiActionLog(4, L"a.cpp", L"m.so", 7, L"ContactTree::OnDblClick",
                           L"[Quillo]-[UI_ACTION]-[COMMAND]-[35780]-[Double click contact item]");
  ASSERT_EQ(runtime.logRecords().size(), 2u);
  const auto& r = runtime.logRecords()[0];
  EXPECT_EQ(r.kind, hostsim::LogRecord::Kind::Log);
  EXPECT_EQ(r.level, 4);
  EXPECT_EQ(r.sourcePath, L"src/core/trovialplugin.cpp");
  EXPECT_EQ(r.modulePath, L"/lib/libtrovialplugin.so");
  EXPECT_EQ(r.line, 42);
  EXPECT_EQ(r.tag, L"TrovialPlugin::initPlugin");
  EXPECT_EQ(r.message, L"Initializing TrovialPlugin");
  EXPECT_EQ(runtime.logRecords()[1].kind, hostsim::LogRecord::Kind::UiAction);
  // Both kinds of record share one list in call order, but logMessages() leaves the UI action out.
  EXPECT_EQ(runtime.logMessages(), std::vector<std::wstring>{L"Initializing TrovialPlugin"});

  std::ifstream in(path);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  // Each record takes one line in the file, with a tab between tag and message. A UI action's line
  // starts with UI, a tab and the level; rfind from position 0 can match only at the start of the
  // line.
  EXPECT_NE(first.find("TrovialPlugin::initPlugin\tInitializing TrovialPlugin"), std::string::npos);
  EXPECT_NE(first.find("trovialplugin.cpp(42)"), std::string::npos);
  EXPECT_EQ(second.rfind("UI\t4", 0), 0u);
  std::remove(path.c_str());
}

TEST_F(PluginRuntimeTest, RecordsDirectoriesHostCallsAndActivations) {
  // The path is given first and the name second, but the map is keyed by the name.
  runtime.registerDirectory(L"/home/u/Contacts", L"Contacts");
  EXPECT_EQ(runtime.registeredDirectories().at(L"Contacts"), L"/home/u/Contacts");
  // Both maps come from this one declaration: params with two entries, results empty. The recorded
  // parameters are compared whole, so both entries must be there.
  HostMethodParameters params{{L"hubType", L"MainQuilloHub"}, {L"tabType", L"ContactList"}}, results;
  runtime.invokeHostMethod(L"addHubTab", params, results);
  ASSERT_EQ(runtime.hostMethodCalls().size(), 1u);
  EXPECT_EQ(runtime.hostMethodCalls()[0].method, L"addHubTab");
  EXPECT_EQ(runtime.hostMethodCalls()[0].parameters, params);
  // A null selection is recorded like any other, giving one entry.
  runtime.activateSelection(nullptr, 0);
  EXPECT_EQ(runtime.activatedSelections().size(), 1u);
}

TEST_F(PluginRuntimeTest, HandsOutHostObjectsAndCountsTheirReferences) {
  // The class factory is the one interface here that the runtime does not offer; its query must
  // fail and leave the pointer null.
  struct Case {
    const IID* iid;
    bool offered;
  } cases[] = {{&IID_IUnknown, true},   {&IID_IPluginRuntime, true},       {&IID_IQuilloPrompt, true},
               {&IID_IQuilloHub, true}, {&IID_IQuilloNotifications, true}, {&IID_IClassFactory, false}};
  for (const auto& c : cases) {
    IUnknown* object = nullptr;
    HRESULT hr = runtime.QueryInterface(*c.iid, reinterpret_cast<void**>(&object));
    EXPECT_EQ(SUCCEEDED(hr), c.offered);
    EXPECT_EQ(object != nullptr, c.offered);
    if (object) object->Release();
  }
  // Each reference taken in the loop was released, so the counts are back at zero. The runtime is
  // a member of the fixture and goes on answering queries below.
  EXPECT_EQ(runtime.refCount(), 0u);
  EXPECT_EQ(runtime.prompts().refCount(), 0u);
  EXPECT_EQ(runtime.hub().refCount(), 0u);

  runtime.setInterfaceAvailable(IID_IQuilloPrompt, false);
  // An arbitrary non-null start value, not dereferenced, shows that the refusal itself writes the
  // null.
  void* prompt = reinterpret_cast<void*>(1);
  EXPECT_EQ(runtime.QueryInterface(IID_IQuilloPrompt, &prompt), E_NOINTERFACE);
  EXPECT_EQ(prompt, nullptr);
  runtime.setInterfaceAvailable(IID_IQuilloPrompt, true);
  IQuilloPrompt* p = nullptr;
  EXPECT_EQ(runtime.QueryInterface(IID_IQuilloPrompt, reinterpret_cast<void**>(&p)), S_OK);
  p->Release();
}

// The allocated text belongs to the returned PromptInfo, so callers pass the result on as a
// temporary and free nothing. The options are the numbers a prompt may answer with: 3, scripted
// below, is option2.
PromptInfo promptWithText(const wchar_t* text) {
  PromptInfo info;
  info.text = SysAllocString(text);
  info.option1 = 1;
  info.option2 = 3;
  return info;
}

TEST_F(PluginRuntimeTest, PromptsAnswerAsScriptedAndRunPostedWorkMeanwhile) {
  auto& prompts = runtime.prompts();
  // One scripted answer serves one prompt. The first prompt below uses it up, and the second finds
  // none and answers 0.
  prompts.scriptAnswer(3);
  bool ranDuringPrompt = false;
  // Nothing in this test runs the loop itself, so the flag can turn true only if showPrompt runs
  // posted work while it waits.
  win32::UiLoop::instance().post([&] { ranDuringPrompt = true; });
  // Minus 5 is neither an option nor the unscripted answer, so finding it afterwards would mean
  // that showPrompt wrote nothing.
  int answer = -5;
  prompts.showPrompt(0, nullptr, promptWithText(L"Do you want to remove Ann?"), 0, &answer, 0);
  EXPECT_EQ(answer, 3);
  EXPECT_TRUE(ranDuringPrompt);

  answer = -5;
  prompts.showPrompt(0, nullptr, promptWithText(L"unscripted"), 1, &answer, 0);
  EXPECT_EQ(answer, 0);
  ASSERT_EQ(prompts.shown().size(), 2u);
  EXPECT_TRUE(prompts.shown()[0].scripted);
  EXPECT_FALSE(prompts.shown()[1].scripted);
  EXPECT_EQ(std::wstring(prompts.shown()[1].info.text), L"unscripted");
  EXPECT_EQ(prompts.shown()[0].info.option2, 3);
  // Of the two prompts only the unscripted one is logged here, and the message quotes its text,
  // which tells a scenario's writer which answer was missing.
  ASSERT_EQ(runtime.logMessages(2).size(), 1u);
  EXPECT_NE(runtime.logMessages(2)[0].find(L"unscripted"), std::wstring::npos);
}

TEST(PromptInfoTest, CopiesOwnTheirTexts) {
  PromptInfo a = promptWithText(L"text");
  a.buttonTexts[2] = SysAllocString(L"OK");
  PromptInfo b = a;
  // Differing pointers with equal text show a deep copy. Sharing one BSTR between two infos would
  // have both of them free it.
  EXPECT_NE(a.text, b.text);
  EXPECT_EQ(std::wstring(b.text), L"text");
  EXPECT_EQ(std::wstring(b.buttonTexts[2]), L"OK");
  EXPECT_EQ(b.title, nullptr);
  a = b;
  // Self-assignment has to keep the texts: releasing the old ones before copying would leave
  // nothing to copy from.
  a = a;
  EXPECT_EQ(std::wstring(a.buttonTexts[2]), L"OK");
}

// Notes all three kinds of callback in one list, so a single comparison checks their order as well
// as their arguments.
class RecordingButtons : public OnNotificationCallback {
 public:
  void onNotificationEvent(LONG id, LONG code) override {
    seen.push_back(L"event " + std::to_wstring(id) + L" " + std::to_wstring(code));
  }
  void onNotificationDismissed(LONG id) override { seen.push_back(L"dismissed " + std::to_wstring(id)); }
  void onNotificationAccepted(LONG id) override { seen.push_back(L"accepted " + std::to_wstring(id)); }
  std::vector<std::wstring> seen;
};

TEST_F(PluginRuntimeTest, NotificationsShowUpdateRemoveAndPressButtons) {
  auto& notifications = runtime.notifications();
  auto buttons = std::make_shared<RecordingButtons>();
  auto info = std::make_shared<NotificationInfo>();
  info->title = L"Contact available";
  info->kind = 5;
  // The test keeps its own share of the callback and can read what it saw after the notification
  // is removed.
  info->buttonCallback = buttons;
  LONG id = -1;
  ASSERT_EQ(notifications.showNotification(info, &id), S_OK);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(notifications.showing().at(1)->title, L"Contact available");
  notifications.raiseEvent(1, 5);
  notifications.accept(1);
  notifications.dismiss(1);
  notifications.updateNotification(1);
  notifications.removeNotification(1);
  // No notification has the id -1, yet the request is recorded: calls() lists what was asked of
  // the host, while showing() holds what is up.
  notifications.removeNotification(-1);
  notifications.accept(1);  // gone: nothing
  EXPECT_EQ(buttons->seen, (std::vector<std::wstring>{L"event 1 5", L"accepted 1", L"dismissed 1"}));
  // raiseEvent, accept and dismiss play the user's part. They reach the callback but are not
  // listed among the host calls.
  EXPECT_EQ(notifications.calls(), (std::vector<std::wstring>{L"show 1", L"update 1", L"remove 1", L"remove -1"}));
  EXPECT_TRUE(notifications.showing().empty());
}

TEST_F(PluginRuntimeTest, HubKeepsTabs) {
  auto& hub = runtime.hub();
  BSTR type = SysAllocString(L"ContactList");
  HubTabInfo info;
  info.title = L"Contacts";
  info.pictureId = 3961;
  // The record keeps the first and third arguments, 1 and 7, and leaves out the 9. The tab itself
  // copies the type, which is freed on the next line.
  hub.addHubTab(1, 9, 7, type, info, TRUE, 0);
  SysFreeString(type);
  ASSERT_EQ(hub.tabs().size(), 1u);
  EXPECT_EQ(hub.tabs()[0].tabType, L"ContactList");
  EXPECT_EQ(hub.tabs()[0].info.pictureId, 3961u);
  hub.updateHubTab(1, 7, 1, 0);
  hub.removeHubTab(1, 7);
  EXPECT_TRUE(hub.tabs().empty());
  EXPECT_EQ(hub.calls(), (std::vector<std::wstring>{L"addHubTab 1 7", L"updateHubTab 1 7 1", L"removeHubTab 1 7"}));
}

TEST_F(PluginRuntimeTest, RegistryAnswersTheFrameworkAsQuilloServiceFactory) {
  // SimHost brings a registry and framework of its own; the fixture's runtime takes no part in
  // this test.
  hostsim::SimHost host;
  BSTR name = SysAllocString(L"QuilloServiceFactory");
  BSTR other = SysAllocString(L"quilloservicefactory");
  EXPECT_EQ(host.registry().lookupService(name), host.framework().get());
  EXPECT_EQ(host.registry().lookupService(other), nullptr);
  EXPECT_EQ(host.registry().lookupService(nullptr), nullptr);
  SysFreeString(name);
  SysFreeString(other);
  // Lookups that find nothing count too: the exact name, the one in lower case and the null make
  // three.
  EXPECT_EQ(host.registry().lookups().size(), 3u);
  EXPECT_EQ(host.registry().refCount(), 0u);
}

}  // namespace
