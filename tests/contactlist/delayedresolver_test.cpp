/*
 * Checks when a delayed photo refresh fires, which address it is for, and what stops it. Time
 * moves through advance(), so a 750 ms delay can be tested to the millisecond. A refresh is
 * observed in two ways: by the log records that refreshes() collects, and by the photo answers
 * that a PhotoAnswers callback counts on the contact itself.
 */
#include "contactlist/delayedresolver.h"

#include <algorithm>

#include "contacttreefixture.h"
#include "ondra/sim/simcontact.h"

namespace {

class DelayedResolverTest : public ContactTreeTest {
 protected:
  std::vector<std::wstring> refreshes() const {
    std::vector<std::wstring> out;
    // The filter needs the exact log tag. If the tag changed, this list would always be empty: the
    // replacement test would fail, but checks that expect no refresh would still pass.
    for (const auto& r : runtime.logRecords())
      if (r.tag == L"`anonymous-namespace'::OnTimer") out.push_back(r.message);
    return out;
  }
  std::shared_ptr<OndraUnified::ContactService> service() const { return sim->contactService(); }

  // Counts the photo answers that reach a contact once its photo was fetched a first time: a
  // refresh fetches it again.
  struct PhotoAnswers : OndraUnified::ContactPhotoCallback {
    int count = 0;
    void OnContactPhotoRetrieved(const std::shared_ptr<OndraUnified::Contact>&,
                                 const std::shared_ptr<OndraUnified::ContactPhoto>&) override {
      ++count;
    }
    void OnContactPhotoEvent(const std::shared_ptr<OndraUnified::Contact>&) override {}
  };
  std::shared_ptr<PhotoAnswers> photoAnswersOf(const std::shared_ptr<ondrasim::SimContact>& contact) {
    auto answers = std::make_shared<PhotoAnswers>();
    contact->addPhotoCallback(answers);
    contact->requestPhoto("avatar");
    runUntilIdle();
    // The first fetch has been answered by now. Starting again from zero means that a later count
    // of 1 stands for one refresh.
    answers->count = 0;
    return answers;
  }
};

TEST_F(DelayedResolverTest, ALaterRequestReplacesThePendingOne) {
  sim->contactService()->addPerson("a@example.com");
  auto answers = photoAnswersOf(sim->contactService()->addPerson("b@example.com"));

  DelayedResolver resolver(&runtime);
  resolver.resolve(service(), L"a@example.com", 750);
  advance(300);
  resolver.resolve(service(), L"b@example.com", 750);
  EXPECT_TRUE(resolver.isPending());
  // The second request came at 300 ms, so it is due at 1050. This step reaches 1049, well past
  // 750, when the first request would have fired had it not been replaced.
  advance(749);
  EXPECT_TRUE(refreshes().empty());
  advance(1);
  runUntilIdle();
  EXPECT_EQ(refreshes(), (std::vector<std::wstring>{L"Refresh all photos for b@example.com"}));
  // The contact fetched its photos again.
  EXPECT_EQ(answers->count, 1);
  EXPECT_FALSE(resolver.isPending());
  auto planned = runtime.logMessages(4);
  EXPECT_EQ(std::count(planned.begin(), planned.end(), L"Refresh all photos for b@example.com in 750 ms"), 1);
}

TEST_F(DelayedResolverTest, AnUnknownAddressRefreshesNothing) {
  DelayedResolver resolver(&runtime);
  resolver.resolve(service(), L"nobody@example.com", 750);
  advance(1000);
  EXPECT_TRUE(refreshes().empty());
  EXPECT_EQ(runtime.logMessages(4).size(), 1u);  // only the plan
}

TEST_F(DelayedResolverTest, EndingTheResolverCancelsTheRefresh) {
  auto answers = photoAnswersOf(sim->contactService()->addPerson("a@example.com"));
  {
    DelayedResolver resolver(&runtime);
    resolver.resolve(service(), L"a@example.com", 750);
    // The resolver goes out of scope at 100 ms with its request still pending. The 1000 ms that
    // follow pass the due time, so a timer that outlived it would show up.
    advance(100);
  }
  advance(1000);
  runUntilIdle();
  EXPECT_TRUE(refreshes().empty());
  EXPECT_EQ(answers->count, 0);
  // Without a logger the refresh still happens, silently.
  DelayedResolver quiet;
  quiet.resolve(service(), L"a@example.com", 750);
  advance(749);
  runUntilIdle();
  // With no logger the log can't tell whether the refresh ran, so the answer count marks the
  // moment: 0 at 749 ms, 1 at 750.
  EXPECT_EQ(answers->count, 0);
  advance(1);
  runUntilIdle();
  EXPECT_EQ(answers->count, 1);
  EXPECT_TRUE(refreshes().empty());
  EXPECT_FALSE(quiet.isPending());
}

}  // namespace
