/*
 * Checks the text format of UI records and the two process-wide instances that collect messages.
 * Formatting builds the tagged line, stripping takes the tag off again, and the instances keep
 * what is queued until they are cleared.
 */
#include "quilloutils/automationutils.h"

#include <gtest/gtest.h>

namespace {

using quilloutils::AutomationUtils;

TEST(AutomationUtilsTest, RecordFormats) {
  // The path argument brings its own leading dash. When it is empty, as in the next check, the
  // whole field disappears and no empty brackets remain.
  EXPECT_EQ(quilloutils::formatUiActionRecord(L"COMMAND", L"-[3:Add;1:Top;]", 3, L"add button is click."),
            L"[Quillo]-[UI_ACTION]-[COMMAND]-[3:Add;1:Top;]-[3]-[add button is click.]");
  EXPECT_EQ(quilloutils::formatUiActionRecord(L"KEYBOARD", L"", 256, L"Delete key pressed"),
            L"[Quillo]-[UI_ACTION]-[KEYBOARD]-[256]-[Delete key pressed]");
  EXPECT_EQ(quilloutils::stripUiActionTag(L"[Quillo]-[UI_ACTION]-[MENU]-[4]-[x]"), L"[MENU]-[4]-[x]");
  // Text without the tag comes back unchanged.
  EXPECT_EQ(quilloutils::stripUiActionTag(L"[MENU]"), L"[MENU]");
  EXPECT_EQ(quilloutils::formatUiDisplayRecord(false, L"AddContact", L""),
            L"[Quillo]-[UI_DISPLAY]-[WINDOW_OFF]-[AddContact]-[]");
}

TEST(AutomationUtilsTest, InstancesRecordUntilCleared) {
  auto& test = AutomationUtils::GetTestInstance();
  auto& client = AutomationUtils::GetClientInstance();
  // Both instances outlive the test, so anything queued earlier in the process has to go first.
  test.clear();
  client.clear();
  EXPECT_EQ(&test, &AutomationUtils::GetTestInstance());
  test.Enqueue("[WARNING][1] is not visible");
  client.Enqueue("[MENU]-[4]-[x]");
  test.SetMsgProcessed(true);
  test.setGlobalMenuId(17);
  EXPECT_EQ(test.messages(), std::vector<std::string>{"[WARNING][1] is not visible"});
  EXPECT_EQ(client.messages(), std::vector<std::string>{"[MENU]-[4]-[x]"});
  EXPECT_TRUE(test.isMsgProcessed());
  EXPECT_EQ(test.processedCount(), 1u);
  // The static getter reads the id that was set through the test instance.
  EXPECT_EQ(AutomationUtils::GetGlobalMenuId(), 17u);
  test.clear();
  client.clear();
  EXPECT_TRUE(test.messages().empty() && client.messages().empty());
  EXPECT_FALSE(test.isMsgProcessed());
  EXPECT_EQ(AutomationUtils::GetGlobalMenuId(), 0u);
}

TEST(AutomationUtilsTest, CommandTextBlocks) {
  // The view covers two characters with no terminator of its own, so the block must add one for
  // the comparison to hold.
  char* block = AutomationUtils::AllocCommandText(std::string_view("ab\0cd", 2));
  EXPECT_STREQ(block, "ab");
  AutomationUtils::FreeCommandText(block);
  AutomationUtils::FreeCommandText(nullptr);
}

}  // namespace
