// Alert when available, through the sim's presence reports and the host sim's notifications, on
// the manual clock.
#include <gtest/gtest.h>

#include "core/plugin/alertonavailableinstance.h"
#include "core/plugin/alertwhenavailablemanager.h"
#include "plexa/timerutils.h"
#include "pluginfixture.h"
#include "quilloutils/fileutils.h"
#include "uithreadviolations.h"

namespace {

using Lines = std::vector<std::wstring>;
constexpr int Available = OndraUnified::PresenceStateEnum::Available;
constexpr int Away = OndraUnified::PresenceStateEnum::Away;

// Starts each test with Ann in a user group and away, the session running and an alert set for
// her, so that the first change to available is one the alert waits for.
class AlertTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    auto group = sim().contactService()->seedGroup("Friends", "Friends", ondrasim::GroupKind::User);
    ann = sim().contactService()->addPerson("ann@example.com");
    ann->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, "Ann Example");
    group->seedMember(ann);
    sim().presenceService()->setPresence(ann, Away);
    startSession();
    sim().presenceService()->addAlertOnAvailable("ann@example.com");
  }
  // The framework's report as the presence change makes it, delivered on a later turn.
  void becomes(int state, const std::string& text = {}) {
    // Setting the presence only queues the report; running the loop until idle delivers it, so
    // callers can check the outcome on the next line.
    sim().presenceService()->setPresence(ann, state, text);
    runUntilIdle();
  }
  hostsim::NotificationService& notifications() { return runtime().notifications(); }
  std::shared_ptr<AlertWhenAvailableManager> manager() { return plugin->alertManager(); }
  // Returns the first notification showing, or null. The object is shared with the service, so a
  // test that keeps it sees later changes to its text and photo.
  std::shared_ptr<NotificationInfo> shown() {
    auto& showing = notifications().showing();
    return showing.empty() ? nullptr : showing.begin()->second;
  }
  // A new plug-in, signed in with the alert set, after the last one ended.
  void startAgain() {
    // Expects plugin to be null, as the looping tests leave it. The reference taken here is the
    // one they give back with Release() after destroy().
    plugin = TrovialPlugin::createObject();
    plugin->AddRef();
    startSession();
    sim().presenceService()->addAlertOnAvailable("ann@example.com");
  }
  // Gives -1 when nothing shows, so tests assert against -1 before they use the id.
  LONG shownId() { return notifications().showing().empty() ? -1 : notifications().showing().begin()->first; }

  std::shared_ptr<ondrasim::SimContact> ann;
};

TEST_F(AlertTest, AvailableShowsTheNotificationOnceAndLeavingRemovesItAfterTheWait) {
  becomes(Available, "Ready");
  auto info = shown();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->title, L"Contact available");
  EXPECT_EQ(info->displayName, L"Ann Example");
  EXPECT_EQ(info->statusText, L"Ready");
  EXPECT_EQ(info->kind, 5);
  EXPECT_FALSE(info->buttonCallback.expired());
  // A repeated report while the notification is up must not add a second one.
  manager()->OnAlertOnAvailable("ann@example.com", true);
  EXPECT_EQ(notifications().showing().size(), 1u) << "not shown twice";

  LONG id = shownId();
  becomes(Away, "Gone for lunch");
  EXPECT_EQ(info->statusText, L"Gone for lunch") << "updated at once";
  EXPECT_EQ(notifications().calls().back(), L"update " + std::to_wstring(id));
  // The wait is 4000 ms on the manual clock: at 3999 the notification must still show, and one
  // more millisecond removes it.
  advance(3999);
  EXPECT_EQ(notifications().showing().size(), 1u);
  advance(1);
  EXPECT_TRUE(notifications().showing().empty());
  EXPECT_EQ(notifications().calls().back(), L"remove " + std::to_wstring(id));
  EXPECT_TRUE(info->buttonCallback.expired());
}

// An alert setting is needed before a report makes an instance, so neither Ann without one nor an
// unknown address gets any. With the setting back, a flag-clear report does make the instance, but
// its timer id stays 0 because there is nothing to remove.
TEST_F(AlertTest, NoAlertSettingNoInstanceAndAFlagClearReportWithNothingShowingStartsNoTimer) {
  sim().presenceService()->removeAlertOnAvailable("ann@example.com");
  manager()->OnAlertOnAvailable("ann@example.com", true);
  manager()->OnAlertOnAvailable("nobody@example.com", true);
  EXPECT_TRUE(manager()->instances().empty());
  sim().presenceService()->addAlertOnAvailable("ann@example.com");
  manager()->OnAlertOnAvailable("ann@example.com", false);
  ASSERT_EQ(manager()->instances().size(), 1u);
  EXPECT_EQ(manager()->instances()[0]->removalTimer.id(), 0u);
  EXPECT_TRUE(notifications().calls().empty());
}

TEST_F(AlertTest, AcceptChatsAndDismissOnlyRemovesBothUseTheAlertUp) {
  struct Case {
    const char* name;
    std::function<void(hostsim::NotificationService&, LONG)> gesture;
    bool chat;
  } cases[] = {
      {"accept", [](auto& n, LONG id) { n.accept(id); }, true},
      {"dismiss", [](auto& n, LONG id) { n.dismiss(id); }, false},
      {"event 5", [](auto& n, LONG id) { n.raiseEvent(id, 5); }, false},
  };
  for (const auto& c : cases) {
    // Each gesture uses the alert up, so it has to be set again for every round.
    sim().presenceService()->addAlertOnAvailable("ann@example.com");
    becomes(Available);
    LONG id = shownId();
    ASSERT_NE(id, -1) << c.name;
    // The chats add up over the rounds, so only the growth is compared: one more after accepting,
    // none after a dismissal or event 5.
    std::size_t before = sim().instantMessageService()->startedChats().size();
    notifications().raiseEvent(id, 4);
    EXPECT_EQ(shownId(), id) << c.name << ": another event code does nothing";
    c.gesture(notifications(), id);
    EXPECT_TRUE(notifications().showing().empty()) << c.name;
    EXPECT_FALSE(sim().presenceService()->isAlertOnAvailableSet("ann@example.com")) << c.name;
    auto chats = sim().instantMessageService()->startedChats();
    EXPECT_EQ(chats.size(), before + (c.chat ? 1 : 0)) << c.name;
    if (c.chat) {
      EXPECT_EQ(chats.back(), "ann@example.com");
    }
    // Back to away, so that the next round again begins with a change to available.
    becomes(Away);
  }
}

// The callback compares the id it is given with its own notification's; with shownId() + 1 neither
// a dismissal nor an acceptance may touch the one that shows.
TEST_F(AlertTest, ACallbackForAnotherNotificationDoesNothing) {
  becomes(Available);
  auto callback = manager()->instances()[0]->buttonCallback;
  callback->onNotificationDismissed(shownId() + 1);
  callback->onNotificationAccepted(shownId() + 1);
  EXPECT_EQ(notifications().showing().size(), 1u);
}

// Dismissing does not stop the removal timer. When it fires after 4000 ms the notification's id is
// already gone, so the service is asked to remove -1, which stands for no notification.
TEST_F(AlertTest, ADismissalDuringTheWaitStillEndsInARemovalOfMinusOne) {
  becomes(Available);
  becomes(Away);
  notifications().dismiss(shownId());
  advance(4000);
  EXPECT_EQ(notifications().calls().back(), L"remove -1");
}

// Counted from the first away report, the old removal would be due at 4000, but the second
// notification appears at 2000 and must outlive that moment. The second away report at 4000 sets a
// removal for 8000; the flag-clear report at 7000 moves it to 11000, so the notification still
// shows at 10999.
TEST_F(AlertTest, AnOlderTimerNeverRemovesANewerNotification) {
  becomes(Available);
  becomes(Away);  // removal due at 4000
  advance(2000);
  notifications().dismiss(shownId());
  sim().presenceService()->addAlertOnAvailable("ann@example.com");
  becomes(Available);  // a new notification: the old removal is ended
  LONG newer = shownId();
  ASSERT_NE(newer, -1);
  advance(2000);
  EXPECT_EQ(shownId(), newer) << "the first report's timer did not remove it";
  becomes(Away);  // removal due 4000 from now
  advance(3000);
  becomes(Away);
  manager()->OnAlertOnAvailable("ann@example.com", false);  // a newer flag-clear report restarts the wait
  advance(3999);
  EXPECT_EQ(shownId(), newer);
  advance(1);
  EXPECT_TRUE(notifications().showing().empty());
}

// Ends the plug-in while a removal is still waiting, once directly and once after a log-out, since
// either path must cancel the timer and free the instance.
TEST_F(AlertTest, APendingRemovalDoesNotOutliveThePlugIn) {
  struct Case {
    const char* name;
    bool loggedOutFirst;
  } cases[] = {{"destroy while logged in", false}, {"log-out, then destroy", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!plugin) startAgain();
    becomes(Available);
    becomes(Away);  // the removal waits 4000 ms
    ASSERT_EQ(manager()->instances().size(), 1u);
    // Held weakly, and locked only for a moment to read the timer id; a shared pointer here would
    // keep the instance alive and make the expiry check below fail.
    std::weak_ptr<AlertOnAvailableInstance> instance = manager()->instances()[0];
    const UINT timer = instance.lock()->removalTimer.id();
    ASSERT_TRUE(plexa::TimerUtils::IsTimerPending(timer));
    if (c.loggedOutFirst) {
      ASSERT_EQ(plugin->loggedOut(), S_OK);
    }
    ASSERT_EQ(plugin->destroy(0), S_OK);
    // The timer's callable is the module's code: once the module may be unloaded, nothing of it
    // may wait in the host's loop.
    EXPECT_FALSE(plexa::TimerUtils::IsTimerPending(timer));
    EXPECT_TRUE(instance.expired());
    // Counted after destroy(), because ending the plug-in may itself call the service. Running the
    // clock past the due time must add no further call.
    std::size_t calls = notifications().calls().size();
    advance(4000);
    EXPECT_EQ(notifications().calls().size(), calls);
    plugin->Release();
    plugin = nullptr;
  }
}

TEST_F(AlertTest, TheManagersEndCutsEveryPresenceListenerOnce) {
  struct Case {
    const char* name;
    bool alertTurnedOff;  // drops the contact's entry, not its listener
  } cases[] = {{"entry kept", false}, {"entry dropped", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!plugin) startAgain();
    // The notifiers are kept beyond the plug-in's life so that connections can still be counted
    // after it ends. The count taken before the report is the baseline, whatever else is already
    // connected.
    auto notifiers = ann->getPresence()->getNotifiers();
    const std::size_t before = notifiers->alertOnAvailable.connectionCount();
    becomes(Available);
    ASSERT_EQ(notifiers->alertOnAvailable.connectionCount(), before + 1);
    if (c.alertTurnedOff) {
      sim().presenceService()->removeAlertOnAvailable("ann@example.com");
      // Turning the alert off drops the manager's entry while the connection stays, so the
      // manager's end must also cut listeners that no entry points to any more.
      EXPECT_EQ(manager()->listenedContactCount(), 0u);
      EXPECT_EQ(notifiers->alertOnAvailable.connectionCount(), before + 1);
    }
    // If this expires, nothing, a leftover listener included, still holds the manager.
    std::weak_ptr<AlertWhenAvailableManager> ended = manager();
    ASSERT_EQ(plugin->destroy(0), S_OK);
    plugin->Release();
    plugin = nullptr;
    EXPECT_TRUE(ended.expired());
    EXPECT_EQ(notifiers->alertOnAvailable.connectionCount(), before);
    becomes(Away);  // reported to no one: the next case starts from away
  }
}

TEST_F(AlertTest, TheNotificationCallbacksReportCallsOffTheUiThread) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check is compiled in debug builds only";
#else
  becomes(Available);
  auto callback = manager()->instances()[0]->buttonCallback;
  // An id that is not showing keeps the callbacks from acting, so only the thread check is
  // exercised.
  const LONG other = shownId() + 1;
  UiThreadViolations violations;
  callback->onNotificationEvent(other, 5);
  EXPECT_TRUE(violations.names.empty());
  // The same event call that left no record on the UI thread is now reported, and the three names
  // must come in the order of the calls.
  UiThreadViolations::offUiThread([&] {
    callback->onNotificationEvent(other, 5);
    callback->onNotificationDismissed(other);
    callback->onNotificationAccepted(other);
  });
  EXPECT_EQ(violations.names,
            (std::vector<std::string>{"onNotificationEvent", "onNotificationDismissed", "onNotificationAccepted"}));
  EXPECT_EQ(notifications().showing().size(), 1u) << "another id still does nothing";
#endif
}

TEST_F(AlertTest, PhotosFitOnlyFromTheContactInTheSmallRepresentation) {
  // A flag-clear report makes the instance without a notification, which lets a photo arrive
  // before there is anything to show it in.
  manager()->OnAlertOnAvailable("ann@example.com", false);  // the instance, nothing shown
  runUntilIdle();                                           // the sim answers the photo request
  EXPECT_GE(ann->photoRequestCount(), 1);
  auto instance = manager()->instances().at(0);
  const std::string small = quilloutils::FileUtils::getSmallAvatar32Identifier();
  auto early = std::make_shared<OndraUnified::ContactPhoto>(small, std::vector<std::uint8_t>{1, 2});
  instance->photoSetter->OnContactPhotoRetrieved(ann, early);
  becomes(Available);
  EXPECT_EQ(shown()->photo, early) << "a photo that came first is in the notification";
  auto other = sim().contactService()->addPerson("bob@example.com");
  struct Case {
    const char* name;
    std::shared_ptr<OndraUnified::Contact> contact;
    std::shared_ptr<OndraUnified::ContactPhoto> photo;
  } ignored[] = {
      {"other representation", ann,
       std::make_shared<OndraUnified::ContactPhoto>("avatar_100x100", std::vector<std::uint8_t>{3})},
      {"no image data", ann, std::make_shared<OndraUnified::ContactPhoto>(small, std::vector<std::uint8_t>{})},
      {"another contact", other, std::make_shared<OndraUnified::ContactPhoto>(small, std::vector<std::uint8_t>{4})},
      {"no photo", ann, nullptr},
  };
  // Each ignored call differs from an accepted one in a single point: the representation, the
  // image data, the contact or a missing photo. The photo is compared by pointer, so even an equal
  // copy would be noticed.
  for (const auto& c : ignored) {
    instance->photoSetter->OnContactPhotoRetrieved(c.contact, c.photo);
    EXPECT_EQ(shown()->photo, early) << c.name;
  }
  std::size_t calls = notifications().calls().size();
  auto later = std::make_shared<OndraUnified::ContactPhoto>(small, std::vector<std::uint8_t>{5});
  instance->photoSetter->OnContactPhotoRetrieved(ann, later);
  EXPECT_EQ(shown()->photo, later);
  EXPECT_EQ(notifications().calls().size(), calls + 1) << "the shown notification is updated";
}

// No clock is advanced here: turning the alert off removes the notification at once, without the
// 4000 ms wait, and drops the instance too.
TEST_F(AlertTest, TurningTheAlertOffRemovesTheShowingNotification) {
  becomes(Available);
  sim().presenceService()->removeAlertOnAvailable("ann@example.com");
  EXPECT_TRUE(notifications().showing().empty());
  EXPECT_TRUE(manager()->instances().empty());
}

TEST_F(AlertTest, LogOutRemovesWhatShowsAndTheNextLogInReusesTheInstance) {
  becomes(Available);
  // Holding the instance keeps its address from being reused, so the pointer comparison at the end
  // proves it is the same object.
  auto instance = manager()->instances().at(0);
  ASSERT_EQ(plugin->loggedOut(), S_OK);
  EXPECT_TRUE(notifications().showing().empty());
  EXPECT_EQ(ann->photoCallbackCount(), 0u) << "the photo setter is let go";
  ASSERT_EQ(plugin->loggedIn(), S_OK);
  // Ann is still available from before the log-out, so she goes away first. The alert is not set
  // again: a log-out, unlike accepting or dismissing, does not use it up.
  becomes(Away);
  becomes(Available);
  ASSERT_EQ(manager()->instances().size(), 1u);
  EXPECT_EQ(manager()->instances()[0], instance);
  EXPECT_EQ(notifications().showing().size(), 1u);
}

// When the host does not offer the notification interface, the report still makes an instance, but
// its notification id stays at -1 and no call reaches the service.
TEST_F(AlertTest, WithoutTheNotificationServiceNothingShows) {
  runtime().setInterfaceAvailable(IID_IQuilloNotifications, false);
  becomes(Available);
  ASSERT_EQ(manager()->instances().size(), 1u);
  EXPECT_EQ(manager()->instances()[0]->notificationId, -1);
  EXPECT_TRUE(notifications().calls().empty());
}

}  // namespace
