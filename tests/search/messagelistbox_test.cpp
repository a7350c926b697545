// The Messages page's list: result pages and paging, the visible-row pass and its subscriptions,
// sender pictures, a DPI change, hover, focus and opening a message.
#include "search/messagelistbox.h"

#include "messagelistfixture.h"
#include "ondra/contactphoto.h"
#include "plexa/avatarcache.h"
#include "win32/imaging.h"

namespace {

using Searches = std::vector<std::string>;
using Lines = std::vector<std::string>;

std::vector<std::string> senderIds(int count) {
  std::vector<std::string> ids;
  for (int i = 0; i < count; ++i) ids.push_back("p" + std::to_string(i) + "@example.com");
  return ids;
}

// The hub with twenty messages, each from its own sender with an address, searched.
class MessageListSendersTest : public MessageListTest {
 protected:
  // Returns the ids in row order, so row i belongs to ids[i]. The senders and messages must exist
  // before the search, which builds the rows from them.
  std::vector<std::string> searchTwentySenders() {
    makeHub();
    auto ids = senderIds(20);
    for (const auto& id : ids) sender(id);
    messages(20, ids);
    searchMessages();
    return ids;
  }
};

TEST_F(MessageListTest, PagesAppendAndOneNextPageIsAskedUntilAFinishedPage) {
  makeHub();
  // Fifty messages come as pages of 20, 20 and 10, so the third page is the finished one.
  messages(50, {});
  searchMessages();
  EXPECT_EQ(list().RowCount(), 20);
  EXPECT_EQ(list().GetCount(), 20);
  std::size_t before = sim->searchLog().size();
  scrollTo(100000);
  // A second scroll at the end while the page is still on its way; it must not ask again.
  scrollTo(100001);
  EXPECT_EQ(searchesFrom(before), (Searches{"more conversations 1 20"})) << "once until the page arrives";
  pump();
  EXPECT_EQ(list().GetCount(), 40) << "old rows plus the new results";
  // Row 20 is the first row of the second page, so its text shows that the page was added behind
  // the old rows and in order.
  EXPECT_EQ(list().Row(20)->message->getText(), "release note 20");
  before = sim->searchLog().size();
  scrollTo(200000);
  pump();
  EXPECT_EQ(list().GetCount(), 50);
  before = sim->searchLog().size();
  scrollTo(300000);
  EXPECT_TRUE(searchesFrom(before).empty()) << "the last page said no more exist";
  // An empty page changes only the flags.
  page().OnMessageSearchResultsReturned(
      std::make_shared<std::vector<std::shared_ptr<OndraUnified::MessageSearchResult>>>(), false, true);
  // A null list is taken like an empty one: the 50 rows stay, and only the flags change.
  page().OnMessageSearchResultsReturned(nullptr, true, true);
  EXPECT_EQ(list().GetCount(), 50);
  EXPECT_TRUE(list().Paging().HasMoreResults());
}

// Emptied for a new search text, the list still holds the last search's flags: until the new
// search's first page is listed there is nothing to page on from.
TEST_F(MessageListTest, AnEmptiedListAsksForNoNextPageBeforeTheFirstPageArrives) {
  makeHub();
  messages(50, {});
  searchMessages();
  // Makes sure the old flags really would allow another page; otherwise the missing request below
  // would have a different cause.
  ASSERT_TRUE(list().Paging().MayAskNextPage());
  std::size_t before = sim->searchLog().size();
  // Two keys give two searches. The one after the space is logged as plain "release", the next as
  // "release n".
  type(L" n");
  ASSERT_EQ(list().RowCount(), 0);
  // With no rows, offset 0 is also the end of the list, so a resize and a scroll to 0 are the
  // moments when a next page could be asked for by mistake.
  SendMessageW(listWindow(), WM_SIZE, 0, 0);
  scrollTo(0);
  EXPECT_EQ(searchesFrom(before), (Searches{"conversations 1 release 20", "conversations 1 release n 20"}));
  advance(400);
  pump();
  EXPECT_EQ(list().RowCount(), 20);
  before = sim->searchLog().size();
  scrollTo(100000);
  EXPECT_EQ(searchesFrom(before), (Searches{"more conversations 1 20"})) << "the listed page pages on";
}

TEST_F(MessageListTest, TheBoxGoneAsksForNoPage) {
  makeHub();
  // More than one page of 20, so a further page would be there to ask for if the box were still
  // alive.
  messages(30, {});
  searchMessages();
  // Both pointers keep the list and its view alive past the box, so that the calls below reach
  // live objects.
  auto keep = page().GetMessageList();
  auto held = view();
  box.reset();
  float end = 100000;
  // The offset travels as a pointer to a local float, which works because SendMessageW returns
  // only after the message is handled.
  SendMessageW(tuviGetHWND(*keep), TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&end));
  keep->LoadMoreIfAtEnd(end);
  EXPECT_FALSE(keep->Paging().IsLoadingMore());
}

TEST_F(MessageListSendersTest, TheRowsOnScreenAreSubscribed500MsAfterTheLastScrollAndNoneAfterDestroy) {
  const auto ids = searchTwentySenders();
  const int onScreen = rowsOnScreen();
  ASSERT_GT(onScreen, 3);
  // Scrolling by six rows must still leave a full screen inside the first page of 20; otherwise
  // expected(6) would index past the ids.
  ASSERT_LT(onScreen + 6, 20);
  // The addresses of one screenful of rows, starting with row first.
  auto expected = [&](int first) {
    std::set<std::string> out;
    for (int i = first; i < first + onScreen; ++i) out.insert("sip:" + ids[static_cast<std::size_t>(i)]);
    return out;
  };
  EXPECT_EQ(subscribedAddresses(), expected(0)) << "the first page binds the top at once";
  const float middle = MessageListBox::kRowHeight * 6;
  scrollTo(middle / 2);
  // The second scroll comes 300 ms after the first, and the check one millisecond before the delay
  // ends is then 799 ms after the first. With a 500 ms pause that did not restart, the pass would
  // already have run.
  advance(300);
  scrollTo(middle);
  advance(MessageListBox::kVisibleRowsDelayMs - 1);
  EXPECT_EQ(subscribedAddresses(), expected(0)) << "the pause restarts with each scroll";
  advance(1);
  EXPECT_EQ(subscribedAddresses(), expected(6));
  EXPECT_FALSE(sim->presenceService()->isSubscribed("sip:" + ids[0])) << "scrolled away";
  scrollAndSettle(0);
  EXPECT_EQ(subscribedAddresses(), expected(0));
  // Row onScreen + 5 is the last one of the screenful that began at row 6, so it must be dropped
  // once the list is back at the top.
  EXPECT_FALSE(sim->presenceService()->isSubscribed("sip:" + ids[static_cast<std::size_t>(onScreen + 5)]));
  // Leaves a pass pending for the window's destruction to cancel. If it ran anyway, ids[0] would
  // be unsubscribed, since row 0 lies above this offset.
  scrollTo(middle);
  auto keep = page().GetMessageList();
  DestroyWindow(listWindow());
  EXPECT_FALSE(keep->IsVisibleRowsTimerPending());
  advance(MessageListBox::kVisibleRowsDelayMs);
  EXPECT_TRUE(sim->presenceService()->isSubscribed("sip:" + ids[0])) << "no pass after the window ends";
}

TEST_F(MessageListTest, RowsWhoseSenderIsNotFoundStayOutOfThePassAndClearUnsubscribesAll) {
  makeHub();
  sender("ann@example.com");
  messages(4, {"", "ann@example.com"});
  searchMessages();
  EXPECT_EQ(list().Row(0)->sender, nullptr) << "an empty sender id finds nobody";
  EXPECT_EQ(list().Row(0)->senderBinding, nullptr);
  EXPECT_EQ(subscribedAddresses(), (std::set<std::string>{"sip:ann@example.com"}));
  EXPECT_NE(list().Row(1)->senderBinding, nullptr);
  // Clearing has to undo both ties to a sender, the presence subscription and the photo callback,
  // so that neither outlives the rows.
  page().clearResutls();
  EXPECT_EQ(list().RowCount(), 0);
  EXPECT_TRUE(list().SubscribedSenders().empty());
  EXPECT_FALSE(sim->presenceService()->isSubscribed("sip:ann@example.com"));
  EXPECT_EQ(sim->contactService()->person("ann@example.com")->photoCallbackCount(), 0u);
}

// A pass still pending from scrolling the last results must not run over the next ones: it would
// take the old offset and unsubscribe the senders now on screen.
TEST_F(MessageListSendersTest, EmptyingTheListDropsThePendingPassOfItsOldRows) {
  const auto ids = searchTwentySenders();
  scrollTo(MessageListBox::kRowHeight * 12);
  // Without a pending pass there would be nothing to drop and the test would pass for the wrong
  // reason.
  ASSERT_TRUE(list().IsVisibleRowsTimerPending());
  page().clearResutls();
  auto results = std::make_shared<std::vector<std::shared_ptr<OndraUnified::MessageSearchResult>>>();
  for (int i = 0; i < 3; ++i)
    results->push_back(
        std::make_shared<OndraUnified::MessageSearchResult>("room-release", "release", ids[i], ids[i], 0));
  // Handed to the page directly, so no time passes and the old pass would still be due. Its offset
  // of 12 rows lies beyond the three new ones.
  page().OnMessageSearchResultsReturned(results, true, false);
  const std::set<std::string> top{"sip:" + ids[0], "sip:" + ids[1], "sip:" + ids[2]};
  ASSERT_EQ(subscribedAddresses(), top);
  // The full delay, by which the old pass would have run.
  advance(MessageListBox::kVisibleRowsDelayMs);
  pump();
  EXPECT_EQ(subscribedAddresses(), top);
}

// The picture cache is shared by address: senders without one must not share a picture.
TEST_F(MessageListTest, SendersWithoutAnAddressKeepTheirOwnPictures) {
  makeHub();
  auto ann = sim->contactService()->addPerson("ann@example.com");
  auto bob = sim->contactService()->addPerson("bob@example.com");
  // The people are added without an address, which the test depends on, because the cache finds
  // pictures by size and address.
  ASSERT_TRUE(ann->getUri().empty());
  ann->setPhoto(ondrasim::SimFramework::solidPhotoBytes(0x336699, 32));
  bob->setPhoto(ondrasim::SimFramework::solidPhotoBytes(0x993366, 32));
  messages(2, {"ann@example.com", "bob@example.com"});
  searchMessages();
  // Runs another visible-row pass, in which a picture cached for one sender could be handed to the
  // other.
  scrollAndSettle(1);
  ASSERT_TRUE(list().Avatars().contains(ann));
  ASSERT_TRUE(list().Avatars().contains(bob)) << "bob's own photo is not taken for ann's";
  EXPECT_NE(list().Avatars().at(ann), list().Avatars().at(bob));
  EXPECT_EQ(plexa::AvatarCache::instance()->getAvatar(list().AvatarSize(), ""), nullptr);
}

TEST_F(MessageListTest, NoSubscriptionIsLeftOnceTheViewHides) {
  makeHub();
  const auto ids = senderIds(3);
  for (const auto& id : ids) sender(id);
  messages(3, ids);
  searchMessages();
  ASSERT_EQ(sim->presenceService()->subscribedPresenceIds().size(), 3u);
  // No time is advanced afterwards, so rows and subscriptions must be gone by the time EndSearch
  // returns.
  box->EndSearch();
  EXPECT_TRUE(sim->presenceService()->subscribedPresenceIds().empty());
  EXPECT_EQ(list().RowCount(), 0);
}

TEST_F(MessageListTest, ASenderWithoutPresenceGetsThePhotoCallbackButNoBinding) {
  makeHub();
  // The photo callback needs only a sender that was found, while the binding also needs presence.
  // This sender has the first without the second.
  auto nobody = presenceless("ghost@example.com");
  messages(1, {"ghost@example.com"});
  searchMessages();
  const MessageRow* row = list().Row(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->sender, nobody);
  EXPECT_EQ(row->senderBinding, nullptr);
  EXPECT_EQ(nobody->photoCallbackCount(), 1u);
}

TEST_F(MessageListTest, APhotoIsKeptOnlyWhenItIsANewPictureOfTheListsSize) {
  makeHub();
  auto ann = sender("ann@example.com");
  auto bob = sender("bob@example.com");
  // Only ann gets a row; bob is known to the simulator but not listed, which the redraw check at
  // the end relies on.
  messages(1, {"ann@example.com"});
  searchMessages();
  list().Row(0);
  const std::string id = list().AvatarId();
  const auto good = ondrasim::SimFramework::solidPhotoBytes(0x336699);
  using Photo = OndraUnified::ContactPhoto;
  // Each row breaks a single condition for keeping a photo: it must exist, carry the list's
  // current avatar id, have bytes, be no placeholder and decode.
  struct Case {
    const char* what;
    std::shared_ptr<Photo> photo;
  } ignored[] = {
      {"none", nullptr},
      {"another representation", std::make_shared<Photo>("avatar-64", good)},
      {"no bytes", std::make_shared<Photo>(id, std::vector<std::uint8_t>{})},
      {"a placeholder", std::make_shared<Photo>(id, good, true)},
      {"undecodable", std::make_shared<Photo>(id, std::vector<std::uint8_t>{1, 2, 3})},
  };
  for (const auto& c : ignored) {
    list().OnContactPhotoRetrieved(ann, c.photo);
    EXPECT_FALSE(list().Avatars().contains(ann)) << c.what;
  }
  int redraws = tuvi::invalidationCount(list());
  list().OnContactPhotoRetrieved(ann, std::make_shared<Photo>(id, good));
  ASSERT_TRUE(list().Avatars().contains(ann));
  auto kept = list().Avatars().at(ann);
  EXPECT_EQ(kept->getWidth(), list().AvatarSize());
  // The shared cache is keyed by size and address, and the list hands it the very picture it keeps
  // itself.
  EXPECT_EQ(plexa::AvatarCache::instance()->getAvatar(list().AvatarSize(), "sip:ann@example.com"), kept);
  EXPECT_GT(tuvi::invalidationCount(list()), redraws) << "ann's row is on screen";
  auto sameSize = good;
  // Flipping the last byte changes the content but not the length, and the list compares lengths.
  sameSize.back() ^= 0xFF;
  list().OnContactPhotoRetrieved(ann, std::make_shared<Photo>(id, sameSize));
  EXPECT_EQ(list().Avatars().at(ann), kept) << "the same byte count counts as unchanged";
  redraws = tuvi::invalidationCount(list());
  // The picture is stored for a sender without a visible row, but no redraw is spent on it.
  list().OnContactPhotoRetrieved(bob, std::make_shared<Photo>(id, good));
  EXPECT_TRUE(list().Avatars().contains(bob));
  EXPECT_EQ(tuvi::invalidationCount(list()), redraws) << "bob has no row on screen";
  // The page's cleanup forgets the pictures; the cache keeps them for the next search.
  page().cleanup();
  EXPECT_TRUE(list().Avatars().empty());
}

TEST_F(MessageListTest, ADpiChangeAsksTheSendersForPicturesOfTheNewSize) {
  makeHub();
  auto ann = sender("ann@example.com");
  ann->setPhoto(ondrasim::SimFramework::solidPhotoBytes(0x336699, 32));
  messages(1, {"ann@example.com"});
  searchMessages();
  ASSERT_TRUE(list().Avatars().contains(ann));
  // The search has already asked for a picture, so the test counts from here.
  const int requests = ann->photoRequestCount();
  SendMessageW(listWindow(), WM_DPICHANGED, 96, 0);
  EXPECT_EQ(ann->photoRequestCount(), requests) << "the same DPI asks nothing";
  // 144 is one and a half times 96, so the avatar grows from 32 to 48 pixels. The avatar id
  // changes with it, and a photo under the old id would no longer match.
  SendMessageW(listWindow(), WM_DPICHANGED, 144, 0);
  EXPECT_EQ(list().AvatarSize(), 48u);
  EXPECT_EQ(list().AvatarId(), quilloutils::FileUtils::getDpiAppropriateAvatarIdentifier(144, 32));
  EXPECT_EQ(ann->photoRequestCount(), requests + 1);
}

TEST_F(MessageListTest, HoverFollowsThePointerUpToOnePastTheLastRow) {
  makeHub();
  messages(3, {});
  searchMessages();
  struct Case {
    int y;
    int hover;
    LRESULT answer;
  } cases[] = {{10, 0, 0}, {60, 1, 0}, {3 * 56 + 5, 3, 0}, {4 * 56 + 5, 3, 1}};
  // Rows are 56 high: y 10 falls in row 0, y 60 in row 1 and 3 * 56 + 5 = 173 in index 3, one past
  // the last row. At 229 the index would be 4, so the hover stays at 3 and the answer becomes 1.
  for (const auto& c : cases) {
    const LRESULT answer = SendMessageW(listWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(10, c.y));
    EXPECT_EQ(list().HoverIndex(), c.hover) << c.y;
    EXPECT_EQ(answer, c.answer) << c.y;
  }
  const int redraws = tuvi::invalidationCount(list());
  SendMessageW(listWindow(), WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(list().HoverIndex(), -1);
  EXPECT_GT(tuvi::invalidationCount(list()), redraws);
}

TEST_F(MessageListTest, FocusSelectsTheFirstRowOnALaterTurnUnlessOneIsSelectedOrTheListHasGone) {
  makeHub();
  messages(3, {});
  searchMessages();
  SendMessageW(listWindow(), WM_SETFOCUS, 0, 0);
  // The selection is made by a posted step, so nothing is selected until the queue is pumped.
  EXPECT_EQ(list().GetCurSel(), -1);
  pump();
  EXPECT_EQ(list().GetCurSel(), 0);
  list().SetCurSel(2);
  // The posted step leaves an existing selection alone, so row 2 stays selected.
  SendMessageW(listWindow(), WM_SETFOCUS, 0, 0);
  pump();
  EXPECT_EQ(list().GetCurSel(), 2);
  page().clearResutls();
  messages(3, {}, "room-later");
  searchMessages();
  ASSERT_EQ(list().GetCurSel(), -1);
  SendMessageW(listWindow(), WM_SETFOCUS, 0, 0);
  // A weak pointer, because a shared one would itself keep the list alive and hide whether the
  // posted step does.
  std::weak_ptr<MessageListBox> gone = page().GetMessageList();
  box.reset();
  EXPECT_TRUE(gone.expired()) << "the posted step does not keep the list";
  // Runs the step after its list has gone; it has to notice that and do nothing.
  pump();
}

// Opening: ScrollToMessage in the room the conversation window shows, else AddScrollMessage and
// the space opened; nothing after the end of the search without the window object, nothing at
// all with the box gone.
TEST_F(MessageListTest, OpeningAMessageScrollsTheShownRoomOrOpensItsSpace) {
  struct Case {
    const char* what;
    bool window;
    const char* shownRoom;
    bool boxGone;
    Lines commands;
    std::vector<std::string> opened;
    bool searchEnded;
  } cases[] = {
      {"the shown room", true, "room-release", false, {"ScrollToMessage roomId=room-release"}, {}, true},
      {"another room", true, "room-other", false, {"AddScrollMessage roomId=room-release"}, {"room-release"}, true},
      {"no room shown", true, "", false, {"AddScrollMessage roomId=room-release"}, {"room-release"}, true},
      {"no conversation window", false, "room-release", false, {}, {}, true},
      {"the box gone", true, "room-release", true, {}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The old box goes before the simulator's rooms are cleared and the hub is built anew, with or
    // without the window object.
    box.reset();
    sim->instantMessageService()->clear();
    makeHub(c.window);
    messages(2, {});
    sim->instantMessageService()->setCurrentRoom(c.shownRoom);
    searchMessages();
    list().SetCurSel(1);
    // In the last case the box is released before the message is opened, so the test itself has to
    // keep the list and the view alive.
    auto keep = page().GetMessageList();
    auto held = view();
    if (c.boxGone) box.reset();
    // Drops the command runs made while searching, so that only those from opening the message are
    // compared.
    plexa::CommandManager::instance().clearRuns();
    const std::size_t opened = sim->instantMessageService()->openedSpaces().size();
    keep->OpenSelectedMessage();
    EXPECT_EQ(commandRuns(), c.commands);
    const auto& all = sim->instantMessageService()->openedSpaces();
    // Compares only the spaces opened since the count was noted.
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(opened), all.end()), c.opened);
    // A view without a current page means that the search has ended. With the box gone nobody ends
    // it, so the page stays.
    EXPECT_EQ(!held->GetCurrentPage(), c.searchEnded);
  }
}

TEST_F(MessageListTest, EnterAndADoubleClickOpenTheSelectionAndNothingOpensWithoutOne) {
  makeHub();
  messages(2, {});
  searchMessages();
  SendMessageW(listWindow(), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_TRUE(sim->instantMessageService()->openedSpaces().empty());
  EXPECT_TRUE(view()->GetCurrentPage()) << "no selection, the search goes on";
  list().SetCurSel(0);
  SendMessageW(listWindow(), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(sim->instantMessageService()->openedSpaces(), (std::vector<std::string>{"room-release"}));
  // Opening the first message ended the search, so the list has to be filled again before the
  // double click.
  searchMessages();
  list().SetCurSel(1);
  SendMessageW(listWindow(), WM_LBUTTONDBLCLK, 0, 0);
  // Counts both openings, one by Enter and one by the double click.
  EXPECT_EQ(sim->instantMessageService()->openedSpaces().size(), 2u);
}

}  // namespace
