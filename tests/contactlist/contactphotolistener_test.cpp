// Photos of the list's rows: the listener per row, the avatars it decodes and shares, what it
// ignores, and the pictures a rendered row shows.
#include "contactlist/contactphotolistener.h"

#include <algorithm>

#include "contactlistpanelfixture.h"
#include "plexa/avatarcache.h"
#include "quilloutils/fileutils.h"
#include "win32/imaging.h"

namespace {

using OndraUnified::ContactPhoto;
namespace PhotoType = OndraUnified::PhotoFileTypeEnum;

// Holds what the photo tests share. The avatar cache is one process-wide instance, not a member,
// so it has to be emptied around each test by hand.
class ContactPhotoTest : public ContactListPanelTest {
 protected:
  void SetUp() override {
    ContactListPanelTest::SetUp();
    plexa::AvatarCache::instance()->clear();
    config().seed(L"ShowContactPictures", L"true");  // large rows: the avatars show
  }
  // Avatars left in the cache would let a later test find a picture without asking for it, so both
  // the cache and the imaging failures are put back before the base class takes its own objects
  // down.
  void TearDown() override {
    plexa::AvatarCache::instance()->clear();
    win32::resetImagingFailures();
    ContactListPanelTest::TearDown();
  }

  // The tree reads its configuration when it is made.
  void remakePanel() {
    // The tree comes first because the panel is constructed over it. The new panel has to be given
    // its plugin again before a sign-in.
    tree = std::make_shared<ContactTree>(context);
    panel = std::make_shared<ContactListPanel>(tree, context,
                                               std::make_shared<quilloutils::WindowsMessageQueueHelperWrapper>());
    panel->SetPlugin(&runtime, nullptr);
  }
  // What the row of the contact draws (its avatar and presence pictures among them).
  std::vector<tuvi::DrawCall> drawingOf(const std::wstring& name) {
    // The first row whose leading text equals the name wins, so names must be unique within a
    // test. A missing row fails the test but still returns an empty list, for which draws()
    // answers false.
    for (auto& row : tuvi::shownTreeRows(tuviToHwnd(ContactListPanelTestApi::treeWindow(*panel)))) {
      if (!row.texts.empty() && row.texts[0] == name) return row.drawing;
    }
    ADD_FAILURE() << "no row " << quilloutils::toString(name);
    return {};
  }
  // Picture number and text must both match. A resource picture has its number and an empty text,
  // while a decoded avatar has number 0 and its size as text, such as "avatar 32x32".
  static bool draws(const std::vector<tuvi::DrawCall>& calls, int picture, const std::wstring& text = L"") {
    return std::any_of(calls.begin(), calls.end(), [&](const tuvi::DrawCall& c) {
      return c.kind == tuvi::DrawCall::Kind::Picture && c.picture == picture && c.text == text;
    });
  }
  static std::string avatar32() { return quilloutils::FileUtils::getDpiAppropriateAvatarIdentifier(96, 32); }
};

TEST_F(ContactPhotoTest, ASeededAvailablePersonShowsTheAvailablePictureAndTheirPhoto) {
  std::string error;
  // Ada has no presence entry and is expected to show as available; Bob's state 1 is away. The two
  // photos also cover both notations, a plain colour string and an object that names the format.
  ASSERT_TRUE(sim->loadDirectoryJson(R"({"people": [
      {"id": "ada@test.example", "displayName": "Ada", "photo": "#336699"},
      {"id": "bob@test.example", "displayName": "Bob", "presence": {"state": 1},
       "photo": {"color": "#CC6633", "format": "jpeg"}}],
    "groups": [{"id": "g", "name": "Work", "members": ["ada@test.example", "bob@test.example"]}]})",
                                     &error))
      << error;
  // The directory brings its own configuration.
  config().seed(L"ShowContactPictures", L"true");
  // Both settings must be in place before remakePanel(), as a tree made earlier would keep what it
  // had read. Signing in comes last, so that the rows are built in the new tree.
  config().seed(L"Presence_Enabled", L"true");
  remakePanel();
  signIn();
  auto ada = drawingOf(L"Ada");
  EXPECT_TRUE(draws(ada, 3963)) << "available";
  EXPECT_FALSE(draws(ada, 3965)) << "not away";
  EXPECT_TRUE(draws(ada, 0, L"avatar 32x32")) << "the PNG decoded";
  auto bob = drawingOf(L"Bob");
  EXPECT_TRUE(draws(bob, 3965)) << "away";
  EXPECT_TRUE(draws(bob, 0, L"avatar 32x32")) << "the JPEG decoded";
  auto cached = plexa::AvatarCache::instance()->getAvatar(32, "ada@test.example");
  ASSERT_TRUE(cached);
  // The photo's #336699 fills the upper three bytes and full opacity the lowest one, which gives
  // 0x336699FF. The pixel is taken from the middle of the 32x32 avatar.
  EXPECT_EQ(cached->pixelAt(16, 16), 0x336699FFu);
}

TEST_F(ContactPhotoTest, OneListenerPerRowEvenWhenTheRowIsInsertedAgainAndNoneAfterLogOut) {
  auto anna = person("anna@example.com", "Anna", 0);
  auto friends = group("Friends", "Friends");
  friends->seedMember(anna);
  signIn();
  // One row gives one callback on the contact and one photo request. The later checks compare with
  // this state.
  EXPECT_EQ(anna->photoCallbackCount(), 1u);
  EXPECT_EQ(anna->photoRequestCount(), 1);
  // The same contact inserted again, then another object for the same key.
  sim->contactService()->applyAdd(friends, {anna});
  // Whatever the repeated add has posted must run before the count is read, or the check would
  // pass without having tested anything.
  pump();
  EXPECT_EQ(anna->photoCallbackCount(), 1u);
  panel->Logout();
  EXPECT_EQ(anna->photoCallbackCount(), 0u);
}

TEST_F(ContactPhotoTest, ACachedAvatarGoesOnTheRowWithoutAPhotoRequest) {
  auto anna = person("anna@example.com", "Anna", 0);
  anna->setPhoto(ondrasim::SimFramework::solidPhotoBytes(0x102030, 32));
  group("Friends", "Friends")->seedMember(anna);
  signIn();
  // Taken after the first sign-in, which left the decoded avatar in the cache. That entry has to
  // outlive the log-out; otherwise the second sign-in would ask again and the count would grow.
  const int requests = anna->photoRequestCount();
  panel->Logout();
  signIn();
  EXPECT_EQ(anna->photoRequestCount(), requests) << "the second sign-in finds the avatar in the cache";
  EXPECT_TRUE(draws(drawingOf(L"Anna"), 0, L"avatar 32x32"));
}

// The listener on its own, over a sim contact and a live panel.
TEST_F(ContactPhotoTest, TheListenerIgnoresWhatItShouldAndLogsWhatDoesNotDecode) {
  auto anna = person("anna@example.com", "Anna", 0);
  group("Friends", "Friends")->seedMember(anna);
  signIn();
  auto listener = std::make_shared<ContactPhotoListener>(true, anna, panel, "Friends");
  ASSERT_EQ(listener->GetAvatarId(), avatar32());
  // The source is 40 pixels wide, so a cached width of 32 in the last case shows that the avatar
  // was really resized.
  const auto png = ondrasim::SimFramework::solidPhotoBytes(0x445566, 40);
  const struct {
    const char* what;
    std::shared_ptr<ContactPhoto> photo;
    bool cached;
  } cases[] = {
      {"ignored", std::make_shared<ContactPhoto>(avatar32(), png, false, PhotoType::Png, true), false},
      {"another representation", std::make_shared<ContactPhoto>("avatar_64x64", png, false, PhotoType::Png), false},
      {"no bytes", std::make_shared<ContactPhoto>(avatar32(), std::vector<std::uint8_t>{}, false, PhotoType::Png),
       false},
      {"type 3 is drawn by the tree", std::make_shared<ContactPhoto>(avatar32(), png, false, PhotoType::Gif), false},
      {"not a picture",
       std::make_shared<ContactPhoto>(avatar32(), std::vector<std::uint8_t>{1, 2, 3}, false, PhotoType::Png), false},
      {"a PNG, resized", std::make_shared<ContactPhoto>(avatar32(), png, false, PhotoType::Png), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case is judged alone: an avatar cached by the sign-in or by the case before would
    // otherwise pass for this one's.
    plexa::AvatarCache::instance()->clear();
    listener->OnContactPhotoRetrieved(anna, c.photo);
    auto cached = plexa::AvatarCache::instance()->getAvatar(32, "anna@example.com");
    EXPECT_EQ(static_cast<bool>(cached), c.cached);
    if (cached) {
      EXPECT_EQ(cached->getWidth(), 32u);
      // The cached avatar remembers the size of the bytes it was decoded from, not that of the
      // resized picture.
      EXPECT_EQ(cached->getSourceByteCount(), png.size());
    }
  }
  // Of the cases above, the three bytes that are no picture are the one that must leave this
  // message. Other records may be there too, so it is enough that one matches.
  const auto& records = runtime.logRecords();
  EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const auto& r) {
    return r.message ==
           L"ContactPhotoListener::OnContactPhotoRetrieved, failed to create image from stream for "
           L"uuid:anna@example.com";
  }));
  // A new size class: photos of the old one are ignored from now on.
  listener->SetAvatarDpi(192, false);
  plexa::AvatarCache::instance()->clear();
  // Entry 5 is the PNG that was accepted a moment ago, so only the changed size class can explain
  // why it is ignored now. The index depends on the order of the table.
  listener->OnContactPhotoRetrieved(anna, cases[5].photo);
  EXPECT_EQ(plexa::AvatarCache::instance()->count(), 0u);
}

TEST_F(ContactPhotoTest, AZoomAsksEveryRegisteredContactForThePhotoOfTheNewSizeClass) {
  auto anna = person("anna@example.com", "Anna", 0);
  auto bob = person("bob@example.com", "Bob", 0);
  // With Bob's primary request switched off, the panel has to fall back to the alternate one,
  // which the same counter records.
  bob->setPrimaryPhotoRequest(false);
  auto friends = group("Friends", "Friends");
  friends->seedMember(anna);
  friends->seedMember(bob);
  signIn();
  // Signing in has already asked for photos, so only the difference from here on says anything
  // about the zoom.
  const int annaBefore = anna->photoRequestCount(), bobBefore = bob->photoRequestCount();
  tuviSendMessage(panel->m_hWnd, ContactListPanel::kDpiChangedMessage, 0, 0);
  pump();
  EXPECT_EQ(anna->photoRequestCount(), annaBefore + 1);
  EXPECT_EQ(bob->photoRequestCount(), bobBefore + 1) << "through the alternate request";
}

}  // namespace
