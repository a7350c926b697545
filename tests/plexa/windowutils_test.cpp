/*
 * Queues answers for the picture dialog and checks the path returned for each, with an empty
 * string for no choice.
 */
#include "plexa/windowutils.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowUtils, ThePictureDialogAnswersTheQueuedPathAsUtf8AndIsRecorded) {
  plexa::WindowUtils::resetFileBrowseDialogs();
  // The explicit length 17 keeps the embedded nulls: 8 letters, a null, 6 pattern characters and
  // two nulls. Without it the string would end after "Pictures".
  const std::wstring filter(L"Pictures\0*.png;\0\0", 17);
  plexa::WindowUtils::queueFileBrowseAnswer(L"/home/\u00e5sa/bild.png");
  plexa::WindowUtils::queueFileBrowseAnswer(std::nullopt);
  EXPECT_EQ(plexa::WindowUtils::GetImagePathExplorerDialog(nullptr, filter), "/home/\xC3\xA5sa/bild.png");
  EXPECT_EQ(plexa::WindowUtils::GetImagePathExplorerDialog(nullptr, filter), "");  // cancelled
  EXPECT_EQ(plexa::WindowUtils::GetImagePathExplorerDialog(nullptr, filter), "");  // nothing queued
  auto shown = plexa::WindowUtils::fileBrowseDialogs();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].filter, filter);
  plexa::WindowUtils::resetFileBrowseDialogs();
}

}  // namespace
