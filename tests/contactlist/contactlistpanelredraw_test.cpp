// The list panel's full redraws (the compact-view switch), the DPI change and the offline filter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quilloutils/fileutils.h"
#include "teamfixture.h"

namespace {

class ListRedrawTest : public ContactListTeamTest {
 protected:
  std::size_t observers(const std::shared_ptr<ondrasim::SimContact>& c) {
    return c->getNotifiers()->displayName.connectionCount();
  }
};

// Each redraw starts from an empty tree and an empty registry: after two the list is as before,
// with one set of observers and one photo listener per row.
TEST_F(ListRedrawTest, TwoCompactTogglesLeaveOneOfEverything) {
  signIn();
  const auto before = shown();
  ASSERT_EQ(before, (std::vector<std::wstring>{L"Other contacts:", L"team: Anna Berg Bert Brandt"}));
  for (bool large : {false, true}) {
    panel->SetLargeRowLayout(large);
    EXPECT_EQ(panel->ReDrawContactList(), 0);
    pump();
  }
  EXPECT_EQ(shown(), before);
  EXPECT_EQ(observers(anna), 1u);
  EXPECT_EQ(observers(bert), 1u);
  EXPECT_EQ(ContactListPanelTestApi::registeredContacts(*panel), 2u);
  EXPECT_EQ(ContactListPanelTestApi::photoListenerAvatars(*panel).size(), 2u);
}

// The window's new DPI goes to every photo listener, without a request of their own.
TEST_F(ListRedrawTest, ADpiChangeGivesEveryPhotoListenerTheNewSizeClass) {
  signIn();
  const int requestsBefore = anna->photoRequestCount();
  SendMessageW(tuviGetHWND(panel->m_hWnd), WM_DPICHANGED, MAKEWPARAM(144, 144), 0);
  pump();
  const std::string large = quilloutils::FileUtils::getDpiAppropriateAvatarIdentifier(144, 32);
  EXPECT_EQ(ContactListPanelTestApi::photoListenerAvatars(*panel), (std::vector<std::string>{large, large}));
  EXPECT_EQ(anna->photoRequestCount(), requestsBefore + 1) << "one request, the panel's";
}

// Offline rows hide unless the setting shows them; a contact without an address always shows.
TEST_F(ListRedrawTest, TheOfflineFilterFollowsTheSetting) {
  auto nameless = std::make_shared<ondrasim::SimContact>(sim, "");
  nameless->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, "No Address");
  nameless->simPresence()->seed(3, "Offline");
  signIn();
  panel->InsertContactsIntoGroup(std::make_shared<ContactListPanel::Contacts>(ContactListPanel::Contacts{nameless}),
                                 team);
  pump();
  sim->presenceService()->setPresence(anna, 3, "Offline");
  const struct {
    const wchar_t* setting;
    std::wstring team;
  } cases[] = {
      {L"false", L"team: [Anna Berg] Bert Brandt No Address"},
      {L"true", L"team: Anna Berg Bert Brandt No Address"},
      {L"false", L"team: [Anna Berg] Bert Brandt No Address"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    config().seed(L"showOfflineContacts", c.setting);
    panel->RefreshOfflineContacts();
    EXPECT_EQ(shown().back(), c.team);
  }
}

}  // namespace
