// The Messages page's list: rows, paging, the visible-row pass, sender pictures, hover and opening.
// Its drawing is in messagelistboxdraw.cpp.
#include "search/messagelistbox.h"

#include <algorithm>

#include "core/cstreamt.h"
#include "core/serviceaccessors.h"
#include "core/servicefactorywrapper.h"
#include "host/selectioncontext.h"
#include "ondra/contact.h"
#include "ondra/contactservice.h"
#include "ondra/presence.h"
#include "ondra/presenceservice.h"
#include "plexa/avatarcache.h"
#include "plexa/commandmanager.h"
#include "plexa/timerutils.h"
#include "quilloutils/fileutils.h"
#include "quilloutils/stringutils.h"
#include "search/ikelvarasearchbox.h"
#include "search/kelvarasearchboxpanel.h"
#include "tuvi/messages.h"
#include "tuvi/tuvi.h"
#include "win32/imaging.h"
#include "win32/messages.h"

namespace {

// The senders' presence addresses; an empty address names no presence and is left out.
template <class Senders>
OndraUnified::StringList presenceIdsOf(const Senders& senders) {
  // A new list is built on each call, so filling it for a later pass never alters a list already
  // handed to the presence service.
  auto ids = std::make_shared<std::vector<std::string>>();
  for (const auto& sender : senders) {
    if (std::string uri = sender->getUri(); !uri.empty()) ids->push_back(std::move(uri));
  }
  return ids;
}

}  // namespace

// Each service may be missing: without a context all three pointers stay null, and the code that
// uses them checks first. The avatar identifier set here is only a starting value; OnCreate
// replaces it once the window, and with it the DPI, is known.
MessageListBox::MessageListBox(std::weak_ptr<SearchBoxPanel> box, std::shared_ptr<ZTContext> context)
    : m_box(std::move(box)), m_context(std::move(context)) {
  m_avatarId = quilloutils::FileUtils::getSmallAvatar32Identifier();
  if (!m_context) return;
  if (auto services = m_context->getServiceFactory()) {
    m_conversations = services->getInstantMessageConversationService();
  }
  m_contacts = ApiWrappers::getContactService(m_context);
  m_presence = ApiWrappers::getPresenceService(m_context);
  m_themeListener = ConnectThemeChanged(m_context, [this] { m_fonts.OnThemeChanged(); });
}

MessageListBox::~MessageListBox() {
  // The theme handler captures a bare `this`, so its connection is dropped before anything else is
  // torn down.
  m_themeListener.reset();
  plexa::TimerUtils::EndTimer(m_timerId);
  // A list that ends with rows on screen leaves no presence subscription behind.
  UnsubscribeAllPresence();
}

// Out-of-range indexes give null, so OpenSelectedMessage can pass the -1 of a list without a
// selection straight in.
const MessageRow* MessageListBox::Row(int index) const {
  return index >= 0 && index < RowCount() ? m_rows[static_cast<std::size_t>(index)].get() : nullptr;
}

void MessageListBox::Attach(HTUVIWND listControl) {
  if (!listControl || !SubclassWindow(listControl)) return;
  OnCreate();
}

BOOL MessageListBox::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD mapId) {
  if (mapId != 0) return FALSE;
  BOOL handled = TRUE;
  // The handling shared by the result lists comes first. When it takes a message, its own
  // `handled` is returned, so it can act on the message and still let the list control see it.
  if (HandleCommonResultListMessage(*this, m_hover, m_accessibleText, kRowHeight, msg, wParam, lParam, result, handled,
                                    [this](const TuviOwnerDraw& record) { DrawItem(record); })) {
    return handled;
  }
  switch (msg) {
    case TUVIM_SETSCROLLPOS:
      // The two reactions differ in timing: the row pass is put off by restarting its timer on
      // each notice, while the next page is asked for at once. Returning FALSE leaves the
      // scrolling itself to the control.
      if (auto offset = ResultListScrollNotice(wParam, lParam)) {
        RestartResultListPass(m_timerId, weak_from_this(), *offset, kVisibleRowsDelayMs,
                              &MessageListBox::UpdateVisibleRows);
        LoadMoreIfAtEnd(*offset);
      }
      return FALSE;
    case WM_SIZE:
      OnSize();
      return FALSE;
    case WM_CREATE:
      OnCreate();
      return FALSE;
    case WM_DESTROY:
      plexa::TimerUtils::EndTimer(m_timerId);
      m_timerId = 0;
      return FALSE;
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      OpenSelectedMessage();
      return FALSE;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) OpenSelectedMessage();
      return FALSE;
    case TUVIM_DPICHANGED:
      OnDpiNotification();
      return FALSE;
    default:
      return FALSE;
  }
}

UINT MessageListBox::WindowDpi() const { return m_hWnd ? GetDPI() : 96; }

// Reached from WM_CREATE and from Attach, so `m_created` makes the second call do nothing. The
// presence subscriber is made last; until it exists UpdateVisibleRows binds and subscribes
// nothing.
void MessageListBox::OnCreate() {
  if (m_created || !m_hWnd) return;
  m_created = true;
  const UINT dpi = WindowDpi();
  LoadPictures(dpi);
  m_fonts.Create();
  // These are window coordinates, unlike the client rectangle OnSize stores later. The visible-row
  // pass uses only the height, bottom minus top, so the origin does not matter to it.
  QXRectF window{};
  tuviGetWindowRect(m_hWnd, &window);
  m_viewRect = window;
  m_avatarId = quilloutils::FileUtils::getDpiAppropriateAvatarIdentifier(dpi, kAvatarSizeClass);
  m_avatarSize = quilloutils::FileUtils::getDpiAppropriateAvatarSize(dpi, kAvatarSizeClass);
  m_presenceSubscriber = std::make_shared<plexa::RosterPresenceSubscriber>();
}

void MessageListBox::LoadPictures(UINT dpi) {
  HINSTANCE module = m_context ? m_context->getModuleInstance() : nullptr;
  for (int id : {kInitialsBackground, kBadgeAvailable, kBadgePresenting, kBadgeDoNotDisturb, kBadgeOutOfOffice,
                 kBadgeInAMeeting, kBadgeOnACall, kActiveBackground}) {
    // The index operator creates the slot on the first load, and a later load for a new DPI fills
    // the same slot again.
    loadTuviPic(m_pictures[id], id, dpi, module);
  }
}

void MessageListBox::OnDpiNotification() {
  const UINT dpi = WindowDpi();
  LoadPictures(dpi);
  m_avatarSize = quilloutils::FileUtils::getDpiAppropriateAvatarSize(dpi, kAvatarSizeClass);
  const std::string avatarId = quilloutils::FileUtils::getDpiAppropriateAvatarIdentifier(dpi, kAvatarSizeClass);
  if (avatarId == m_avatarId) return;
  // The new identifier must be stored before the requests go out, because OnContactPhotoRetrieved
  // drops photos that carry any other. Senders already in the map are asked here since
  // EnsureSenderAvatar skips them; their old picture stays until the new one arrives.
  m_avatarId = avatarId;
  for (const auto& [sender, picture] : m_senderAvatars) {
    if (sender) sender->requestPhoto(m_avatarId);
  }
}

void MessageListBox::OnSize() {
  RECT client{};
  GetClientRect(&client);
  m_viewRect = {static_cast<float>(client.left), static_cast<float>(client.top), static_cast<float>(client.right),
                static_cast<float>(client.bottom)};
  // A resize changes which rows are on screen without a scroll notice, so the pass runs directly,
  // with no delay. A taller view may also reach the end of the list, hence the paging check after
  // it.
  UpdateVisibleRows(ResultListScroll::Read(*this).offset);
  LoadMoreIfAtEnd();
}

void MessageListBox::SetResults(const OndraUnified::SharedList<OndraUnified::MessageSearchResult>& results,
                                bool isSearchFinished, bool hasMoreResults) {
  // The flags are noted before the early return, so that an empty last page still ends the paging.
  m_paging.NoteResults(isSearchFinished, hasMoreResults);
  if (!results || results->empty()) return;
  if (m_rows.empty()) m_rows.reserve(results->size());
  for (const auto& result : *results) {
    // Null results get no row, so the list can grow by less than the size of the page.
    if (!result) continue;
    auto row = std::make_unique<MessageRow>();
    row->message = result;
    m_rows.push_back(std::move(row));
  }
  if (!m_hWnd) return;
  // The control is told only the total, not the items, so its count has to follow `m_rows`: 20
  // rows plus a page of 20 sends 40. Rows added before there is a window are kept without this
  // step.
  SendMessage(LB_SETCOUNT, static_cast<WPARAM>(m_rows.size()));
  SendMessage(WM_SETREDRAW, TRUE);
  // New rows can land in view without any scrolling, so they are bound here and not left to the
  // timer.
  UpdateVisibleRows(ResultListScroll::Read(*this).offset);
}

void MessageListBox::Clear() {
  // A pass pending from scrolling these rows would run its old offset over the next results.
  plexa::TimerUtils::EndTimer(m_timerId);
  m_timerId = 0;
  if (m_hWnd) ResetContent();
  // The callbacks must come off while the rows still exist, since the rows hold the senders.
  auto self = weak_from_this().lock();
  for (const auto& row : m_rows) {
    if (row->sender && self) row->sender->removePhotoCallback(self);
  }
  m_rows.clear();
  if (m_hWnd) SendMessage(WM_SETREDRAW, TRUE);
  UnsubscribeAllPresence();
}

void MessageListBox::UnsubscribeAllPresence() {
  m_visibleSenders.clear();
  if (m_presenceSubscriber) m_presenceSubscriber->reset();
  if (m_subscribedSenders.empty()) return;
  // The addresses are read from the contacts, so they are collected before the set is emptied.
  m_presenceIds = presenceIdsOf(m_subscribedSenders);
  m_subscribedSenders.clear();
  if (m_presence && !m_presenceIds->empty()) m_presence->unsubscribeContactPresence(m_presenceIds);
}

// Compares the senders on screen with those subscribed and sends the service only the difference.
// Sets of senders are compared, not rows, so several rows of one sender share a subscription.
// Example: rows 0 to 4 are from A, B, A, C, D; after scrolling to rows 2 to 6, from A, C, D, E, C,
// only E is subscribed and only B unsubscribed, as A still has a row in view.
void MessageListBox::UpdateVisibleRows(float offset) {
  m_enteredRows.clear();
  m_leftRows.clear();
  m_toSubscribe.clear();
  m_toUnsubscribe.clear();
  m_visibleSenders.clear();
  if (!m_presenceSubscriber) return;
  m_presenceSubscriber->calculateVisibleContacts(kRowHeight, offset, m_viewRect.bottom - m_viewRect.top, RowCount(),
                                                 m_enteredRows, m_leftRows);
  // Both ends are clamped to the rows that exist, because the loop indexes `m_rows` without a
  // check of its own.
  const int end = std::min(m_presenceSubscriber->endVisibleRow(), RowCount());
  for (int index = std::max(m_presenceSubscriber->firstVisibleRow(), 0); index < end; ++index) {
    MessageRow& row = *m_rows[static_cast<std::size_t>(index)];
    if (!row.sender) {
      BindSender(row, true);
    } else {
      EnsureSenderAvatar(row.sender);
    }
    // A sender the framework did not find stays out of the pass (it is tried again next time).
    if (row.sender) m_visibleSenders.insert(row.sender);
  }
  // Only collects; erasing from the set inside this loop would invalidate its iterator.
  for (const auto& sender : m_subscribedSenders) {
    if (!m_visibleSenders.contains(sender)) m_toUnsubscribe.push_back(sender);
  }
  for (const auto& sender : m_visibleSenders) {
    // The insert both tests and records: `second` is true only for a sender not yet in the set.
    // Senders without an address are recorded too, although no request names them, and
    // OnContactPhotoRetrieved relies on that to decide whether to redraw.
    if (m_subscribedSenders.insert(sender).second) m_toSubscribe.push_back(sender);
  }
  if (!m_toSubscribe.empty()) {
    m_presenceIds = presenceIdsOf(m_toSubscribe);
    if (m_presence && !m_presenceIds->empty()) m_presence->subscribeContactPresence(m_presenceIds);
  }
  if (!m_toUnsubscribe.empty()) {
    m_presenceIds = presenceIdsOf(m_toUnsubscribe);
    for (const auto& sender : m_toUnsubscribe) m_subscribedSenders.erase(sender);
    if (m_presence && !m_presenceIds->empty()) m_presence->unsubscribeContactPresence(m_presenceIds);
  }
}

bool MessageListBox::IsVisibleRowsTimerPending() const { return plexa::TimerUtils::IsTimerPending(m_timerId); }

// Ties a row to its contact, photo callback and presence. The visible-row pass calls it only while
// the row has no sender, so a bound row is not bound again there.
void MessageListBox::BindSender(MessageRow& row, bool fetchPicture) {
  if (!m_contacts || !row.message) return;
  row.sender = m_contacts->getContactForSender(row.message->getSenderId(), std::string(), 0);
  // Without a contact nothing is bound; the next pass or paint asks again.
  if (!row.sender) return;
  // Registered before the picture is asked for, so that the answer finds this list among the
  // listeners.
  if (auto self = weak_from_this().lock()) row.sender->addPhotoCallback(self);
  if (fetchPicture) EnsureSenderAvatar(row.sender);
  // A sender without presence keeps its photo callback but has nothing to bind.
  auto presence = row.sender->getPresence();
  auto notifiers = presence ? presence->getNotifiers() : nullptr;
  if (!notifiers) return;
  // The row owns the binding and the list owns the row, so a strong pointer here would keep the
  // list alive in a cycle. A notice that comes after the list has gone does nothing.
  std::weak_ptr<MessageListBox> weak = weak_from_this();
  row.senderBinding = std::make_shared<plexa::bindings::BasicBinding>(
      notifiers->presence,
      [weak] {
        if (auto list = weak.lock()) list->Redraw();
      },
      GetPluginRuntime(), false);
}

// Looks in this list's own map, then in the shared cache, and only then asks the contact. A
// request leaves no mark in the map, so a sender still without a picture is asked again on the
// next pass.
void MessageListBox::EnsureSenderAvatar(const std::shared_ptr<OndraUnified::Contact>& contact) {
  if (!contact || m_senderAvatars.contains(contact)) return;
  const std::string address = contact->getUri();
  // The cache is shared by address: senders without one would all share one picture.
  auto bitmap = address.empty() ? nullptr : plexa::AvatarCache::instance()->getAvatar(m_avatarSize, address);
  if (!bitmap) {
    contact->requestPhoto(m_avatarId);
    return;
  }
  m_senderAvatars[contact] = std::move(bitmap);
}

void MessageListBox::OnContactPhotoRetrieved(const std::shared_ptr<OndraUnified::Contact>& contact,
                                             const std::shared_ptr<OndraUnified::ContactPhoto>& photo) {
  // Comparing the identifier drops photos requested before a DPI change. Placeholders and empty
  // photos leave the stored picture as it was.
  if (!contact || !photo || photo->getRepresentationId() != m_avatarId || photo->getData().empty() ||
      photo->isPlaceholder()) {
    return;
  }
  const std::string address = contact->getUri();
  auto* cache = plexa::AvatarCache::instance();
  const std::vector<std::uint8_t>& bytes = photo->getData();
  // A sender without an address keeps its picture in this list only (see EnsureSenderAvatar); one
  // of another size (before a DPI change) does not count.
  std::shared_ptr<CWicBitmap> cached;
  if (address.empty()) {
    if (auto own = m_senderAvatars.find(contact);
        own != m_senderAvatars.end() && own->second && own->second->getWidth() == m_avatarSize) {
      cached = own->second;
    }
  } else {
    cached = cache->getAvatar(m_avatarSize, address);
  }
  // The source byte count stands in for a comparison of content: if the cached picture came from
  // 2048 bytes and 2048 arrive, nothing is decoded.
  if (cached && cached->getSourceByteCount() == bytes.size()) return;
  auto bitmap = CWicBitmap::create();
  CStreamT<CMemBufT<unsigned char>> stream(
      CMemBufT<unsigned char>(const_cast<unsigned char*>(bytes.data()), static_cast<ULONG>(bytes.size())));
  // A photo that cannot be decoded leaves the map and the cache untouched.
  if (FAILED(bitmap->createFromStream(&stream))) return;
  // The count of the photo as received is kept, not that of the resized bitmap, because the next
  // photo is compared by its received size.
  bitmap->setSourceByteCount(bytes.size());
  bitmap->resize(m_avatarSize, m_avatarSize);
  // What the cache returns is what this list stores, so both refer to the same entry for a sender
  // with an address.
  m_senderAvatars[contact] =
      address.empty() ? std::move(bitmap) : cache->updateAvatar(m_avatarSize, address, std::move(bitmap));
  // Senders scrolled out of view keep the new picture in the map but cause no repaint.
  if (m_subscribedSenders.contains(contact)) Redraw();
}

void MessageListBox::OnContactPhotoEvent(const std::shared_ptr<OndraUnified::Contact>& contact) {
  if (contact) contact->handlePhotoEvent();
}

void MessageListBox::LoadMoreIfAtEnd(float offset) {
  AskNextPageAtEnd(m_paging, *this, RowCount(), offset, m_box, KelvaraSearchMode::MessagesNext);
}

void MessageListBox::Redraw() const {
  if (m_hWnd) Invalidate();
}

void MessageListBox::OpenSelectedMessage() {
  const int selected = GetCurSel();
  const MessageRow* row = Row(selected);
  if (!row || !row->message) return;
  // Ending the search empties this list: what the open needs is taken first.
  auto self = shared_from_this();
  // `row` points into `m_rows` and is dead once the search ends, so the message is held and the
  // room id copied. `self` keeps the list itself alive through the same call.
  std::shared_ptr<OndraUnified::MessageSearchResult> message = row->message;
  const std::string roomId = message->getRoomId();
  auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
  selection->SetProperty(L"roomId", quilloutils::toWideString(roomId).c_str());
  selection->SetObject(message);
  auto box = m_box.lock();
  IKelvaraSearchBox* hub = kelvaraSearchBoxOf(box);
  if (!hub) return;
  hub->EndSearch();
  auto* kelvara = dynamic_cast<KelvaraSearchBoxPanel*>(box.get());
  // By this point the search has already ended; without a kept conversation window the message is
  // not opened.
  if (!kelvara || !kelvara->GetConversationWindow()) return;
  std::shared_ptr<OndraUnified::Conversation> conversation;
  std::int64_t windowValue = 0;
  if (m_conversations && kelvara->GetConversationWindowValue(windowValue)) {
    conversation = m_conversations->getCurrentConversation(windowValue);
  }
  auto room = conversation ? conversation->getRoom() : nullptr;
  auto& commands = plexa::CommandManager::instance();
  // The room is already showing in the host's window, so scrolling is enough. No conversation, or
  // one without a room, counts as a different room.
  if (room && room->getId() == roomId) {
    commands.runCommandByName("ScrollToMessage", selection);
    return;
  }
  // Runs before the space is opened, so the message to scroll to has been handed over by the time
  // the room loads.
  commands.runCommandByName("AddScrollMessage", selection);
  if (m_conversations) m_conversations->openSpace(roomId, 0, std::string());
}
