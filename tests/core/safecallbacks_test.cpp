/*
 * Checks callbacks that may run after their target has gone: on the message queue, from a timer or
 * from a notifier. Three ways of binding are covered: an object that hands out its own guarded
 * callbacks, a weak reference to a shared object, and a listener proxy owned by the target. In
 * each case the tests call once while the target lives and again after it has ended, when the call
 * must do nothing. Posted work runs only when a test pumps the loop, which lets the target be
 * destroyed between post and run.
 */
#include "core/safecallbacks.h"

#include <string>
#include <vector>

#include "plexa/timerutils.h"
#include "quilloutils/windowsmessagequeuehelper.h"
#include "uiloopfixture.h"

namespace {

using OndraUnified::Notifier;

class SafeCallbacksTest : public UiLoopTest {};

// An object outside shared ownership, posting its own steps.
class Row : public enable_safe_bind_from_this<Row> {
 public:
  void add() { ++adds; }
  void addPhone(int phone) { phones.push_back(phone); }
  int adds = 0;
  std::vector<int> phones;
};

TEST_F(SafeCallbacksTest, SafeBindCallsWhileTheObjectLivesAndNotAfter) {
  auto row = std::make_unique<Row>();
  quilloutils::WindowsMessageQueueHelper::dispatchForExecution(row->safe_bind([](Row* r) { r->add(); }));
  quilloutils::WindowsMessageQueueHelper::dispatchForExecution(row->safe_bind([](Row* r) { r->addPhone(7); }));
  // Kept and not posted, to show that a bound callback can be called more than once. With the one
  // posted add this makes 1 + 2 = 3.
  auto twice = row->safe_bind([](Row* r) { r->add(); });
  runUntilIdle();
  twice();
  twice();
  EXPECT_EQ(row->adds, 3);
  EXPECT_EQ(row->phones, std::vector<int>{7});

  quilloutils::WindowsMessageQueueHelper::dispatchForExecution(row->safe_bind([](Row* r) { r->add(); }));
  row.reset();
  runUntilIdle();  // the posted action finds the row gone: nothing happens
  // A direct call is as harmless as a posted one once the row is gone.
  twice();
}

TEST_F(SafeCallbacksTest, SafeBindOfAnEmptyCallableThrowsOnlyWhileAlive) {
  auto row = std::make_unique<Row>();
  // The callback checks for the object before it calls the empty function, so the exception shows
  // up only while the row lives.
  auto empty = row->safe_bind(nullptr);
  EXPECT_THROW(empty(), std::bad_function_call);
  row.reset();
  EXPECT_NO_THROW(empty());
}

TEST_F(SafeCallbacksTest, CopiedObjectKeepsItsOwnHolder) {
  Row original;
  auto bound = original.safe_bind([](Row* r) { r->add(); });
  // The copy is made after the binding. The callback must stay tied to the original, so the copy
  // gets a holder of its own and does not take over the one it was copied from.
  Row copy = original;
  bound();
  EXPECT_EQ(original.adds, 1);
  EXPECT_EQ(copy.adds, 0);
}

// A dialog-like owner in shared ownership.
class Dialog : public std::enable_shared_from_this<Dialog> {
 public:
  explicit Dialog(bool* destroyed) : m_destroyed(destroyed) {}
  // Writes through a pointer the test supplied, so that flag must outlive the dialog.
  ~Dialog() { *m_destroyed = true; }
  void endDialog(int result) { results.push_back(result); }
  void onGroups(bool flag, std::shared_ptr<std::vector<int>> added, std::shared_ptr<std::vector<int>> removed) {
    // Records flag, added count and removed count, with a null list counted as 0: true, two added
    // and null removed give "1:2:0".
    events.push_back(std::to_string(flag) + ":" + std::to_string(added ? added->size() : 0) + ":" +
                     std::to_string(removed ? removed->size() : 0));
  }
  void onText(std::wstring text) { texts.push_back(text); }
  void ping() { ++pings; }
  void releaseLastOwner() {
    owner.reset();  // the last strong reference goes inside our own call
    // Reads members after the last owner has let go, which is valid only because the caller still
    // holds a strong reference for the length of the call.
    if (survived) *survived = !*m_destroyed;
    ++pings;
  }
  std::vector<int> results;
  std::vector<std::string> events;
  std::vector<std::wstring> texts;
  int pings = 0;
  bool* survived = nullptr;
  // Set to the dialog itself by one test, so that the dialog keeps itself alive until it clears
  // this pointer.
  std::shared_ptr<Dialog> owner;

 private:
  bool* m_destroyed;
};

class Base {
 public:
  virtual ~Base() = default;
  void baseStep() { ++baseSteps; }
  int baseSteps = 0;
};
// Shared ownership sits on the derived class while the method to bind belongs to the other base,
// so the binding has to accept a member of a base class.
class Derived : public std::enable_shared_from_this<Derived>, public Base {};

TEST_F(SafeCallbacksTest, WeakMemberCallForEveryArgumentShape) {
  bool destroyed = false;
  auto dialog = std::make_shared<Dialog>(&destroyed);
  // Bound without an argument, so the caller supplies the result later; the other post below fixes
  // the result 2 at binding time.
  auto end = bindWeakMember(dialog, &Dialog::endDialog);
  quilloutils::WindowsMessageQueueHelper::dispatchForExecution([end] { end(-1); });
  quilloutils::WindowsMessageQueueHelper::dispatchForExecution(bindWeakMember(dialog, &Dialog::endDialog, 2));

  Notifier<bool, std::shared_ptr<std::vector<int>>, std::shared_ptr<std::vector<int>>> groups;
  auto groupsConnection = groups.connect(bindWeakMember(dialog, &Dialog::onGroups));
  Notifier<> changed;
  auto changedConnection = changed.connect(bindWeakMember(dialog, &Dialog::ping));
  Notifier<bool, std::shared_ptr<std::vector<int>>, std::shared_ptr<std::vector<int>>> services;
  auto servicesConnection = services.connect(bindWeakMember(dialog, &Dialog::ping));  // arguments dropped

  auto text = bindWeakMember(dialog, &Dialog::onText);
  {
    // This string dies at the end of the block and the recorded text is checked only later, so the
    // dialog must hold a copy.
    std::wstring temporary = L"group-id";
    text(temporary);
  }
  runUntilIdle();
  groups.notify(true, std::make_shared<std::vector<int>>(2), nullptr);
  changed.notify();
  services.notify(false, nullptr, nullptr);
  // The results keep the order of posting: -1 first, then 2.
  EXPECT_EQ(dialog->results, (std::vector<int>{-1, 2}));
  EXPECT_EQ(dialog->events, std::vector<std::string>{"1:2:0"});
  EXPECT_EQ(dialog->texts, std::vector<std::wstring>{L"group-id"});
  // One ping comes from the notifier without arguments and one from the notifier whose three
  // arguments are dropped.
  EXPECT_EQ(dialog->pings, 2);

  // The dialog closes while its end is posted: the posted end and the listeners do nothing.
  quilloutils::WindowsMessageQueueHelper::dispatchForExecution([end] { end(-1); });
  plexa::TimerUtils::SetTimer(bindWeakMember(dialog, &Dialog::ping), 500, 1, false);
  dialog.reset();
  // Several bindings, a posted call and a timer still refer to the dialog here. It is destroyed at
  // once only because they hold it weakly.
  EXPECT_TRUE(destroyed);
  runUntilIdle();
  advance(500);
  groups.notify(true, nullptr, nullptr);
  changed.notify();
  // The dialog's destructor has run, so a call that got through would touch freed memory.
  text(L"late");

  auto derived = std::make_shared<Derived>();
  bindWeakMember(derived, &Base::baseStep)();
  EXPECT_EQ(derived->baseSteps, 1);
}

TEST_F(SafeCallbacksTest, TargetSurvivesALastReleaseInsideItsOwnCall) {
  bool destroyed = false;
  auto dialog = std::make_shared<Dialog>(&destroyed);
  Notifier<> changed;
  auto connection = changed.connect(bindWeakMember(dialog, &Dialog::releaseLastOwner));
  bool survived = false;
  dialog->survived = &survived;
  Dialog* raw = dialog.get();
  // The dialog now holds the only strong reference to itself. The raw pointer is needed because
  // the local one is empty after the move.
  raw->owner = std::move(dialog);
  changed.notify();
  EXPECT_TRUE(survived);   // alive for the rest of its own call
  EXPECT_TRUE(destroyed);  // and gone once the call returned
  changed.notify();        // the listener is inert now
}

// The plug-in's listeners: bound through its listener proxy, which ends with the plug-in.
class Plugin {
 public:
  Plugin() : m_proxy(std::make_shared<plexa::NotifierCallbackProxy>()) {}
  // Only a weak reference is handed out, so the plug-in stays the sole owner and the proxy expires
  // with it.
  std::weak_ptr<plexa::NotifierCallbackProxy> proxy() const { return m_proxy; }
  void OnShowOfflineContactsChanged() { ++calls; }
  int calls = 0;

 private:
  std::shared_ptr<plexa::NotifierCallbackProxy> m_proxy;
};

TEST_F(SafeCallbacksTest, NotificationAfterTheProxyHasEndedDoesNothing) {
  Notifier<> offline;
  Notifier<bool, std::shared_ptr<std::vector<int>>, std::shared_ptr<std::vector<int>>> health;
  int calls = 0;
  std::weak_ptr<plexa::NotifierCallbackProxy> weakProxy;
  // Declared outside the block so that the connections outlive the plug-in and its listeners are
  // still registered afterwards.
  std::shared_ptr<OndraUnified::Connection> first, second, third;
  {
    auto plugin = std::make_unique<Plugin>();
    weakProxy = plugin->proxy();
    first = bindThroughProxy(plugin->proxy(), offline, &Plugin::OnShowOfflineContactsChanged, plugin.get());
    second = bindThroughProxy(plugin->proxy(), health, &Plugin::OnShowOfflineContactsChanged, plugin.get());
    // The same notifier through its base type, which does not show the argument types.
    OndraUnified::NotifierBase& any = offline;
    third = bindThroughProxy(plugin->proxy(), any, &Plugin::OnShowOfflineContactsChanged, plugin.get());
    offline.notify();
    health.notify(true, nullptr, nullptr);
    calls = plugin->calls;
  }
  // The offline notification reaches the first and third listeners and the health notification the
  // second: 2 + 1 = 3.
  EXPECT_EQ(calls, 3);
  // The plug-in has ended, its listeners were never disconnected.
  EXPECT_TRUE(first->isConnected());
  offline.notify();
  health.notify(false, nullptr, nullptr);
  // Binding through an expired proxy throws at once, whereas notifying an existing listener stays
  // silent. The plug-in pointer may be null here because no call is ever made through it.
  EXPECT_THROW(
      bindThroughProxy(weakProxy, offline, &Plugin::OnShowOfflineContactsChanged, static_cast<Plugin*>(nullptr)),
      std::bad_weak_ptr);
}

}  // namespace
