#include "contactlist/delayedresolver.h"

#include <algorithm>

#include "contacttreefixture.h"
#include "ondra/sim/simcontact.h"

namespace {

class DelayedResolverTest : public ContactTreeTest {
 protected:
  std::vector<std::wstring> refreshes() const {
    std::vector<std::wstring> out;
    for (const auto& r : runtime.logRecords())
      if (r.tag == L"`anonymous-namespace'::OnTimer") out.push_back(r.message);
    return out;
  }
  std::shared_ptr<OndraUnified::ContactService> service() const { return sim->contactService(); }
};

TEST_F(DelayedResolverTest, ALaterRequestReplacesThePendingOne) {
  sim->contactService()->addPerson("a@example.com");
  auto b = sim->contactService()->addPerson("b@example.com");
  int answers = 0;
  struct Counter : OndraUnified::ContactPhotoCallback {
    int* answers;
    void OnContactPhotoRetrieved(const std::shared_ptr<OndraUnified::Contact>&,
                                 const std::shared_ptr<OndraUnified::ContactPhoto>&) override {
      ++*answers;
    }
    void OnContactPhotoEvent(const std::shared_ptr<OndraUnified::Contact>&) override {}
  };
  auto counter = std::make_shared<Counter>();
  counter->answers = &answers;
  b->addPhotoCallback(counter);
  b->requestPhoto("avatar");
  runUntilIdle();
  answers = 0;

  DelayedResolver resolver(&runtime);
  resolver.resolve(service(), L"a@example.com", 750);
  advance(300);
  resolver.resolve(service(), L"b@example.com", 750);
  EXPECT_TRUE(resolver.isPending());
  advance(749);
  EXPECT_TRUE(refreshes().empty());
  advance(1);
  runUntilIdle();
  EXPECT_EQ(refreshes(), (std::vector<std::wstring>{L"Refresh all photos for b@example.com"}));
  // The contact fetched its photos again.
  EXPECT_EQ(answers, 1);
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
  sim->contactService()->addPerson("a@example.com");
  {
    DelayedResolver resolver(&runtime);
    resolver.resolve(service(), L"a@example.com", 750);
    advance(100);
  }
  advance(1000);
  EXPECT_TRUE(refreshes().empty());
  // Without a logger the refresh still happens, silently.
  DelayedResolver quiet;
  quiet.resolve(service(), L"a@example.com", 750);
  advance(750);
  EXPECT_TRUE(refreshes().empty());
  EXPECT_FALSE(quiet.isPending());
}

}  // namespace
