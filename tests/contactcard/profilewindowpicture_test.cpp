// The profile window's picture: the contact's photo, initials or placeholder at the top, and
// Change Avatar keeping a chosen picture for upload only when it decoded and, where it had to
// shrink, was cropped, resized and saved within the contact's limits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../win32/imagefixtures.h"
#include "plexa/windowutils.h"
#include "profilewindowfixture.h"
#include "quilloutils/fileutils.h"
#include "quilloutils/hostsettings.h"
#include "quilloutils/stringutils.h"
#include "win32/imaging.h"

namespace {

namespace fs = std::filesystem;

// Pixels that do not compress, so a file's size follows its area.
std::vector<std::uint8_t> noise(unsigned width, unsigned height) {
  // The product is computed in `size_t`, so a large width and height cannot overflow `unsigned`.
  // Each pixel takes four bytes, RGBA.
  std::vector<std::uint8_t> rgba(std::size_t{width} * height * 4);
  // A fixed start value gives the same pixels in every run, and with them the same encoded file
  // size, on which the size cases below depend.
  std::uint32_t state = 12345;
  for (auto& b : rgba) {
    state = state * 1103515245u + 12345u;
    // Takes bits 16 to 23 of the state. The low bits of such a generator repeat after very short
    // periods, which would let the picture compress and spoil the link between area and file size.
    b = static_cast<std::uint8_t>(state >> 16);
  }
  // Every fourth byte is the alpha value. Setting it to 255 makes the picture opaque, so only the
  // colours are noise.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return rgba;
}

// A contact without initials of its own.
class NoInitialsContact : public ondrasim::SimContact {
 public:
  using SimContact::SimContact;
  // With no initials from the contact, the window has to fall back on those the contact service
  // derives from the address.
  std::string getInitials() const override { return {}; }
};

// Gives each test two folders of its own: Chosen for the files the user picks, and Temp, which the
// host settings name as the place for shrunk copies. Which folder a pending path lies in tells
// whether the picture was kept as chosen or shrunk.
class ProfilePictureTest : public ProfileWindowTest {
 protected:
  void SetUp() override {
    ProfileWindowTest::SetUp();
    // A fatal assertion in the base `SetUp` returns only from that function, so the failure must
    // be asked for here before going on.
    if (HasFatalFailure()) return;
    // The process id keeps test processes that run at the same time out of each other's files. An
    // id can come round again, hence the removal of any old folder first.
    m_root = fs::path(testing::TempDir()) / ("profile-pictures-" + std::to_string(::getpid()));
    fs::remove_all(m_root);
    fs::create_directories(m_root / "Temp");
    fs::create_directories(m_root / "Chosen");
    const std::string temp = (m_root / "Temp").string();
    // The reader outlives this function, so it captures the path by value. Other setting names
    // answer nothing, as if they were not set.
    quilloutils::installHostSettingsReader([temp](const std::string& name) -> std::optional<std::string> {
      if (name == "TempFolder") return temp;
      return std::nullopt;
    });
  }
  // The base class closes the windows before the folders are deleted, so no open window refers to
  // a file that has gone. Clearing the imaging failures keeps one that was armed but not used out
  // of the next test.
  void TearDown() override {
    quilloutils::installHostSettingsReader({});
    win32::resetImagingFailures();
    ProfileWindowTest::TearDown();
    fs::remove_all(m_root);
  }
  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const fs::path path = m_root / "Chosen" / name;
    // The stream is flushed and closed when the function returns, so the file is complete before
    // the caller gets its path. A file of the same name is overwritten.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  // Only builds the path at which a shrunk copy is expected; it neither creates the file nor
  // checks for it.
  std::string tempCopy(const std::string& name) const { return (m_root / "Temp" / name).string(); }
  // Change Avatar with the dialog answering `path`.
  void changeAvatar(const ProfileWindow& w, const std::string& path) {
    // The answer must be queued before the click, because the click opens the dialog that takes
    // it.
    plexa::WindowUtils::queueFileBrowseAnswer(quilloutils::toWideString(path));
    click(w, ProfileWindow::kChangeAvatarId);
  }
  static std::pair<UINT, UINT> sizeOf(const std::string& path) {
    auto bitmap = CWicBitmap::create();
    // A missing or unreadable file answers 0 x 0, so a comparison with the expected size fails
    // plainly and the test goes on.
    if (FAILED(bitmap->createFromFile(quilloutils::toWideString(path)))) return {0, 0};
    return {bitmap->getWidth(), bitmap->getHeight()};
  }
  std::shared_ptr<ondrasim::SimContact> customContact() {
    auto c = person("pic@quillo.example", "Pic");
    c->setCustom(true);
    return c;
  }
  // The user's own contact: its picture may change, and it is no custom contact.
  std::shared_ptr<ondrasim::SimContact> ownContact() {
    auto c = person("me@quillo.example", "Me");
    sim->contactService()->setSelf(c);
    return c;
  }

 private:
  fs::path m_root;
};

// The first flag outranks the mode flag: its two cases give the same limits. Only without it does
// the mode flag decide, between a side of 150 and one of 512.
TEST_F(ProfilePictureTest, EachContactKindHasItsLimits) {
  struct Case {
    bool customOrServerType, modeFlag;
    int side;
    long long file;
    int format;
  } cases[] = {{true, false, 128, 22000, PHOTOFORMAT_JPEG},
               {true, true, 128, 22000, PHOTOFORMAT_JPEG},
               {false, true, 150, -1, PHOTOFORMAT_PNG},
               {false, false, 512, -1, PHOTOFORMAT_PNG}};
  for (const auto& c : cases) {
    auto limits = ProfileWindow::PictureLimitsFor(c.customOrServerType, c.modeFlag);
    EXPECT_EQ(limits.largestSide, c.side);
    EXPECT_EQ(limits.largestFile, c.file);
    EXPECT_EQ(limits.format, c.format);
  }
}

// Shrinking always ends in a square of the limit's side, so 400 x 300 becomes 128 x 128 and 1000 x
// 600 becomes 512 x 512. The 140 x 140 picture is within 150 and is kept as it is, though it has
// almost twice the pixels of the 100 x 100 one that is too large a file for a custom contact.
TEST_F(ProfilePictureTest, AChosenPictureShrinksWithinTheLimitsOfItsContact) {
  struct Case {
    const char* name;
    bool custom, modeFlag;
    unsigned width, height;
    bool png;
    UINT side;  // 0: the chosen file itself is kept
  } cases[] = {
      {"custom, wide", true, false, 400, 300, false, 128},
      // Smaller than the side, but over 22000 bytes: shrunk (to the side) for its size.
      {"custom, large file", true, false, 100, 100, true, 128},
      {"own, mode flag, small", false, true, 140, 140, true, 0},
      {"own, no mode flag, wide", false, false, 1000, 600, true, 512},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim->systemService()->setModeFlag(c.modeFlag);
    auto contact = c.custom ? customContact() : ownContact();
    auto window = open(contact, true);
    ASSERT_TRUE(window);
    // The name is the first three letters of the case plus the extension, such as cus.jpg or
    // own.png. The shrunk copy keeps this name in the Temp folder.
    const std::string name = std::string(c.name).substr(0, 3) + (c.png ? ".png" : ".jpg");
    const auto bytes = c.png ? imagefixtures::encodePng(c.width, c.height, noise(c.width, c.height))
                             : imagefixtures::encodeJpeg(c.width, c.height, 10, 120, 200);
    // Raw, this picture is 100 * 100 * 4 = 40000 bytes. If the encoder got it to 22000 or less,
    // the case would no longer show a picture shrunk for its file size alone, so the test stops
    // here.
    if (c.custom && c.width == 100) {
      ASSERT_GT(bytes.size(), 22000u);
    }
    const std::string chosen = write(name, bytes);
    changeAvatar(*window, chosen);
    if (c.side == 0) {
      EXPECT_EQ(window->GetPendingPicturePath(), chosen);
    } else {
      EXPECT_EQ(window->GetPendingPicturePath(), tempCopy(name));
      EXPECT_EQ(sizeOf(tempCopy(name)), std::make_pair(c.side, c.side));
    }
    // The preview and the upload use the same file, so the user sees the cropped copy and not the
    // chosen original.
    EXPECT_EQ(window->GetAvatarImage()->photoUri(), quilloutils::toWideString(window->GetPendingPicturePath()));
    manager->CloseAllProfileWindows();
    // The own contact is service state that outlives the window, so it is cleared before the next
    // case.
    sim->contactService()->setSelf(nullptr);
  }
}

TEST_F(ProfilePictureTest, APictureThatCannotBeCheckedOrShrunkIsNotKept) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    // `failing` is read only where `fail` is true. The first two pictures are refused for what
    // they are, with no failure arranged.
    win32::ImagingOperation failing;
    bool fail;
  } cases[] = {
      {"not a picture", {'h', 'e', 'l', 'l', 'o'}, win32::ImagingOperation::Decode, false},
      {"over the limits", imagefixtures::encodePng(9000, 1, noise(9000, 1)), win32::ImagingOperation::Decode, false},
      {"failed resize", imagefixtures::encodeJpeg(400, 300, 1, 2, 3), win32::ImagingOperation::Resize, true},
      {"failed save", imagefixtures::encodeJpeg(400, 300, 1, 2, 3), win32::ImagingOperation::Save, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = open(customContact(), true);
    ASSERT_TRUE(window);
    // The log is cleared after the window has opened, so the messages required below come from
    // this picture.
    runtime.clearLog();
    // Exactly one failure is armed, and only once the window is open, so that opening it cannot
    // use the failure up.
    if (c.fail) win32::failNextImagingOperations(c.failing, 1);
    const std::string chosen = write("bad" + std::to_string(++n) + ".jpg", c.bytes);
    changeAvatar(*window, chosen);
    EXPECT_EQ(window->GetPendingPicturePath(), "");
    // A refused picture is not previewed either, so the window never shows a picture it would not
    // save.
    EXPECT_TRUE(window->GetAvatarImage()->photoUri().empty());
    EXPECT_FALSE(runtime.logMessages(2).empty());
    // Save then runs with a changed text, and still no photo may reach the contact.
    type(rowLabelled(*window, L"Company:"), L"Acme");
    click(*window, ProfileWindow::kSaveId);
    EXPECT_TRUE(sim->contactService()->person("pic@quillo.example")->photoBytes().empty());
    manager->CloseAllProfileWindows();
    win32::resetImagingFailures();
  }
}

TEST_F(ProfilePictureTest, CreateAndSaveUploadTheKeptPicture) {
  auto contact = customContact();
  auto window = open(contact, true);
  ASSERT_TRUE(window);
  // At 400 pixels wide this exceeds the custom contact's side of 128, so Save uploads the shrunk
  // copy.
  changeAvatar(*window, write("up.jpg", imagefixtures::encodeJpeg(400, 300, 50, 60, 70)));
  type(rowLabelled(*window, L"Company:"), L"Acme");
  click(*window, ProfileWindow::kSaveId);
  ASSERT_FALSE(contact->photoBytes().empty());
}

TEST_F(ProfilePictureTest, SaveOfflineCommitsTheTextAndHoldsThePictureBack) {
  auto contact = customContact();
  auto window = open(contact, true);
  ASSERT_TRUE(window);
  const std::string chosen = write("off.png", imagefixtures::encodePng(20, 20, noise(20, 20)));
  changeAvatar(*window, chosen);
  ASSERT_EQ(window->GetPendingPicturePath(), chosen);
  type(rowLabelled(*window, L"Company:"), L"Acme");
  // The network goes down only after the picture is pending, so Save is the step that holds it
  // back. At 20 x 20 it is within both limits and stays the chosen file. The fixture restores the
  // connection.
  quilloutils::SystemUtils::setNetworkConnectionAvailable(false);
  click(*window, ProfileWindow::kSaveId);
  EXPECT_FALSE(IsWindow(window->m_hWnd));
  EXPECT_EQ(contact->getCompany(), "Acme");
  EXPECT_TRUE(contact->photoBytes().empty());
}

TEST_F(ProfilePictureTest, APictureNotEditablePreviewsButIsNotKept) {
  auto contact = person("plain@quillo.example", "Plain");
  auto window = open(contact);
  ASSERT_TRUE(window);
  EXPECT_FALSE(shown(item(*window, ProfileWindow::kChangeAvatarId)));
  const std::string chosen = write("p.png", imagefixtures::encodePng(20, 20, noise(20, 20)));
  plexa::WindowUtils::queueFileBrowseAnswer(quilloutils::toWideString(chosen));
  // The button is hidden for this contact, so the command is sent straight to the window in place
  // of a click. The dialog still runs and its picture is previewed, but nothing is left for Save
  // to upload.
  SendMessageW(window->m_hWnd, WM_COMMAND, MAKEWPARAM(ProfileWindow::kChangeAvatarId, 0), 0);
  EXPECT_EQ(window->GetAvatarImage()->photoUri(), quilloutils::toWideString(chosen));
  EXPECT_EQ(window->GetPendingPicturePath(), "");
}

TEST_F(ProfilePictureTest, TheInitialPictureIsThePlaceholderOrTheInitialsOfTheUpperCasedAddress) {
  auto create = openCreate();
  ASSERT_TRUE(create);
  auto placeholder = sim->contactService()->getDefaultPhoto(quilloutils::FileUtils::getMediumAvatar64Identifier());
  ASSERT_TRUE(placeholder && placeholder->isPlaceholder());
  EXPECT_EQ(create->GetAvatarImage()->photo().size(), placeholder->getDataSize());

  // Built directly and not through `person`, because only this class lacks initials. The address
  // is in lower case here and in upper case in the expectations, so text and colour both prove the
  // conversion.
  auto contact = std::make_shared<NoInitialsContact>(sim, "zed.quill@quillo.example");
  auto window = open(contact);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->GetAvatarImage()->initials(),
            quilloutils::toWideString(sim->contactService()->getInitials("ZED.QUILL@QUILLO.EXAMPLE")));
  EXPECT_EQ(window->GetAvatarImage()->initialsColor(),
            sim->contactService()->getInitialsColor("ZED.QUILL@QUILLO.EXAMPLE"));
}

TEST_F(ProfilePictureTest, OnlyTheMediumRepresentationIsShown) {
  auto contact = customContact();
  auto window = open(contact);
  ASSERT_TRUE(window);
  // The same bytes are delivered twice under different identifiers, so only the identifier can
  // explain why the first delivery is ignored and the second shown.
  const auto bytes = imagefixtures::encodePng(64, 64, noise(64, 64));
  window->OnContactPhotoRetrieved(contact, std::make_shared<OndraUnified::ContactPhoto>(
                                               quilloutils::FileUtils::getSmallAvatar32Identifier(), bytes));
  EXPECT_NE(window->GetAvatarImage()->photo().size(), bytes.size());
  window->OnContactPhotoRetrieved(contact, std::make_shared<OndraUnified::ContactPhoto>(
                                               quilloutils::FileUtils::getMediumAvatar64Identifier(), bytes));
  EXPECT_EQ(window->GetAvatarImage()->photo().size(), bytes.size());
}

}  // namespace
