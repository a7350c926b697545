// The contact-details controller: what the list's selection, group headers and tab do to the
// pane, and the pane staying live across a hidden and shown tab.
#include "contactcard/contactdetailscontroller.h"

#include <gtest/gtest.h>

#include <functional>

#include "contactcard/contactdetailsviewimpl.h"
#include "core/bstrtext.h"
#include "core/selectioncontextbuilders.h"
#include "host/selectioncontext.h"
#include "moduleuitest.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simcontactservice.h"
#include "recordingcardview.h"
#include "tuvi/controls.h"
#include "tuvi/tuvi.h"

namespace {

using Lines = std::vector<std::wstring>;
using Selection = std::shared_ptr<QuilloSelectionContextStruct>;
namespace P = OndraUnified::ContactPropertyTypeEnum;

// Gives each test two simulated contacts and a controller attached to a recording view. A test
// drives the controller and reads the outcome from view->calls, the toolbar events in runtime or
// the controller's getters.
class DetailsControllerTest : public ModuleUiTest {
 protected:
  // Set in the constructor because GoogleTest constructs the fixture before it calls SetUp, so the
  // base's SetUp finds the flag in place.
  DetailsControllerTest() { m_makeHostWindow = true; }
  void SetUp() override {
    ModuleUiTest::SetUp();
    config().setConfigValue(L"Presence_Enabled", L"true");
    anna = person("anna@quillo.example", "Anna Berg");
    bert = person("bert@quillo.example", "Bert Nilsen");
    friends = sim->contactService()->seedGroup("friends", "Friends", ondrasim::GroupKind::User);
    friends->insertMember(anna);
    controller = std::make_shared<ContactDetailsController>(nullptr, context, host, &runtime.toolbar(),
                                                            &runtime.toolbarEvents());
    controller->setView(view);
    // Drops whatever attaching the controller recorded, so that a test counts its own calls only.
    runtime.toolbarEvents().clearCalls();
  }
  void TearDown() override {
    // The controller was given addresses inside runtime, so it goes before the base takes its
    // environment down.
    controller.reset();
    ModuleUiTest::TearDown();
  }
  std::shared_ptr<ondrasim::SimContact> person(const std::string& address, const std::string& name) {
    auto p = sim->contactService()->addPerson(address);
    p->update(P::DisplayName, name);
    p->setUri("sip:" + address);
    return p;
  }
  // A selection of the contacts, each under the group id given.
  Selection selection(std::initializer_list<std::shared_ptr<ondrasim::SimContact>> contacts,
                      const std::wstring& groupId = L"friends") {
    // An empty list still gives a context object, one without entries; the tests keep that case
    // apart from a null context.
    auto s = std::make_shared<QuilloSelectionContextStruct>(false);
    for (const auto& c : contacts) addContactToSelectionContext(groupId, false, c, s);
    return s;
  }
  // Hands over the recorded calls and leaves the list empty, so each expectation covers only what
  // happened since the previous take.
  Lines takeViewCalls() { return std::exchange(view->calls, {}); }
  // The host calls that tell of a context change, one word each ("button", "static").
  std::size_t contextChanges() {
    std::size_t n = 0;
    // rfind with position 0 can match at the start only, so this is a prefix test; its bool adds 1
    // or 0.
    for (const auto& line : runtime.toolbarEvents().calls()) n += line.rfind(L"onToolbarContextChanged", 0) == 0;
    return n;
  }

  std::shared_ptr<ondrasim::SimContact> anna, bert;
  std::shared_ptr<ondrasim::SimContactGroup> friends;
  std::shared_ptr<RecordingCardView> view = std::make_shared<RecordingCardView>();
  std::shared_ptr<ContactDetailsController> controller;
};

// The rows run in order on one controller, and each relies on what its predecessor left: the
// second is silent only because the first already shows anna. The number of entries outweighs the
// contact argument, as the row with two contacts passes anna and still gets the placeholder.
TEST_F(DetailsControllerTest, TheSelectionDecidesBetweenContentAndPlaceholder) {
  struct Step {
    const char* what;
    std::shared_ptr<ondrasim::SimContact> contact;
    Selection context;
    Lines viewCalls;
    std::size_t contextChanges;
    bool shown;  // the controller then holds a contact
  };
  auto annaAlone = selection({anna});
  // The 2 stands for one context change for each of the two toolbars. The last row passes a null
  // context and still shows its contact.
  const Step steps[] = {
      {"one contact", anna, annaAlone, {L"setContact", L"showContent 0"}, 2, true},
      {"the same object again", anna, selection({anna}), {}, 0, true},
      {"two contacts", anna, selection({anna, bert}), {L"showPlaceholder"}, 0, false},
      {"one of them alone", bert, selection({bert}), {L"setContact", L"showContent 0"}, 2, true},
      {"no contact", nullptr, selection({}), {L"showPlaceholder"}, 0, false},
      {"a contact without a context", anna, nullptr, {L"setContact", L"showContent 0"}, 2, true},
  };
  for (const Step& s : steps) {
    runtime.toolbarEvents().clearCalls();
    controller->OnContactSelected(s.contact, s.context);
    EXPECT_EQ(takeViewCalls(), s.viewCalls) << s.what;
    EXPECT_EQ(contextChanges(), s.contextChanges) << s.what;
    EXPECT_EQ(controller->currentContact() != nullptr, s.shown) << s.what;
  }
  EXPECT_EQ(controller->getSelectionContext(), nullptr) << "the context-less selection replaced the context";
  // A placeholder leaves the stored context as it was.
  auto bertAlone = selection({bert});
  controller->OnContactSelected(bert, bertAlone);
  controller->OnContactSelected(nullptr, selection({anna, bert}));
  EXPECT_EQ(controller->getSelectionContext(), bertAlone);
}

// A contact alone is not enough: the first selection has no context and leaves the toolbars
// unloaded, the second brings one and loads both.
TEST_F(DetailsControllerTest, TheToolbarsLoadWithTheFirstContactThatHasAContext) {
  controller->OnContactSelected(anna, nullptr);
  EXPECT_FALSE(controller->isToolbarLoaded());
  controller->OnContactSelected(bert, selection({bert}));
  EXPECT_TRUE(controller->isToolbarLoaded() && controller->isStaticToolbarLoaded());
  const Lines& calls = runtime.toolbarEvents().calls();
  // Guards the index below: with fewer than two lines, size() - 2 would wrap around, as the type
  // is unsigned.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2].rfind(L"onToolbarContextChanged " + std::to_wstring(controller->toolbarId()), 0),
            0u)
      << "the button toolbar first";
}

// Clearing takes three things at once: a context with a single entry, an entry group id equal to
// the header's name including case, and a contact no longer in that group. Only the first row
// meets all three; "Friends" against "friends" already fails the second.
TEST_F(DetailsControllerTest, AGroupHeaderClearsThePaneOnlyWhenTheContactLeftThatGroup) {
  struct Case {
    const char* name;
    std::wstring groupId;   // the shown contact's entry
    std::wstring selected;  // the header's group name
    bool stillMember;
    std::size_t entries;
    bool cleared;
  };
  const Case cases[] = {
      {"its group, left", L"Friends", L"Friends", false, 1, true},
      {"its group, still a member", L"Friends", L"Friends", true, 1, false},
      {"another group", L"Friends", L"Family", false, 1, false},
      {"a name differing in case", L"Friends", L"friends", false, 1, false},
      {"a context of two entries", L"Friends", L"Friends", false, 2, false},
  };
  for (const Case& c : cases) {
    // A new controller and view for each row keep a contact shown by one row from silencing the
    // selection in the next.
    controller = std::make_shared<ContactDetailsController>(nullptr, context, host);
    view = std::make_shared<RecordingCardView>();
    controller->setView(view);
    if (c.stillMember) {
      friends->insertMember(anna);
    } else {
      friends->eraseMember(anna.get());
    }
    // From here on the name context means this selection and hides the fixture's member, which the
    // constructor call above still used.
    auto context = c.entries == 1 ? selection({anna}, c.groupId) : selection({anna, bert}, c.groupId);
    // The contact is first shown through a one-entry selection, because two entries would bring
    // the placeholder; the context under test is then put in place by the setter.
    controller->OnContactSelected(anna, selection({anna}, c.groupId));
    controller->setSelectionContext(context);
    takeViewCalls();
    controller->OnGroupSelected(c.selected);
    EXPECT_EQ(takeViewCalls(), c.cleared ? Lines{L"showPlaceholder"} : Lines{}) << c.name;
    EXPECT_EQ(controller->currentContact() == nullptr, c.cleared) << c.name;
  }
  // Without a contact shown nothing happens.
  controller->OnGroupSelected(L"Friends");
  EXPECT_TRUE(takeViewCalls().empty());
}

// Hiding makes the view let go of the contact, so on return the controller must pass it again with
// setContact; showContent alone would not do. No toolbar event goes with it, because the selection
// itself has not changed.
TEST_F(DetailsControllerTest, TheTabHidesAndShowsThePaneWithItsContactHandedOverAgain) {
  controller->OnTabShown();
  EXPECT_EQ(takeViewCalls(), Lines{L"showPlaceholder"}) << "the first context has no entry";
  controller->OnContactSelected(anna, selection({anna}));
  takeViewCalls();
  runtime.toolbarEvents().clearCalls();
  controller->OnTabHidden();
  EXPECT_EQ(takeViewCalls(), Lines{L"hide"});
  controller->OnTabShown();
  // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
  // inside the braces.
  EXPECT_EQ(takeViewCalls(), (Lines{L"setContact", L"showContent 0"}));
  EXPECT_EQ(contextChanges(), 0u) << "the host hears of no new context";
  controller->OnContactSelected(anna, selection({anna}));
  EXPECT_TRUE(takeViewCalls().empty()) << "the contact is still the one shown";
}

// A pane showing the placeholder keeps it across a hidden and shown tab, though the stored
// context is still the last single contact's.
TEST_F(DetailsControllerTest, ThePlaceholderStaysAfterTheTabIsHiddenAndShown) {
  struct Case {
    const char* what;
    std::function<void()> clear;
  };
  const Case cases[] = {
      {"two contacts",
       [&] {
         controller->OnContactSelected(anna, selection({anna, bert}));
       }},
      {"no contact", [&] { controller->OnContactSelected(nullptr, selection({})); }},
      // The entry's group id names no group the contact is in.
      {"its group's header", [&] { controller->OnGroupSelected(L"friends"); }},
  };
  for (const Case& c : cases) {
    controller->OnContactSelected(anna, selection({anna}));
    c.clear();
    ASSERT_EQ(controller->currentContact(), nullptr) << c.what;
    controller->OnTabHidden();
    takeViewCalls();
    controller->OnTabShown();
    EXPECT_EQ(takeViewCalls(), Lines{L"showPlaceholder"}) << c.what;
  }
}

// Runs the real view in place of the recorder, through the shared instance. Hiding frees the
// photo, and showing must bring back both the photo and the link to the contact's later changes.
TEST_F(DetailsControllerTest, ThePaneStaysLiveAfterTheTabIsHiddenAndShown) {
  ContactDetailsController::createInstance(nullptr, nullptr, nullptr, context, host);
  auto details = ContactDetailsController::getInstance();
  auto pane = std::dynamic_pointer_cast<ContactDetailsViewImpl>(details->view());
  ASSERT_NE(pane, nullptr);
  auto name = [&] { return CTuviWindow(tuviGetDlgItem(tuviFromHwnd(pane->getHwnd()), 3887)).GetWindowText(); };
  anna->setPhoto({9, 9, 9});
  details->OnContactSelected(anna, selection({anna}));
  // Runs the pending messages before the avatar is read, here and after the tab comes back; the
  // renamed contact further down is expected without that.
  pump();
  EXPECT_EQ(pane->avatar()->currentContent(), L"photo");
  details->OnTabHidden();
  EXPECT_EQ(pane->avatar()->currentContent(), L"default");
  details->OnTabShown();
  pump();
  EXPECT_EQ(pane->avatar()->currentContent(), L"photo") << "not a blank avatar";
  anna->update(P::DisplayName, "Anna Renamed");
  EXPECT_EQ(name(), L"Anna Renamed") << "not frozen data";
  // A second creation keeps the first controller and its window.
  HWND window = pane->getHwnd();
  ContactDetailsController::createInstance(nullptr, nullptr, nullptr, context, host);
  EXPECT_EQ(ContactDetailsController::getInstance(), details);
  EXPECT_EQ(pane->getHwnd(), window);
  details->destroyContactCardWindow();
  EXPECT_EQ(pane->getHwnd(), nullptr);
}

TEST_F(DetailsControllerTest, WithoutAViewEveryOperationEndsQuietly) {
  controller->setView(nullptr);
  runtime.clearLog();
  controller->OnContactSelected(anna, selection({anna}));
  controller->OnTabShown();
  controller->OnTabHidden();
  controller->createContactCardWindow(host);
  controller->destroyContactCardWindow();
  EXPECT_EQ(controller->currentContact(), nullptr);
  const auto messages = runtime.logMessages(5);
  // The line is expected exactly twice, so not every operation above writes it.
  EXPECT_EQ(std::count(messages.begin(), messages.end(),
                       L"ContactCard: ContactCardController does not have instance of ContactCardView"),
            2);
}

}  // namespace
