/*
 * Checks the module's resources from two sides: as plain files under QUILLO_RESOURCES_DIR and as
 * the toolkit hands them out for the module's instance. The string tables and the picture list are
 * read from the files and then looked up one id at a time, so a failure names the id at fault.
 * Templates and skins are tested through the toolkit alone, by building or applying them. The
 * tests share ModuleTuviTest, which supplies the loaded resources and the host window that
 * templates are built under.
 */
#include <filesystem>
#include <fstream>
#include <map>

#include "tuvi/localization.h"
#include "tuvifixture.h"

namespace {

// Splits at the first tab, so further tabs stay part of the text. If an id occurs twice, the later
// line wins. A file that cannot be opened gives an empty map and no error, so callers have to
// check the size.
std::map<std::string, std::string> readTsv(const std::string& path) {
  std::map<std::string, std::string> out;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    auto tab = line.find('\t');
    out[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return out;
}

// The length is passed along, so the text needs no terminator. The buffer is one longer than the
// input, which keeps it non-empty even for an empty text, and is then cut to the length the
// conversion returns.
std::wstring widen(const std::string& s) {
  std::wstring out(s.size() + 1, L'\0');
  int n = qx_str_convert(s.c_str(), static_cast<int>(s.size()), out.data(), static_cast<int>(out.size()), 0);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

class ResourcesTest : public ModuleTuviTest {};

TEST_F(ResourcesTest, EnglishTableHoldsEveryMessageOfTheStringTable) {
  auto strings = readTsv(std::string(QUILLO_RESOURCES_DIR) + "/stringtable.tsv");
  auto table = readTsv(std::string(QUILLO_RESOURCES_DIR) + "/TUVIRES_en.tsv");
  // Guards the loop below, which would pass without checking anything if the file were missing or
  // nearly empty.
  ASSERT_GT(strings.size(), 100u);
  for (const auto& [id, text] : strings) {
    ASSERT_TRUE(table.count(id)) << id;
    auto message = tuvi::messageText(module(), static_cast<UINT>(std::stoul(id)));
    ASSERT_TRUE(message) << id;
    EXPECT_EQ(*message, widen(text)) << id;
  }
  // Another language without a table reads English.
  QX::CTuviApp::GetCurrentSession()->SetLanguage(L"de-DE");
  // The session's language is German by now, yet the lookup still has to find message 299 in the
  // English table.
  EXPECT_EQ(QX::TuviLocalizationHelper::GetLocalizedCString(module(), 299),
            L"The process may take a few minutes. Don't sign out of Quillo while we're getting your contacts.");
}

TEST_F(ResourcesTest, TemplatesBuildWithTheControlsTheCodeLooksUp) {
  struct Case {
    int object;
    std::vector<int> ids;
  };
  const std::vector<Case> cases = {
      {4310, {3934, 3935, 3936, 3108, 9009, 9013, 9014, 9016, 9015}},
      {3374, {3379, 3384, 3386, 3383, 3362}},
      {3351, {3589, 3413, 3369, 3370, 3366, 3363, 3360, 3362}},
      {3567, {3859, 3569, 3571, 3577, 3574, 3575}},
      // The overlay's elements without ids (8031, 8043, 4427) and 4429 (id 4432) by element number.
      {3312,
       {3314, 3333, 3347, 3387, 3702, 3703, 3746, 8036, 8037, 8031, 4427, 4429, 8043, 3741, 8038, 8039, 8040, 4433}},
  };
  // Builds each template under the host window and looks for every id in it, so a missing element
  // is reported with both the template's number and its own.
  for (const auto& c : cases) {
    HTUVIWND wnd = nullptr;
    ASSERT_EQ(tuviCreateByObjectID(&wnd, hostWnd(), module(), c.object, nullptr), S_OK) << c.object;
    for (int id : c.ids) EXPECT_TRUE(tuviGetDlgItem(wnd, id)) << c.object << ": " << id;
    tuviDestroyWindow(wnd);
  }
  HTUVIWND overlay = nullptr;
  tuviCreateByObjectID(&overlay, hostWnd(), module(), 3312, nullptr);
  EXPECT_EQ(tuviGetDlgCtrlID(tuviGetDlgItem(overlay, 4429)), 4432);
}

// Finds the entries by plain text search, without an XML parser, so it depends on Id being the
// first attribute, written exactly as in the search text, and on File following it.
TEST_F(ResourcesTest, EveryPictureFileExistsAndLoadsByItsId) {
  std::ifstream in(std::string(QUILLO_RESOURCES_DIR) + "/TUVIRES.XML");
  std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t pos = 0;
  int count = 0;
  while ((pos = xml.find("<Picture Id=\"", pos)) != std::string::npos) {
    // 13 is the length of the search text, so pos now stands on the first digit; stoi then stops
    // at the closing quote.
    pos += 13;
    int id = std::stoi(xml.substr(pos));
    auto file = xml.find("File=\"", pos) + 6;
    std::string name = xml.substr(file, xml.find('"', file) - file);
    EXPECT_TRUE(std::filesystem::exists(std::string(QUILLO_RESOURCES_DIR) + "/pictures/" + name)) << name;
    // A picture belongs to a skin if the nearest skin tag before it comes after the nearest end of
    // a picture list. For such entries only the file is checked. While no list has ended yet,
    // rfind gives npos, the largest value, and the entry counts as one of the base pictures.
    if (xml.rfind("<Skin", pos) != std::string::npos && xml.rfind("<Skin", pos) > xml.rfind("</Pictures>", pos))
      continue;
    QX::ITuviPic* pic = QX::CTuviApp::GetCurrentSession()->LoadPicture(module(), id, 96);
    EXPECT_TRUE(pic) << id;
    if (pic) pic->Release();
    ++count;
  }
  // Fails when the search text no longer matches the file and the loop has found next to nothing.
  EXPECT_GT(count, 30);
}

TEST_F(ResourcesTest, ThemeSkinsOfTheModuleApply) {
  auto* session = QX::CTuviApp::GetCurrentSession();
  for (const wchar_t* skin : {L"SKIN_DEFAULT", L"SKIN_DARK", L"SKIN_DISTINCT", L"SKIN_HIGHCONTRAST", L"SKIN_LIGHT",
                              L"SKIN_ACCESSIBILITY_ENABLED", L"SKIN_ACCESSIBILITY_DISABLED"})
    EXPECT_EQ(session->LoadResource(module(), nullptr, skin), S_OK) << skin;
  // The loop above ended with the skin for the disabled state, so the enabled one is applied again
  // before asking which file picture 3963 now stands for.
  session->LoadResource(module(), nullptr, L"SKIN_ACCESSIBILITY_ENABLED");
  QX::ITuviPic* available = session->LoadPicture(module(), 3963, 96);
  ASSERT_TRUE(available);
  EXPECT_EQ(available->GetFile(), L"Icon_Available_accessible.svg");
  available->Release();
}

}  // namespace
