// The owner-drawn list of the hub search's Messages page: one row of 56 pixels per message found
// (the sender's picture or initials with a presence badge, the sender's name, the message with
// the search text in bold, the time). Further pages come in when the list is scrolled to its end;
// 500 ms after scrolling stops the rows on screen are bound to their senders (contact, picture,
// presence subscription) and the senders scrolled away are unsubscribed. A click, a double click
// or Enter ends the hub search and opens the message in the host's conversation window.
// UI thread only; held shared by its page, subclassed onto the page's markup list.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/tuvigraphics.h"
#include "core/tuvimsgmap.h"
#include "core/ztcontext.h"
#include "ondra/contactphoto.h"
#include "ondra/conversation.h"
#include "ondra/scopedconnection.h"
#include "plexa/rosterpresencesubscriber.h"
#include "search/messagerow.h"
#include "search/resultlistsupport.h"
#include "tuvi/types.h"

class CWicBitmap;
class SearchBoxPanel;

namespace OndraUnified {
class ContactService;
class PresenceService;
class Presence;
}  // namespace OndraUnified
namespace QX {
class CTuviDC;
}

class MessageListBox : public CTuviWindowImpl<MessageListBox, CTuviListBoxT<CTuviWindow>>,
                       public OndraUnified::ContactPhotoCallback,
                       public std::enable_shared_from_this<MessageListBox> {
 public:
  static constexpr float kRowHeight = 56.0f;
  static constexpr UINT kVisibleRowsDelayMs = 500;
  static constexpr UINT kAvatarSizeClass = 32;

  // The pictures of a row, by id.
  enum Picture : int {
    kInitialsBackground = 4324,
    kBadgeAvailable = 4322,
    kBadgePresenting = 5004,
    kBadgeDoNotDisturb = 5000,
    kBadgeOutOfOffice = 5005,
    kBadgeInAMeeting = 4339,
    kBadgeOnACall = 4341,
    kActiveBackground = 4343,
  };

  using SenderAvatars = std::map<std::shared_ptr<OndraUnified::Contact>, std::shared_ptr<CWicBitmap>>;

  MessageListBox(std::weak_ptr<SearchBoxPanel> box, std::shared_ptr<ZTContext> context);
  ~MessageListBox() override;

  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  IPluginRuntime* GetPluginRuntime() const { return runtimeOf(m_context); }

  // Subclasses the markup list (whose WM_CREATE has passed) and runs the creation steps there.
  void Attach(HTUVIWND listControl);

  // Appends a result page (a null or empty one only updates the paging flags).
  void SetResults(const OndraUnified::SharedList<OndraUnified::MessageSearchResult>& results, bool isSearchFinished,
                  bool hasMoreResults);
  // Empties the list and unsubscribes every sender; the paging flags and the pictures stay.
  void Clear();
  void OpenSelectedMessage();
  void SetKeyword(const std::wstring& keyword) { m_keyword = keyword; }
  // The page's cleanup: the next search asks for the pictures again.
  void ClearSenderAvatars() { m_senderAvatars.clear(); }

  // The visible-row pass: binds the rows on screen at `offset` to their senders, subscribes the
  // senders now on screen and unsubscribes those that left it.
  void UpdateVisibleRows(float offset);
  // `offset`: the position a scroll notice reports (the toolkit moves there only after the notice);
  // the list's own position when negative. Nothing while the list has no rows.
  void LoadMoreIfAtEnd(float offset = -1);
  void DrawItem(const TuviOwnerDraw& record);

  // ContactPhotoCallback
  void OnContactPhotoRetrieved(const std::shared_ptr<OndraUnified::Contact>& contact,
                               const std::shared_ptr<OndraUnified::ContactPhoto>& photo) override;
  void OnContactPhotoEvent(const std::shared_ptr<OndraUnified::Contact>& contact) override;

  int RowCount() const { return static_cast<int>(m_rows.size()); }
  const MessageRow* Row(int index) const;
  const ResultListPaging& Paging() const { return m_paging; }
  const SenderAvatars& Avatars() const { return m_senderAvatars; }
  const std::set<std::shared_ptr<OndraUnified::Contact>>& SubscribedSenders() const { return m_subscribedSenders; }
  int HoverIndex() const { return m_hover.Index(); }
  const std::string& AvatarId() const { return m_avatarId; }
  UINT AvatarSize() const { return m_avatarSize; }
  bool IsVisibleRowsTimerPending() const;
  // The badge of a presence (0: none); a missing presence has none.
  static int GetPresenceBadge(const OndraUnified::Presence* presence);

 private:
  void OnCreate();
  void OnSize();
  void OnDpiNotification();
  void LoadPictures(UINT dpi);
  void BindSender(MessageRow& row, bool fetchPicture);
  void EnsureSenderAvatar(const std::shared_ptr<OndraUnified::Contact>& contact);
  void UnsubscribeAllPresence();
  void Redraw() const;
  UINT WindowDpi() const;
  void DrawAvatar(QX::CTuviDC& dc, const QXRectF& square, const MessageRow& row, int badge, bool available);
  void DrawInitialsAvatar(QX::CTuviDC& dc, const QXRectF& square, const std::string& name, bool activeBackgroundDrawn,
                          const OndraUnified::Contact& sender) const;
  void DrawPicture(QX::CTuviDC& dc, Picture picture, const QXRectF& rect) const;
  void DrawBitmap(QX::CTuviDC& dc, const QXRectF& square, const std::shared_ptr<CWicBitmap>& bitmap) const;

  std::weak_ptr<SearchBoxPanel> m_box;
  ResultListPaging m_paging;
  std::shared_ptr<ZTContext> m_context;
  std::string m_avatarId;
  ResultRowFonts m_fonts;
  std::map<int, TuviPicPtr> m_pictures;
  QXRectF m_viewRect{};
  SenderAvatars m_senderAvatars;
  std::shared_ptr<OndraUnified::InstantMessageConversationService> m_conversations;
  std::shared_ptr<OndraUnified::ContactService> m_contacts;
  std::shared_ptr<OndraUnified::PresenceService> m_presence;
  std::set<std::shared_ptr<OndraUnified::Contact>> m_subscribedSenders;
  std::set<std::shared_ptr<OndraUnified::Contact>> m_visibleSenders;
  std::set<int> m_enteredRows;
  std::set<int> m_leftRows;
  std::vector<std::shared_ptr<OndraUnified::Contact>> m_toSubscribe;
  std::vector<std::shared_ptr<OndraUnified::Contact>> m_toUnsubscribe;
  OndraUnified::StringList m_presenceIds;
  std::shared_ptr<plexa::RosterPresenceSubscriber> m_presenceSubscriber;
  std::vector<std::unique_ptr<MessageRow>> m_rows;
  std::wstring m_accessibleText;
  std::wstring m_keyword;
  ResultListHover m_hover;
  UINT m_timerId = 0;
  UINT m_avatarSize = kAvatarSizeClass;
  bool m_created = false;
  OndraUnified::ScopedConnection m_themeListener;
};
