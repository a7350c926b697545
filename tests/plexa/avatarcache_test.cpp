/*
 * Drives the shared avatar cache and the font helpers through their public calls. The cache is one
 * instance for the process, so its fixture empties it on both sides of a test and no bitmap
 * reaches the next one. The font tests have no fixture, though the text scale they change is
 * static as well and has to be put back inside the test.
 */
#include "plexa/avatarcache.h"

#include <gtest/gtest.h>

#include "plexa/fontutils.h"

namespace {

using plexa::AvatarCache;

class AvatarCacheTest : public testing::Test {
 protected:
  void SetUp() override { AvatarCache::instance()->clear(); }
  void TearDown() override { AvatarCache::instance()->clear(); }
};

std::shared_ptr<CWicBitmap> bitmapFrom(std::size_t sourceBytes) {
  auto bitmap = std::make_shared<CWicBitmap>();
  bitmap->setSourceByteCount(sourceBytes);
  return bitmap;
}

TEST_F(AvatarCacheTest, KeepsOneBitmapPerSizeAndAddressWithItsByteCount) {
  AvatarCache* cache = AvatarCache::instance();
  EXPECT_EQ(cache, AvatarCache::instance());
  EXPECT_EQ(cache->getAvatar(32, "ada@test.example"), nullptr);
  auto first = bitmapFrom(1200);
  EXPECT_EQ(cache->updateAvatar(32, "ada@test.example", first), first);
  EXPECT_EQ(cache->getAvatar(32, "ada@test.example"), first);
  EXPECT_EQ(cache->getAvatar(48, "ada@test.example"), nullptr);
  EXPECT_EQ(cache->getAvatar(32, "bob@test.example"), nullptr);
  EXPECT_EQ(cache->getAvatar(32, "ada@test.example")->getSourceByteCount(), 1200u);

  auto newer = bitmapFrom(900);
  // updateAvatar answers the bitmap the cache now holds, so a caller can go on with the return
  // value; a null bitmap leaves the held one in place and answers that.
  EXPECT_EQ(cache->updateAvatar(32, "ada@test.example", newer), newer);
  EXPECT_EQ(cache->getAvatar(32, "ada@test.example"), newer);
  EXPECT_EQ(cache->updateAvatar(32, "ada@test.example", nullptr), newer);  // nothing to take
  cache->updateAvatar(48, "ada@test.example", bitmapFrom(900));
  // Ada's 32 entry was replaced, not doubled, so sizes 32 and 48 make two.
  EXPECT_EQ(cache->count(), 2u);
  cache->clear();
  EXPECT_EQ(cache->getAvatar(32, "ada@test.example"), nullptr);
}

TEST(FontUtilsTest, CreatesFontsWithFaceHeightAndStyle) {
  auto font = plexa::FontUtils::createGXFont(L"Segoe UI", 14, false, true, false);
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font->face, L"Segoe UI");
  EXPECT_EQ(font->size, 14);
  EXPECT_EQ(font->style, GXFONT_ITALIC);
  auto all = plexa::FontUtils::createGXFont(std::wstring(40, L'F'), 12, true, true, true);
  // Forty characters go in and the first 31 come back: a long face is cut, not refused.
  EXPECT_EQ(std::wstring(all->face), std::wstring(31, L'F'));
  EXPECT_EQ(all->style, GXFONT_BOLD | GXFONT_ITALIC | GXFONT_UNDERLINE);
  EXPECT_NE(plexa::FontUtils::createGXFont(L"Segoe UI", 14, false, false, false), font);  // a new one each time
}

TEST(FontUtilsTest, ValidatedHeightFollowsTheTextScale) {
  EXPECT_EQ(plexa::FontUtils::GetValidateFontHeight(12), 12);
  plexa::FontUtils::setTextScalePercent(150);
  // 12 * 150 / 100 = 18.
  EXPECT_EQ(plexa::FontUtils::GetValidateFontHeight(12), 18);
  // Scaling 0 would give 0; the result is raised to 1.
  EXPECT_EQ(plexa::FontUtils::GetValidateFontHeight(0), 1);
  plexa::FontUtils::setTextScalePercent(50);  // no shrinking below the design
  EXPECT_EQ(plexa::FontUtils::GetValidateFontHeight(12), 12);
  plexa::FontUtils::setTextScalePercent(100);
}

}  // namespace
