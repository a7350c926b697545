// The host passes on what concerns a plug-in's toolbar or popup menu: its toolbar's load and
// button edits go to the plug-ins on a later turn, a one-contact context is answered on a later
// turn with the host's call and chat buttons, and a plug-in's popup is relayed like a host menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/selectioncontext.h"
#include "hostsim/pluginruntime.h"
#include "ondra/sim/simcontact.h"
#include "plexa/menuitemsstruct.h"
#include "uiloopfixture.h"

namespace {

using Lines = std::vector<std::wstring>;

// A plug-in that records what the host tells it, through the host's own recording objects.
class RecordingPlugin : public IUnknown {
 public:
  // Hands out the member object that implements the asked interface, not this object, so whatever
  // the host calls through the result is recorded in that member's own list. An unlisted
  // interface, IUnknown included, is refused with a null out pointer.
  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (riid == IID_IQuilloToolbar) return toolbar.QueryInterface(riid, out);
    if (riid == IID_IQuilloToolbarEvents) return toolbarEvents.QueryInterface(riid, out);
    if (riid == IID_IQuilloShellMenu) return menu.QueryInterface(riid, out);
    if (riid == IID_IQuilloShellMenuEvents) return menuEvents.QueryInterface(riid, out);
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The count is fixed because the object's lifetime belongs to the fixture, not to its
  // references.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  // Stays empty, so the recorders below have no plug-ins to pass calls on to. It must be declared
  // first: members are built in declaration order and the others take it in their constructors, as
  // toolbarEvents takes toolbar and menu takes menuEvents.
  hostsim::LoadedPlugins none;
  hostsim::HostToolbar toolbar{none};
  hostsim::HostToolbarEvents toolbarEvents{none, toolbar, [] { return 0UL; }};
  hostsim::HostShellMenuEvents menuEvents{none};
  hostsim::HostShellMenu menu{none, menuEvents};
};

class HostRelayTest : public UiLoopTest {
 protected:
  void SetUp() override {
    UiLoopTest::SetUp();
    runtime.loadedPlugins().add(&first);
    runtime.loadedPlugins().add(&second);
  }
  // Builds a selection of count contacts with distinct addresses, p0 and p1 for a count of 2. A
  // count of 0 gives an empty selection, not a null pointer. The contacts get an expired framework
  // pointer, so they belong to no framework.
  std::shared_ptr<QuilloSelectionContextStruct> contacts(int count) {
    auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
    for (int i = 0; i < count; ++i) {
      auto entry = std::make_unique<QuilloSelectionContextEntry>();
      entry->SetContact(std::make_shared<ondrasim::SimContact>(std::weak_ptr<ondrasim::SimFramework>(),
                                                               "p" + std::to_string(i) + "@quillo.example"));
      selection->AddEntry(std::move(entry));
    }
    return selection;
  }
  // The string is freed when this helper returns, yet plug-ins hear of the load on a later turn,
  // so the relay has to keep its own copy of the name.
  void loadToolbar(ULONG id, const wchar_t* name) {
    win32::ScopedBstr text = win32::ScopedBstr::copyOf(name);
    runtime.toolbarEvents().onToolbarLoaded(id, nullptr, 0, text.get(), 0);
  }
  void changeContext(ULONG id, std::shared_ptr<QuilloSelectionContextStruct> current) {
    win32::ScopedBstr text = win32::ScopedBstr::copyOf(L"ContactListToolbar");
    runtime.toolbarEvents().onToolbarContextChanged(id, text.get(), nullptr, std::move(current), 0);
  }

  hostsim::PluginRuntime runtime;
  RecordingPlugin first, second;
};

TEST_F(HostRelayTest, AOneContactContextIsAnsweredOnALaterTurnOncePerChange) {
  loadToolbar(40, L"ContactListToolbar");
  runUntilIdle();
  EXPECT_EQ(first.toolbarEvents.calls(), (Lines{L"onToolbarLoaded 40 ContactListToolbar 0"})) << "the load, later";
  struct Case {
    const char* name;
    int contacts;
    bool answered;
  };
  // The answered case comes first: the next two start with the buttons already in place and must
  // neither add nor update anything.
  const Case cases[] = {{"one contact", 1, true}, {"two contacts", 2, false}, {"none", 0, false}};
  for (const Case& c : cases) {
    // Only the first plug-in's list is cleared between cases. The second one's keeps growing, so
    // the check after the loop covers all three contexts at once.
    first.toolbar.clearCalls();
    changeContext(40, contacts(c.contacts));
    EXPECT_TRUE(first.toolbar.calls().empty()) << c.name << ": not before the turn";
    runUntilIdle();
    EXPECT_EQ(first.toolbar.calls().size(), c.answered ? 2u : 0u) << c.name;
  }
  // The ids are looked up by toolbar id and then button name. They are still there after the two
  // unanswered contexts, which is what lets a later change update the buttons.
  const ULONG call = runtime.toolbarEvents().answeredButtons().at(40).at(L"CallButton");
  const ULONG chat = runtime.toolbarEvents().answeredButtons().at(40).at(L"ChatButton");
  EXPECT_EQ(second.toolbar.calls(),
            (Lines{L"addToolbarButton 40 ContactListToolbar " + std::to_wstring(call) + L" CallButton",
                   L"addToolbarButton 40 ContactListToolbar " + std::to_wstring(chat) + L" ChatButton"}))
      << "every plug-in hears it; the owner of the id acts";
  // A later change updates the same two buttons.
  first.toolbar.clearCalls();
  // The toolbar already has its two buttons from the first case, so the same kind of context now
  // gives two updates with the same ids, not two more adds.
  changeContext(40, contacts(1));
  runUntilIdle();
  EXPECT_EQ(first.toolbar.calls(), (Lines{L"updateToolbarButton 40 " + std::to_wstring(call) + L" 1",
                                          L"updateToolbarButton 40 " + std::to_wstring(chat) + L" 1"}));
  // The host's own copy of the toolbar holds 2 buttons after two answered contexts, not 4, with
  // the call button ahead of the chat button.
  const auto& held = runtime.toolbar().buttons().at(40);
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[0].name, L"CallButton");
  EXPECT_EQ(held[1].name, L"ChatButton");
}

TEST_F(HostRelayTest, EditsOfAPluginToolbarGoToThePluginsOnALaterTurnAndHostToolbarsKeepTheirs) {
  // This load is what marks 41 as a plug-in's toolbar. No load is announced for 2000, so its edits
  // stay with the host.
  loadToolbar(41, L"ContactCardStaticToolbar");
  runUntilIdle();
  ToolbarButtonInfo info;
  win32::ScopedBstr name = win32::ScopedBstr::copyOf(L"ContactCardInfo");
  win32::ScopedBstr toolbar = win32::ScopedBstr::copyOf(L"ContactCardStaticToolbar");
  runtime.toolbar().addToolbarButton(41, toolbar.get(), 7, 3, name.get(), info, nullptr, 0, 0);
  runtime.toolbar().addToolbarButton(2000, toolbar.get(), 8, 3, name.get(), info, nullptr, 0, 0);
  // Queued behind the add of the same button 7. The relay must keep this order, or a plug-in would
  // be told to remove a button it has not yet been given.
  runtime.toolbar().removeToolbarButton(41, 7);
  EXPECT_TRUE(first.toolbar.calls().empty());
  runUntilIdle();
  EXPECT_EQ(first.toolbar.calls(),
            (Lines{L"addToolbarButton 41 ContactCardStaticToolbar 7 ContactCardInfo", L"removeToolbarButton 41 7"}))
      << "a host toolbar (2000) is not passed on";
  EXPECT_EQ(runtime.toolbar().buttons().at(2000).size(), 1u);
}

TEST_F(HostRelayTest, APluginsPopupIsRelayedLikeAHostMenu) {
  win32::ScopedBstr name = win32::ScopedBstr::copyOf(L"ContactListMenu");
  win32::ScopedBstr command = win32::ScopedBstr::copyOf(L"DeleteContact");
  auto& events = runtime.shellMenuEvents();
  // A host menu (never announced by a plug-in) is not relayed.
  events.onShellMenuUpdate(1000, name.get(), nullptr);
  // Menu 1000 had an update but no creation call, and the creation call is what starts the relay
  // for a menu id.
  runtime.shellMenu().addUpdateMenuItem(1000, name.get(), 5, command.get(), command.get(), FALSE, TRUE, 0, nullptr, 0);
  EXPECT_TRUE(first.menuEvents.calls().empty());
  EXPECT_TRUE(first.menu.calls().empty());

  // From here on 77 counts as a plug-in's popup. Unlike toolbar edits, its calls are relayed
  // within the call itself, so this test never runs the loop.
  events.onShellMenuCreated(77, name.get(), nullptr);
  EXPECT_TRUE(first.menuEvents.calls().empty()) << "the announcement stays with the host";
  events.onShellMenuUpdate(77, name.get(), nullptr);
  runtime.shellMenu().addUpdateMenuItem(77, name.get(), 5, command.get(), command.get(), FALSE, TRUE, 0, nullptr, 0);
  runtime.shellMenu().removeMenuItem(77, 5);
  events.onShellMenuClosed(77);
  // Both commands arrive after the close, so the host must still know 77 as a plug-in's popup once
  // it has closed. Command 0 is dropped and command 5 goes through.
  events.onShellMenuCommandExecuted(0, 77, nullptr, nullptr);
  events.onShellMenuCommandExecuted(5, 77, nullptr, nullptr);
  for (RecordingPlugin* plugin : {&first, &second}) {
    EXPECT_EQ(plugin->menuEvents.calls(), (Lines{L"onShellMenuUpdate 77 ContactListMenu", L"onShellMenuClosed 77",
                                                 L"onShellMenuCommandExecuted 5 77"}))
        << "at once, and a dismissal (0) chooses nothing";
    EXPECT_EQ(plugin->menu.calls(), (Lines{L"addUpdateMenuItem 77 ContactListMenu 5 DeleteContact DeleteContact 0 1",
                                           L"removeMenuItem 77 5"}));
  }
}

// The host builds its copy of a plug-in's popup afresh on each opening, as it does its own menus:
// what the plug-ins could not take out when it last closed (a submenu) does not show again.
TEST_F(HostRelayTest, APluginsPopupStartsFromNothingOnEachOpening) {
  win32::ScopedBstr name = win32::ScopedBstr::copyOf(L"ContactListMenu");
  win32::ScopedBstr command = win32::ScopedBstr::copyOf(L"MoveToCommand");
  auto& events = runtime.shellMenuEvents();
  auto items = std::make_shared<MenuItemsStruct>();
  items->AddItem(31, L"Team", false, true);
  // Adds a submenu headed MoveToCommand with the single entry Team, id 31.
  auto fill = [&](LONG menuId) {
    runtime.shellMenu().addUpdateMenuItems(menuId, name.get(), command.get(), command.get(), FALSE, TRUE, items, 0,
                                           nullptr, 0);
  };
  events.onShellMenuCreated(77, name.get(), nullptr);
  // Both menus go through the same steps; only 77 was announced as created, so any difference at
  // the end comes from that.
  for (LONG menuId : {77, 1000}) {
    events.onShellMenuUpdate(menuId, name.get(), nullptr);
    fill(menuId);
    // Takes out Team but not the submenu heading, which has no id of its own in this call. The
    // heading is the leftover that the next opening has to clear.
    runtime.shellMenu().removeMenuItem(menuId, 31);
    events.onShellMenuClosed(menuId);
    // The second opening: for 77 this update empties the host's copy, while 1000 keeps its
    // heading.
    events.onShellMenuUpdate(menuId, name.get(), nullptr);
  }
  EXPECT_EQ(runtime.shellMenu().menu(77).Render(), L"") << "the plug-in's popup opened again";
  EXPECT_EQ(runtime.shellMenu().menu(1000).Render(), L"MoveToCommand\n") << "a host menu is the host's to reset";
}

TEST_F(HostRelayTest, NothingReachesAPluginRemovedBeforeTheTurn) {
  loadToolbar(42, L"ContactListToolbar");
  // The load is already queued for a later turn. The receivers are therefore those still in the
  // list when the turn runs, not those present when the load was announced.
  runtime.loadedPlugins().remove(&first);
  runUntilIdle();
  EXPECT_TRUE(first.toolbarEvents.calls().empty());
  EXPECT_EQ(second.toolbarEvents.calls().size(), 1u);
}

// A plug-in object that counts its references and notes a call that reaches it after its last
// release.
class CountedPlugin : public IUnknown {
 public:
  // Answers every interface with this same object. The count is tested before AddRef raises it,
  // since a late query would otherwise hide that it had been 0. The object does not delete itself
  // at 0, so such a call can be counted instead of touching freed memory.
  HRESULT QueryInterface(REFIID, void** out) override {
    if (refs == 0) ++callsAfterRelease;
    *out = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  // Starts at 1 for the creator's own reference.
  ULONG refs = 1;
  int callsAfterRelease = 0;
};

TEST(LoadedPluginsTest, APluginReleasedDuringAPassIsNotReachedAfterItsLastRelease) {
  hostsim::LoadedPlugins plugins;
  CountedPlugin first, second;
  plugins.add(&first);
  plugins.add(&second);
  int calls = 0;
  // The first plug-in's handler makes the host let go of the second one (its session ends).
  plugins.forEach<IUnknown>([&](IUnknown& plugin) {
    ++calls;
    // Comparing addresses works because QueryInterface returns the object itself. The second
    // plug-in's turn ends here, after being counted.
    if (&plugin != static_cast<IUnknown*>(&first)) return;
    plugins.remove(&second);
    // Gives up the creator's reference while the pass is still under way. The second plug-in lives
    // on only if the pass took its own reference before calling the first: 1 rises to 2, this
    // release makes it 1, and the end of the pass brings it to 0.
    second.Release();
  });
  EXPECT_EQ(second.callsAfterRelease, 0);
  EXPECT_EQ(second.refs, 0u) << "the pass let go of what it held";
  // The first plug-in is still in the list, yet only the creator's reference remains, so the list
  // itself holds none between passes.
  EXPECT_EQ(first.refs, 1u);
  EXPECT_EQ(calls, 2) << "a plug-in removed meanwhile is still called, while it lives";
}

}  // namespace
