/*
 * Checks that a prompt built from a message id carries the product name as its title, and that
 * showing it reaches the prompt service with the parent window and texts intact. The tests script
 * an answer in the simulated runtime, show the prompt, then read back what the service recorded. A
 * missing service, runtime or context must give no answer instead of failing.
 */
#include "core/prompthelper.h"

#include "coretestfixture.h"

namespace {

class PromptHelperTest : public CoreTest {
 protected:
  // A null string reads as "<null>" so that it can be told from an allocated empty one.
  static std::wstring text(BSTR s) { return s ? std::wstring(s, SysStringLen(s)) : L"<null>"; }
};

TEST_F(PromptHelperTest, TitleIsItsMessageFilledWithTheProductName) {
  runtime.settings().productName = L"Quillo Desk";
  PromptInfo info = makePromptInfo(context, 232);
  EXPECT_EQ(text(info.title), L"Quillo Desk");
  EXPECT_EQ(info.text, nullptr);
  EXPECT_EQ(info.note, nullptr);
  EXPECT_EQ(info.flags, 0);
  EXPECT_EQ(info.option1, 0);
  EXPECT_EQ(info.option2, 0);
  EXPECT_EQ(info.option3, 0);
  for (BSTR b : info.buttonTexts) EXPECT_EQ(b, nullptr);

  // A "%s" in the product name stays text: it is an argument, never a format.
  runtime.settings().productName = L"100%s";
  EXPECT_EQ(text(makePromptInfo(context, 170).title), L"100%s");
}

TEST_F(PromptHelperTest, ShownModallyOverTheHubWindowWithTheAnswer) {
  HWND hub = reinterpret_cast<HWND>(0x1234);
  context->setHubWindow(hub);
  PromptInfo info = makePromptInfo(context, 297);
  setPromptText(info.text, L"first");
  // An empty note is still a real string: it must arrive as "" and not as null.
  setPromptText(info.note, L"");
  info.option2 = 3;
  runtime.prompts().scriptAnswer(3);

  auto answer = showHostPrompt(context, info, 0, 2);
  // Stops the test here if there is no answer, since the next line dereferences it.
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, 3);
  ASSERT_EQ(runtime.prompts().shown().size(), 1u);
  const auto& shown = runtime.prompts().shown()[0];
  EXPECT_EQ(shown.parent, hub);
  EXPECT_EQ(shown.flag, 0);
  EXPECT_EQ(text(shown.info.title), L"Quillo");
  EXPECT_EQ(text(shown.info.text), L"first");
  EXPECT_EQ(text(shown.info.note), L"");
  EXPECT_EQ(shown.info.option2, 3);
  // The service is let go after the prompt.
  EXPECT_EQ(runtime.prompts().refCount(), 0u);
}

TEST_F(PromptHelperTest, NothingShownWithoutPromptServiceOrRuntime) {
  runtime.setInterfaceAvailable(IID_IQuilloPrompt, false);
  EXPECT_FALSE(showHostPrompt(context, makePromptInfo(context, 232), 1, 1).has_value());
  EXPECT_TRUE(runtime.prompts().shown().empty());

  // This context has no runtime to ask for a product name, so the title is filled with nothing but
  // is still allocated.
  auto bare = std::make_shared<ZTContextImpl>(sim.get(), nullptr, nullptr);
  EXPECT_EQ(getProductName(bare), L"");
  EXPECT_EQ(text(makePromptInfo(bare, 232).title), L"");
  EXPECT_FALSE(showHostPrompt(bare, PromptInfo(), 1, 1).has_value());
  EXPECT_FALSE(showHostPrompt(nullptr, PromptInfo(), 1, 1).has_value());
}

}  // namespace
