/*
 * Drives the command registry with a fake command that counts its runs. A command is added under
 * its name, then run by that name either at once or through the UI loop, and lookups leave records
 * in runs(), failed ones included. The registry is one instance for the process, so the fixture
 * resets it around each test.
 */
#include "plexa/commandmanager.h"

#include <functional>

#include "uiloopfixture.h"

namespace {

using plexa::CommandManager;

class FakeCommand : public plexa::Command {
 public:
  FakeCommand(std::string name, std::function<void()> onExecute = {}, bool enabled = true)
      : m_name(std::move(name)), m_onExecute(std::move(onExecute)), m_enabled(enabled) {}
  // The count goes up before the callback runs, so a callback that throws or removes the command
  // still leaves the run counted.
  void execute(std::shared_ptr<QuilloSelectionContextStruct>) override {
    ++executed;
    if (m_onExecute) m_onExecute();
  }
  bool isEnabled() override { return m_enabled; }
  std::string getName() const override { return m_name; }
  int executed = 0;

 private:
  std::string m_name;
  std::function<void()> m_onExecute;
  bool m_enabled;
};

class CommandManagerTest : public UiLoopTest {
 protected:
  void SetUp() override {
    // The manager is reset inside the base fixture's span: after its SetUp and, below, before its
    // TearDown.
    UiLoopTest::SetUp();
    CommandManager::instance().reset();
  }
  void TearDown() override {
    CommandManager::instance().reset();
    UiLoopTest::TearDown();
  }
  CommandManager& manager() { return CommandManager::instance(); }
};

TEST_F(CommandManagerTest, RunsByNameUntilRemoved) {
  auto cmd = std::make_shared<FakeCommand>("OpenContactCard");
  manager().addCommand(cmd);
  EXPECT_TRUE(manager().runCommandByName("OpenContactCard", nullptr));
  EXPECT_FALSE(manager().runCommandByName("opencontactcard", nullptr));  // names are exact
  EXPECT_TRUE(manager().removeCommandByName("OpenContactCard"));
  EXPECT_FALSE(manager().removeCommandByName("OpenContactCard"));
  EXPECT_FALSE(manager().runCommandByName("OpenContactCard", nullptr));
  EXPECT_EQ(cmd->executed, 1);
  // Three runs and two removals were asked for; runs() holds just the runs, the wrongly cased name
  // among them.
  ASSERT_EQ(manager().runs().size(), 3u);
  EXPECT_TRUE(manager().runs()[0].found);
  EXPECT_FALSE(manager().runs()[2].found);
}

TEST_F(CommandManagerTest, AddingAnExistingNameReplacesIt) {
  auto first = std::make_shared<FakeCommand>("SeachHubWindow");
  auto second = std::make_shared<FakeCommand>("SeachHubWindow");
  manager().addCommand(first);
  manager().addCommand(second);
  manager().runCommandByName("SeachHubWindow", nullptr);
  EXPECT_EQ(first->executed, 0);
  EXPECT_EQ(second->executed, 1);
  EXPECT_EQ(manager().commandNames().size(), 1u);
}

TEST_F(CommandManagerTest, AsyncRunLooksTheNameUpWhenItComesDue) {
  auto cmd = std::make_shared<FakeCommand>("AddContact");
  manager().addCommand(cmd);
  manager().runCommandByNameAsync("AddContact", nullptr);
  EXPECT_EQ(cmd->executed, 0);  // not inline
  runUntilIdle();
  EXPECT_EQ(cmd->executed, 1);

  manager().runCommandByNameAsync("AddContact", nullptr);
  // The posted run carries the name, not the command, so a removal before the loop turns leaves it
  // nothing to run.
  manager().removeCommandByName("AddContact");
  runUntilIdle();
  EXPECT_EQ(cmd->executed, 1);
  ASSERT_EQ(manager().runs().size(), 2u);
  EXPECT_TRUE(manager().runs()[1].async);
  EXPECT_FALSE(manager().runs()[1].found);
}

TEST_F(CommandManagerTest, DisabledCommandDoesNotRun) {
  auto cmd = std::make_shared<FakeCommand>("ViewMarvisto", nullptr, false);
  manager().addCommand(cmd);
  EXPECT_FALSE(manager().runCommandByName("ViewMarvisto", nullptr));
  EXPECT_EQ(cmd->executed, 0);
}

TEST_F(CommandManagerTest, CommandMayRemoveItselfWhileRunning) {
  // The block drops the test's own pointer, which leaves the manager as sole owner. The command
  // then removes itself in mid-call, so the manager has to hold a reference until execute returns;
  // the expired watch shows that it lets go afterwards.
  std::weak_ptr<FakeCommand> watch;
  {
    auto cmd = std::make_shared<FakeCommand>(
        "EndHubSearchBox", [&] { CommandManager::instance().removeCommandByName("EndHubSearchBox"); });
    watch = cmd;
    manager().addCommand(cmd);
  }
  EXPECT_TRUE(manager().runCommandByName("EndHubSearchBox", nullptr));
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(manager().hasCommand("EndHubSearchBox"));
}

TEST_F(CommandManagerTest, ThrowingCommandIsContained) {
  manager().addCommand(std::make_shared<FakeCommand>("makeCall", [] { throw std::runtime_error("boom"); }));
  // A throw still answers true: the result says that the command was found and started, not that
  // it succeeded.
  EXPECT_TRUE(manager().runCommandByName("makeCall", nullptr));
}

}  // namespace
