// The controllers' common handling of the view's eight buttons: each click becomes one call on
// the profile manager, the host's command, the mail link or a host toolbar button, or nothing
// when a collaborator is missing; call and chat close the search overlay, the call options do not.
#include <gtest/gtest.h>

#include "contactcard/contactdetailscontroller.h"
#include "core/iviewprofilewindowmanager.h"
#include "core/selectioncontextbuilders.h"
#include "host/selectioncontext.h"
#include "moduleuitest.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simcontactservice.h"
#include "plexa/commandmanager.h"
#include "quilloutils/stringutils.h"
#include "recordingcardview.h"
#include "win32/scopedbstr.h"
#include "win32/shell.h"

namespace {

// Stands in for the profile manager and opens no window; it only notes how it was asked to.
class RecordingProfiles : public IViewProfileWindowManager {
 public:
  void OpenProfileWindow(std::shared_ptr<QuilloSelectionContextStruct>, bool edit, bool create) override {
    // Each flag becomes a digit, edit first, so "00" means neither edit nor create and "10" means
    // edit only.
    opened.push_back(std::to_wstring(edit) + std::to_wstring(create));
  }
  std::shared_ptr<IContactListPanel> getContactListPanel() override { return nullptr; }
  std::vector<std::wstring> opened;
};

// The details controller with the overlay closing it inherits made visible.
class OverlayController : public ContactDetailsController {
 public:
  using ContactDetailsController::ContactDetailsController;
  // Counts the request without calling the base, so the overlay closing itself is not exercised
  // here.
  void closeSearchOverlay() override { ++overlayClosed; }
  int overlayClosed = 0;
};

// The order matters: the values index both the setup names and the expected results of each button
// in the table test. From NoHostId on, nothing but the number of registered host ids differs.
enum Arrangement { NoManager, NoContext, EmptyContext, NoHostId, OneId, TwoIds };

class CardClicksTest : public ModuleUiTest {
 protected:
  void SetUp() override {
    // The base goes first because the simulator used below to add the contact belongs to it.
    ModuleUiTest::SetUp();
    // The command manager and the shell records are shared by the whole process, so leftovers of
    // an earlier test would otherwise show up as clicks.
    plexa::CommandManager::instance().clearRuns();
    win32::clearShellExecuteRecords();
    anna = sim->contactService()->addPerson("anna@quillo.example");
    anna->update(OndraUnified::ContactPropertyTypeEnum::EmailAddress, "anna@quillo.example");
  }
  // Builds a controller step by step and returns early where the arrangement calls for something
  // to be missing. NoManager otherwise goes through the same steps as OneId. The controller holds
  // a plain pointer to the fixture's profiles, so it must not outlive the test.
  std::shared_ptr<OverlayController> make(Arrangement setup) {
    auto controller = std::make_shared<OverlayController>(setup == NoManager ? nullptr : &profiles, context, nullptr,
                                                          &runtime.toolbar(), &runtime.toolbarEvents());
    controller->setView(std::make_shared<RecordingCardView>());
    // Leaves before any contact is selected, and so also before any host button is registered.
    if (setup == EmptyContext) return controller;
    auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
    addContactToSelectionContext(L"", false, anna, selection);
    controller->OnContactSelected(anna, selection);
    // The context is taken away only after the contact was selected, and the buttons are still
    // registered below. A call that then reaches nothing is therefore due to the context, not to a
    // missing id.
    if (setup == NoContext) controller->setSelectionContext(nullptr);
    if (setup == NoHostId) return controller;
    auto add = [&](ULONG id, const wchar_t* name) {
      win32::ScopedBstr text = win32::ScopedBstr::copyOf(name);
      controller->addToolbarButton(id, true, text.get(), L"");
    };
    add(90, L"CallButton");
    add(91, L"ChatButton");
    add(92, L"CallArrowButton");
    // Registers the same three names again under new ids. The table expects the later ones to win,
    // for example 95 instead of 90 for the call button.
    if (setup == TwoIds) {
      add(95, L"CallButton");
      add(96, L"ChatButton");
      add(97, L"CallArrowButton");
    }
    // Meeting and share get their ids through the tooltip call instead of addToolbarButton.
    // Arrangements that returned earlier never set them, which is why the table expects "host 0"
    // there.
    for (auto [id, name] : {std::pair{61u, L"AddMeetingButton"}, {62u, L"Share"}}) {
      win32::ScopedBstr text = win32::ScopedBstr::copyOf(name);
      controller->setStaticToolbarButtonTooltip(id, text.get(), nullptr);
    }
    return controller;
  }
  // What the click reached: "profile 00", "command", "mail", "host ID", or "" for nothing.
  std::wstring reached() {
    // Pumping comes first so that whatever it delivers is recorded before the lists are read.
    pump();
    std::wstring out;
    for (const auto& p : profiles.opened) out += L"profile " + p;
    for (const auto& run : plexa::CommandManager::instance().runs())
      out += L"command " + quilloutils::toWideString(run.name);
    // A mail link is shortened to "mail", while any other launch appears with its full target, so
    // an unexpected one is readable in the failure message.
    for (const auto& r : win32::shellExecuteRecords()) out += r.file.rfind(L"mailto:", 0) == 0 ? L"mail" : r.file;
    for (const auto& line : runtime.toolbarEvents().calls()) {
      if (line.rfind(L"onToolbarButtonClicked ", 0) != 0) continue;
      // The prefix with its space is 23 characters long, so the rest starts at the id. The cut at
      // the next space drops any further arguments.
      const std::wstring rest = line.substr(23);
      out += L"host " + rest.substr(0, rest.find(L' '));
    }
    // All four recorders are emptied, so each call reports only what happened since the previous
    // one.
    profiles.opened.clear();
    plexa::CommandManager::instance().clearRuns();
    win32::clearShellExecuteRecords();
    runtime.toolbarEvents().clearCalls();
    return out;
  }

  RecordingProfiles profiles;
  std::shared_ptr<ondrasim::SimContact> anna;
};

// Runs every button against every arrangement with a fresh controller each time, 8 by 6 or 48
// combinations.
TEST_F(CardClicksTest, EachButtonByWhatTheControllerHas) {
  using Click = void (*)(IContactCardController&);
  struct Button {
    const char* name;
    Click click;
    bool closesOverlay;
    // By setup: no manager, no context, empty context, no host id, one id, two ids of one name.
    std::wstring reached[6];
  };
  const RECT r{1, 2, 3, 4};
  // Static so that the lambdas can use it without capturing; a capturing lambda would not convert
  // to the plain function pointer in Click.
  static RECT rect;
  rect = r;
  // The rows show what each button depends on. The two profile buttons need the manager and a
  // non-null context, though an empty context is enough. Meeting and share need neither and go out
  // even with id 0. E-mail needs a selected contact and its context, but no manager. Call, chat
  // and call options need a context and a registered id.
  const Button buttons[] = {
      {"view profile",
       [](IContactCardController& c) { c.OnViewProfileClicked(); },
       false,
       {L"", L"", L"profile 00", L"profile 00", L"profile 00", L"profile 00"}},
      {"colleague profile",
       [](IContactCardController& c) { c.OnViewMarvistoProfileClicked(); },
       false,
       {L"", L"", L"command ViewMarvisto", L"command ViewMarvisto", L"command ViewMarvisto", L"command ViewMarvisto"}},
      {"meeting",
       [](IContactCardController& c) { c.OnMireloMeetingClicked(); },
       false,
       {L"host 61", L"host 61", L"host 0", L"host 0", L"host 61", L"host 61"}},
      {"share",
       [](IContactCardController& c) { c.OnShareClicked(); },
       false,
       {L"host 62", L"host 62", L"host 0", L"host 0", L"host 62", L"host 62"}},
      {"e-mail",
       [](IContactCardController& c) { c.OnEmailClicked(); },
       false,
       {L"mail", L"", L"", L"mail", L"mail", L"mail"}},
      {"call",
       [](IContactCardController& c) { c.OnCallClicked(rect); },
       true,
       {L"host 90", L"", L"", L"", L"host 90", L"host 95"}},
      {"chat",
       [](IContactCardController& c) { c.OnChatClicked(rect); },
       true,
       {L"host 91", L"", L"", L"", L"host 91", L"host 96"}},
      {"call options",
       [](IContactCardController& c) { c.OnSplitCallClicked(rect); },
       false,
       {L"host 92", L"", L"", L"", L"host 92", L"host 97"}},
  };
  const char* setups[] = {"no manager", "no context", "empty context", "no host id", "one id", "two ids of one name"};
  for (const Button& b : buttons) {
    for (int s = NoManager; s <= TwoIds; ++s) {
      auto controller = make(static_cast<Arrangement>(s));
      // Throws away whatever building the controller set off, so that only the click is measured.
      reached();
      b.click(*controller);
      const std::wstring got = reached();
      EXPECT_EQ(got, b.reached[s]) << b.name << ", " << setups[s];
      // The overlay is expected to close only when the click got through. Call with one id counts
      // 1, call with no host id counts 0, and call options counts 0 throughout.
      EXPECT_EQ(controller->overlayClosed, b.closesOverlay && !got.empty() ? 1 : 0) << b.name << ", " << setups[s];
    }
  }
}

TEST_F(CardClicksTest, TheCallOptionsClickAnchorsAtTheViewsWindow) {
  auto controller = make(OneId);
  controller->setView(nullptr);
  EXPECT_EQ(controller->getContactCardWindow(), nullptr) << "no view";
  auto view = std::make_shared<RecordingCardView>();
  // The made-up handle is only compared, so any non-null value serves when there is no host
  // window.
  view->window = host ? host : reinterpret_cast<HWND>(0x1234);
  controller->setView(view);
  EXPECT_EQ(controller->getContactCardWindow(), view->window);
}

// Each setter must cope with a null view by logging exactly one line, in call order.
TEST_F(CardClicksTest, TheViewSettersWithoutAViewLogWhatTheyCouldNotDo) {
  auto controller = make(NoHostId);
  controller->setView(nullptr);
  // Cleared after the view is removed, so messages from building the controller don't count.
  runtime.clearLog();
  controller->setViewProfileButtonTooltip(L"a");
  controller->setEmailButtonTooltip(L"a");
  controller->setMireloMeetingButtonTooltip(L"a");
  controller->setShareButtonTooltip(L"a");
  controller->setMireloMeetingButtonEnabled(true);
  controller->setShareButtonEnabled(true);
  controller->setCallButtonEnabled(true);
  controller->setCallSplitButtonEnabled(true);
  const std::wstring prefix = L"ContactCard: ContactCardController::";
  const std::wstring tip = L"() -> m_ptrContactCardView does not exists; cannot set tooltip";
  const std::wstring able = L"() -> m_ptrContactCardView does not exists; cannot enable/disable button";
  // The whole list is compared, so an extra, missing or reordered message fails. The texts must
  // match to the letter, and setCallSplitButtonEnabled is expected to log under the name
  // setCallArrowButtonEnabled.
  EXPECT_EQ(runtime.logMessages(5),
            (std::vector<std::wstring>{
                prefix + L"setViewProfileButtonTooltip" + tip, prefix + L"setEmailButtonTooltip" + tip,
                prefix + L"setMireloMeetingButtonTooltip" + tip, prefix + L"setShareButtonTooltip" + tip,
                prefix + L"setMireloMeetingButtonEnabled" + able, prefix + L"setShareButtonEnabled" + able,
                prefix + L"setCallButtonEnabled" + able, prefix + L"setCallArrowButtonEnabled" + able}));
}

}  // namespace
