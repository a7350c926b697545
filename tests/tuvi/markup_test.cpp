/*
 * Loads the test module's markup and checks the windows, texts, skins and pictures made from it.
 * Most tests build template 110 and look its controls up by control id or element number. Others
 * ask the session for messages, colours or pictures directly, switching language or skin in
 * between. A window factory that subclasses the root shows the order of creation: children first,
 * then the factory's callback, then the root's WM_CREATE. Refused markup must return an error and
 * leave nothing loaded.
 */
#include <fstream>

#include "tuvi/localization.h"
#include "tuvi/messages.h"
#include "tuvi/skin.h"
#include "tuvifixture.h"

namespace {

class MarkupTest : public TuviTest {};

// Remembers the creation parameter WM_CREATE carried.
class CreateParamMap : public RecordingMap {
 public:
  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD id) override {
    // For WM_CREATE, lParam points to the CREATESTRUCTW whose lpCreateParams is the pointer given
    // by the creator. It is read at once, because the structure is only valid during the message.
    if (msg == WM_CREATE) createParam = reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams;
    return RecordingMap::ProcessWindowMessage(wnd, msg, wParam, lParam, result, id);
  }
  void* createParam = nullptr;
};

// Subclasses the root as soon as it exists and remembers what WM_CREATE saw.
class CreateWatcher : public QX::ITuviWindowFactory {
 public:
  void OnTuviWindowCreated(HTUVIWND wnd, int objectId) override {
    created = objectId;
    // Counted here, before WM_CREATE is recorded, so the number shows which children existed
    // before the root heard of its own creation.
    childCountAtCreation = static_cast<int>(win32::childWindows(tuviGetHWND(wnd)).size());
    tuviSubclassWindow(wnd, &map);
  }
  CreateParamMap map;
  int created = 0;
  int childCountAtCreation = 0;
};

TEST_F(MarkupTest, TemplateBuildsWithControlsFoundByIdAndByElement) {
  HTUVIWND panel = build(110);
  ASSERT_TRUE(panel);
  EXPECT_EQ(tuvi::kindOf(panel), L"window");
  // This control has both an id, 1111, and an element number, 111; either one finds the same
  // window.
  HTUVIWND byId = tuviGetDlgItem(panel, 1111);
  ASSERT_TRUE(byId);
  EXPECT_EQ(tuviGetDlgCtrlObjectID(byId), 111);
  // An element without an id, and an element whose id differs, are found by element number.
  EXPECT_EQ(tuviGetDlgCtrlObjectID(tuviGetDlgItem(panel, 112)), 112);
  EXPECT_EQ(tuviGetDlgItem(panel, 111), byId);
  EXPECT_EQ(tuviGetDlgItem(panel, 999), nullptr);
  // Control ids are the Win32 ids too.
  EXPECT_EQ(GetDlgItem(tuviGetHWND(panel), 113), tuviGetHWND(tuviGetDlgItem(panel, 113)));
  QXRectF r{};
  ASSERT_TRUE(tuviGetWindowRect(tuviGetDlgItem(panel, 113), &r));
  // The rectangle is in screen coordinates: 100 for the host plus 10 inside it gives 110, and a
  // width of 80 puts the right edge at 190.
  EXPECT_FLOAT_EQ(r.left, 110);  // host at 100,50
  EXPECT_FLOAT_EQ(r.top, 120);
  EXPECT_FLOAT_EQ(r.right, 190);
}

TEST_F(MarkupTest, TextsComeFromTheTableThenTheMarkupWithApostrophesDecoded) {
  HTUVIWND panel = build(110);
  EXPECT_EQ(text(tuviGetDlgItem(panel, 1111)), L"English text");
  EXPECT_EQ(text(tuviGetDlgItem(panel, 112)), L"No id");
  EXPECT_EQ(text(tuviGetDlgItem(panel, 121)), L"It's");
  wchar_t hint[32], acc[32];
  tuviGetHint(tuviGetDlgItem(panel, 113), hint, 32);
  tuviGetAccText(tuviGetDlgItem(panel, 113), acc, 32);
  EXPECT_STREQ(hint, L"Press it");
  EXPECT_STREQ(acc, L"Press OK");
}

TEST_F(MarkupTest, MessagesFollowTheLanguageAndFallBackToEnglish) {
  struct Case {
    const wchar_t* language;
    UINT id;
    const wchar_t* expected;
  };
  // A regional language falls back to its base, so fr-CA reads the French 502. A language without
  // a table, or a message missing from the table, gives the English text, and an id unknown
  // everywhere gives an empty string.
  const Case cases[] = {
      {L"en", 500, L"English only"},
      {L"en", 501, L"Don't go"},
      {L"fr", 502, L"Traduit"},
      {L"fr", 500, L"English only"},
      {L"fr-CA", 502, L"Traduit"},
      {L"de", 502, L"Translated in French"},
      {L"de", 999, L""},
  };
  for (const auto& c : cases) {
    session()->SetLanguage(c.language);
    EXPECT_EQ(QX::TuviLocalizationHelper::GetLocalizedCString(module(), c.id), c.expected) << c.language << " " << c.id;
  }
  session()->SetLanguage(L"fr");
  // The panel is built anew after each language change, so its texts are looked up in the language
  // just set.
  EXPECT_EQ(text(tuviGetDlgItem(build(110), 1111)), L"Texte français");
  session()->SetLanguage(L"de");
  EXPECT_EQ(text(tuviGetDlgItem(build(110), 1111)), L"English text");
}

TEST_F(MarkupTest, TextByMessageIdSetsTheWindowText) {
  HTUVIWND label = tuviGetDlgItem(build(110), 1111);
  EXPECT_TRUE(tuviSendMessage(label, TUVIM_SETTEXTBYID, 501, 0));
  EXPECT_EQ(text(label), L"Don't go");
  // An unknown message id reports FALSE and leaves the earlier text in place instead of clearing
  // it.
  EXPECT_FALSE(tuviSendMessage(label, TUVIM_SETTEXTBYID, 999, 0));
  EXPECT_EQ(text(label), L"Don't go");
}

TEST_F(MarkupTest, FactorySubclassesTheRootBeforeItsCreateWithChildrenInPlace) {
  CreateWatcher watcher;
  // Only the address matters: the same pointer must come back through WM_CREATE.
  int param = 7;
  HTUVIWND panel = build(110, &watcher, &param);
  EXPECT_EQ(watcher.created, 110);
  EXPECT_GT(watcher.childCountAtCreation, 5);
  ASSERT_FALSE(watcher.map.seen.empty());
  // The map hears WM_CREATE first, which shows it was attached before the message was sent.
  EXPECT_EQ(watcher.map.seen.front().msg, WM_CREATE);
  EXPECT_EQ(watcher.map.createParam, &param);
  EXPECT_EQ(watcher.map.attached.front(), panel);
  DestroyWindow(tuviGetHWND(panel));
  // The map is told its window is gone.
  EXPECT_EQ(watcher.map.attached.back(), nullptr);
}

TEST_F(MarkupTest, MissingMarkupOrObjectFailsQuietly) {
  // Starts as a non-null value, so the check below proves that a failed creation clears it.
  HTUVIWND wnd = reinterpret_cast<HTUVIWND>(1);
  EXPECT_EQ(tuviCreateByObjectID(&wnd, tuviFromHwnd(host), module(), 4242, nullptr), E_FAIL);
  EXPECT_EQ(wnd, nullptr);
  EXPECT_EQ(tuviCreateByObjectID(&wnd, tuviFromHwnd(host), reinterpret_cast<HINSTANCE>(0x99), 110, nullptr), E_FAIL);
  EXPECT_EQ(tuviCreateByObjectID(nullptr, tuviFromHwnd(host), module(), 110, nullptr), E_INVALIDARG);
}

TEST_F(MarkupTest, MalformedOrDtdMarkupIsRefusedAndKeepsNothing) {
  // In order: elements left open, a DTD with an inner entity, a DTD naming an outside file, and a
  // well-formed document with the wrong root.
  const char* documents[] = {
      "<TuviResources><Templates>",
      "<?xml version=\"1.0\"?><!DOCTYPE TuviResources [<!ENTITY a \"aaaa\">]><TuviResources/>",
      "<?xml version=\"1.0\"?><!DOCTYPE TuviResources SYSTEM \"file:///etc/passwd\"><TuviResources/>",
      "<Other/>",
  };
  std::string dir = testing::TempDir() + "tuvi_bad_markup";
  std::string mk = "mkdir -p '" + dir + "'";
  ASSERT_EQ(std::system(mk.c_str()), 0);
  // A module handle of its own keeps these documents apart from the resources that the fixture's
  // module uses.
  auto bad = reinterpret_cast<HINSTANCE>(0x5555);
  QX::setResourceDirectory(bad, std::wstring(dir.begin(), dir.end()));
  for (const char* doc : documents) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadResource reads it.
    std::ofstream(dir + "/TUVIRES.XML", std::ios::binary) << doc;
    EXPECT_EQ(session()->LoadResource(bad, L"TUVIRES.XML", nullptr), E_FAIL) << doc;
    EXPECT_FALSE(session()->IsResourceLoaded(bad));
  }
}

TEST_F(MarkupTest, SkinsOverrideColoursUntilTheDefaultComesBack) {
  // The caller owns the picture that LoadPicture returns, so its colour is copied out before
  // Release. A missing picture reads as 0.
  auto colorOf = [](int id) {
    QX::ITuviPic* pic = session()->LoadPicture(module(), id, 96);
    DWORD c = pic ? pic->GetColor() : 0;
    if (pic) pic->Release();
    return c;
  };
  EXPECT_EQ(colorOf(1000), 0xFFFFFFFFu);
  EXPECT_EQ(session()->LoadResource(module(), nullptr, L"SKIN_DARK"), S_OK);
  EXPECT_EQ(tuvi::appliedThemeSkin(module()), L"SKIN_DARK");
  EXPECT_EQ(colorOf(1000), 0xFF202020u);
  EXPECT_EQ(session()->LoadResource(module(), nullptr, L"SKIN_NONE"), E_FAIL);
  // The default skin has to be loaded explicitly; only then does colour 1000 go back from the dark
  // value to white.
  EXPECT_EQ(session()->LoadResource(module(), nullptr, L"SKIN_DEFAULT"), S_OK);
  EXPECT_EQ(colorOf(1000), 0xFFFFFFFFu);
}

TEST_F(MarkupTest, PicturesScaleWithDpiAndUnknownOnesAreMissing) {
  QX::ITuviPic* pic = session()->LoadPicture(module(), 1001, 144);
  ASSERT_TRUE(pic);
  // 30 by 15 at 144 DPI corresponds to 20 by 10 at 96.
  EXPECT_EQ(pic->GetWidth(), 30);
  EXPECT_EQ(pic->GetHeight(), 15);
  EXPECT_EQ(pic->GetFrameCount(), 2);
  EXPECT_EQ(pic->GetFile(), L"one.svg");
  // Release returns the references left, so 0 means the caller held the only one.
  EXPECT_EQ(pic->Release(), 0u);
  EXPECT_EQ(session()->LoadPicture(module(), 4242, 96), nullptr);
  QX::SkinColorUtils::SetCurrentTheme(QX::TUVI_THEME_DARK);
  EXPECT_EQ(QX::SkinColorUtils::GetCurrentThemeSkinRes(), L"SKIN_DARK");
  EXPECT_FALSE(QX::SkinColorUtils::IsDefaultTheme());
}

TEST_F(MarkupTest, RenderTextListsTheVisibleTree) {
  HTUVIWND panel = build(110);
  // Hides 117, 118 and 119, so the listing below must leave them out.
  tuviSetStyle(tuviGetDlgItem(panel, 117), tuviGetStyle(tuviGetDlgItem(panel, 117)) & ~WS_VISIBLE);
  tuviSetStyle(tuviGetDlgItem(panel, 118), tuviGetStyle(tuviGetDlgItem(panel, 118)) & ~WS_VISIBLE);
  tuviSetStyle(tuviGetDlgItem(panel, 119), tuviGetStyle(tuviGetDlgItem(panel, 119)) & ~WS_VISIBLE);
  tuviEnableWindow(tuviGetDlgItem(panel, 113), FALSE);
  tuviSendMessage(tuviGetDlgItem(panel, 120), PBM_SETPOS, 40, 0);
  // Each level is indented by two spaces. A control with an id is listed as # and that id, one
  // without as @ and its element number, and a control without text has no quotes.
  EXPECT_EQ(tuvi::renderText(panel),
            L"window #110\n"
            L"  static #1111 \"English text\"\n"
            L"  static @112 \"No id\"\n"
            L"  pushbutton #113 \"OK\" [disabled]\n"
            L"  edit #114\n"
            L"  progress #120 value=40/100\n"
            L"  static #121 \"It's\"\n");
}

}  // namespace
