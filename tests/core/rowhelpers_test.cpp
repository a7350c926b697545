/*
 * Checks the helpers that sort list rows into contacts and groups, the record that describes a
 * list row, and the high-contrast query. The first two work on local objects, while the last
 * changes properties of the shared toolkit instance and so resets it around its checks.
 */
#include "core/rowhelpers.h"

#include <gtest/gtest.h>

#include "tuvi/app.h"
#include "tuvi/render.h"

namespace {

TEST(RowHelpersTest, ContactAndGroupRowsByType) {
  struct Case {
    int type;
    bool contact;
    bool group;
  };
  // A directory group counts as a group, but a directory group result is neither group nor
  // contact, like an unknown type such as -1.
  const Case cases[] = {
      {QX::VIEWITEM_CONTACT, true, false},         {QX::VIEWITEM_DIRECTORY_CONTACT, true, false},
      {QX::VIEWITEM_GROUP, false, true},           {QX::VIEWITEM_HEADER, false, false},
      {QX::VIEWITEM_DIRECTORY_GROUP, false, true}, {QX::VIEWITEM_DIRECTORY_GROUP_RESULT, false, false},
      {QX::VIEWITEM_VOICEMAIL, false, false},      {-1, false, false},
  };
  for (const auto& c : cases) {
    QX::CViewItem row(c.type);
    EXPECT_EQ(isContactItem(&row), c.contact) << c.type;
    EXPECT_EQ(isGroupItem(&row), c.group) << c.type;
  }
  EXPECT_FALSE(isContactItem(nullptr));
  EXPECT_FALSE(isGroupItem(nullptr));
}

TEST(RowHelpersTest, ListRowRecordConstructionAndReset) {
  QX::tagTuviListItem record;
  EXPECT_EQ(record.objectId, 0);
  EXPECT_TRUE(record.text.empty());
  const int built[7] = {0, 20, 0, 0, 0, 1, 0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(record.words[i], built[i]) << i;

  record.objectId = 7;
  record.text = L"row";
  // The value 9 differs from every expected word, so a word the reset forgets would show.
  for (int& word : record.words) word = 9;
  resetTuviListItem(record);
  EXPECT_EQ(record.objectId, 0);
  EXPECT_TRUE(record.text.empty());
  // Reset is not the same as construction: word 1 is built as 20 but reset to 0, while word 5 is 1
  // in both.
  const int reset[7] = {0, 0, 0, 0, 0, 1, 0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(record.words[i], reset[i]) << i;
}

TEST(RowHelpersTest, HighContrastIsTheToolkitProperty) {
  tuvi::resetToolkit();
  EXPECT_FALSE(QX::CTuviApp::IsHighContrast());
  QX::CTuviApp::instance().SetProperty(QX::TUVI_APP_PROP_HIGHCONTRAST, 1);
  EXPECT_TRUE(QX::CTuviApp::IsHighContrast());
  QX::CTuviApp::instance().SetProperty(QX::TUVI_APP_PROP_HIGHCONTRAST, 0);
  EXPECT_FALSE(QX::CTuviApp::IsHighContrast());
  tuvi::resetToolkit();
}

}  // namespace
