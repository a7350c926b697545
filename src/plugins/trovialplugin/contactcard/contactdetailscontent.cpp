// What the details view shows of a contact, and how it follows the contact's changes.
#include "contactcard/contactdetailsviewimpl.h"
#include "contactcard/icontactcardcontroller.h"
#include "core/configreaders.h"
#include "core/moduleglobals.h"
#include "core/presencehelpers.h"
#include "core/serviceaccessors.h"
#include "core/ztcontext.h"
#include "ondra/contact.h"
#include "plexa/fontutils.h"
#include "plexa/telephonyutils.h"
#include "plexa/tuvicroppedimagebinding.h"
#include "quilloutils/addressutils.h"
#include "quilloutils/stringutils.h"
#include "tuvi/app.h"
#include "tuvi/controls.h"
#include "tuvi/localization.h"

namespace {

using OndraUnified::Contact;
using OndraUnified::Presence;

// The pictures of the two roles: card content, docked pane.
struct PictureIds {
  // Used when the view is the inner card; the pane's id is used otherwise. loadPictures makes that
  // choice for each pair.
  int card;
  int pane;
};
constexpr PictureIds kDefaultAvatar{5128, 5002};
constexpr PictureIds kAvailable{5080, 9061};
constexpr PictureIds kPresenting{5082, 9062};
constexpr PictureIds kDoNotDisturb{5084, 9063};
constexpr PictureIds kOutOfOffice{5083, 9064};
constexpr PictureIds kInMeeting{4340, 9065};
constexpr PictureIds kOnCall{4342, 9066};
constexpr PictureIds kInitialBackground{4344, 5117};
constexpr PictureIds kBotBadge{9108, 9108};

// The presence line's icon by presence category; none for the others.
constexpr int kPresenceIcons[] = {3963, 3965, 3967, 3969};

// The width budget of the presence line, the card's, in both roles: half of it, less 15, for the
// status before " @ location".
constexpr int kPresenceLineWidth = 262;
// 262 / 2 - 15 = 116, the width the status is cut to when a location follows it.
constexpr int kStatusWidth = kPresenceLineWidth / 2 - 15;

// Accessible-text prefixes of the action buttons ("chat with " ...).
constexpr UINT kChatWithMessage = 302;
// Serves both the plain and the split call button, which are told apart by visibility and not by
// their accessible text.
constexpr UINT kCallWithMessage = 303;
constexpr UINT kShareWithMessage = 304;
constexpr UINT kMeetingWithMessage = 305;
constexpr UINT kEmailToMessage = 306;
constexpr UINT kViewProfileOfMessage = 307;

// Passes over a connection that has expired or was already disconnected, so endConnections can run
// several times over the same members.
void endConnection(const std::weak_ptr<OndraUnified::Connection>& weak) {
  if (auto connection = weak.lock(); connection && connection->isConnected()) connection->disconnect();
}

void setTextAndHint(const CTuviWindow& window, const std::wstring& text, const std::wstring& hint) {
  window.SetWindowText(text.c_str());
  window.SetHint(hint.c_str());
}

}  // namespace

// Runs from OnCreate, ahead of the lines that take the ids of the default avatar and the bot
// badge. Each picture comes from the set of the view's role: the available picture is 5080 in the
// card and 9061 in the pane.
void ContactDetailsViewImpl::loadPictures(UINT dpi) {
  const HINSTANCE module = trovialModule().GetResourceInstance();
  auto load = [&](TuviPicPtr& out, const PictureIds& ids) {
    loadTuviPic(out, m_innerCard ? ids.card : ids.pane, dpi, module);
  };
  load(m_defaultAvatarPic, kDefaultAvatar);
  load(m_availablePic, kAvailable);
  load(m_presentingPic, kPresenting);
  load(m_dndPic, kDoNotDisturb);
  load(m_outOfOfficePic, kOutOfOffice);
  load(m_inMeetingPic, kInMeeting);
  load(m_onCallPic, kOnCall);
  load(m_initialBackgroundPic, kInitialBackground);
  load(m_botBadgePic, kBotBadge);
}

// Replaces the shown contact: the old one is let go, all lines are filled once, then the same
// update methods are connected to the contact's notifications. A null contact just lets the old
// one go and leaves the texts standing.
void ContactDetailsViewImpl::setContact(std::shared_ptr<Contact> contact, std::shared_ptr<ZTContext> context) {
  // Must come first. connectContact overwrites the connection members, and a connection still live
  // then could no longer be ended through them.
  clearContact();
  if (!contact) return;
  // A line left as it was (presence off) would show the previous contact's status.
  clearPresenceLine();
  updateContactTexts(contact);
  setPhoneText(getDisplayPhoneNumber(contact, context));
  updatePresenceLine(contact);
  updateOutOfOfficeText(contact);
  connectContact(contact, context);
  // The binding exists only if OnCreate found a controller with a context; without it the texts
  // work and the avatar is left alone.
  if (m_avatarBinding) m_avatarBinding->connectContact(contact);
}

// The closures hold the view and the contact weakly: a late notification after the view or its
// contact went changes nothing, and no closure keeps its own contact alive.
void ContactDetailsViewImpl::connectContact(const std::shared_ptr<Contact>& contact,
                                            const std::shared_ptr<ZTContext>& context) {
  std::weak_ptr<ContactDetailsViewImpl> weakView = weak_from_this();
  std::weak_ptr<Contact> weakContact = contact;
  // Turns an update method that takes a contact into a closure without arguments, the form the
  // notifiers call. Both weak pointers are locked for the length of the call, so neither object
  // can go away in the middle of an update.
  auto forContact = [weakView, weakContact](void (ContactDetailsViewImpl::*update)(const std::shared_ptr<Contact>&)) {
    return [weakView, weakContact, update] {
      auto view = weakView.lock();
      auto shown = weakContact.lock();
      if (view && shown) (view.get()->*update)(shown);
    };
  };
  std::shared_ptr<OndraUnified::ContactNotifiers> notifiers = contact->getNotifiers();
  std::shared_ptr<Presence> presence = contact->getPresence();
  // A contact may come without a presence; its presence and out-of-office lines then keep what
  // setContact put there.
  std::shared_ptr<OndraUnified::PresenceNotifiers> presenceNotifiers = presence ? presence->getNotifiers() : nullptr;

  if (notifiers) {
    // The context is held weakly too. Once it is gone, getDisplayPhoneNumber gets null, treats URI
    // dialling as off and offers plain numbers only.
    std::weak_ptr<ZTContext> weakContext = context;
    m_phoneNumbersConnection = notifiers->phoneNumbers.connect([weakView, weakContact, weakContext] {
      auto view = weakView.lock();
      auto shown = weakContact.lock();
      if (view && shown) view->setPhoneText(getDisplayPhoneNumber(shown, weakContext.lock()));
    });
  }
  if (presenceNotifiers) {
    // Two signals lead to the same redraw. Each has its own member, since both connections have to
    // be ended separately.
    m_presenceConnectionA =
        presenceNotifiers->presence.connect(forContact(&ContactDetailsViewImpl::updatePresenceLine));
    m_presenceConnectionB = presenceNotifiers->status.connect(forContact(&ContactDetailsViewImpl::updatePresenceLine));
  }
  if (notifiers) {
    OndraUnified::Notifier<>* texts[] = {&notifiers->displayName, &notifiers->firstDetail, &notifiers->secondDetail,
                                         &notifiers->email};
    auto onTexts = forContact(&ContactDetailsViewImpl::updateContactTexts);
    // A change of one of these four refreshes all the contact texts. m_textConnections needs a
    // slot for each entry of texts, so the two must grow together.
    for (std::size_t i = 0; i < std::size(texts); ++i) m_textConnections[i] = texts[i]->connect(onTexts);
  }
  if (presenceNotifiers) {
    m_outOfOfficeConnection =
        presenceNotifiers->outOfOffice.connect(forContact(&ContactDetailsViewImpl::updateOutOfOfficeText));
  }
  if (m_modeFlag) {
    // Sets the button for the new contact at once, hiding it when the address is empty; the
    // notification connected below can only show it.
    updateMarvistoButton(contact);
    if (notifiers) {
      // Only a non-empty address is followed: a shown button stays until the next contact.
      m_marvistoConnection = notifiers->marvistoAddress.connect([weakView, weakContact] {
        auto view = weakView.lock();
        auto shown = weakContact.lock();
        if (view && shown && !shown->getMarvistoAddress().empty()) view->updateMarvistoButton(shown);
      });
    }
    // Written in both branches, so the contact ends up with the view's mode whatever flag it
    // carried before.
    contact->setModeFlag(true);
  } else {
    contact->setModeFlag(false);
  }
}

// Lets go of whichever contact is held; the argument is not used. The window and its texts stay as
// they are.
void ContactDetailsViewImpl::hide(std::shared_ptr<Contact>) { clearContact(); }

// The binding is disconnected before the image is freed, so that a change of the contact does not
// reach the avatar in between. Both pointers are null before OnCreate and after OnDestroy.
void ContactDetailsViewImpl::clearContact() {
  if (m_avatarBinding) m_avatarBinding->disconnect();
  if (m_avatar) m_avatar->freeImage();
  endConnections();
}

// The one list of the view's own connections, used on a change of contact, on window destruction
// and by the destructor. A new connection member must be added here, or its closure outlasts the
// contact's time in the view.
void ContactDetailsViewImpl::endConnections() {
  endConnection(m_presenceConnectionA);
  endConnection(m_presenceConnectionB);
  endConnection(m_phoneNumbersConnection);
  for (const auto& connection : m_textConnections) endConnection(connection);
  endConnection(m_marvistoConnection);
  endConnection(m_outOfOfficeConnection);
}

// Refreshes names, details, address and the two buttons that depend on them. It serves both the
// first fill and the text notifications, so it must not rely on what the lines held before.
void ContactDetailsViewImpl::updateContactTexts(const std::shared_ptr<Contact>& contact) {
  m_detailLine1.SetWindowText(quilloutils::toWideString(contact->getFirstDetail()).c_str());
  m_detailLine2.SetWindowText(quilloutils::toWideString(contact->getSecondDetail()).c_str());
  const std::string displayName = contact->getDisplayName();
  std::wstring name = quilloutils::toWideString(displayName);
  std::wstring address = quilloutils::toWideString(contact->getEmailAddress());
  bool show = true;
  // A chat-only contact's display name is its chat address.
  if (contact->getType() == 1) {
    // The whole display name moves to the address line before name is cut down to its node part:
    // "node@domain" leaves "node" as the name. The reverse order would lose the address.
    address = name;
    name = quilloutils::toWideString(quilloutils::getJidNode(displayName));
    show = false;
  }
  setDisplayName(name);
  m_addressLine.SetWindowText(address.c_str());
  m_emailButton.EnableWindow(!address.empty());
  // Email and meeting are shown or hidden on every pass, because the previous contact may have
  // been of the other kind.
  m_emailButton.ShowWindow(show);
  m_meetingButton.ShowWindow(show);
  // The email button's enabled state may have changed, and the focus order depends on it.
  if (m_tabstopEnabled) focusFirstEnabledButton();
}

// Also rebuilds the buttons' accessible texts, so they follow a renamed contact. Prefix and name
// are joined with nothing between them, so the blank must be part of the localized string.
void ContactDetailsViewImpl::setDisplayName(const std::wstring& name) {
  setTextAndHint(m_name, name, name);
  const HINSTANCE module = trovialModule().GetResourceInstance();
  auto accText = [&](const CTuviWindow& button, UINT message) {
    button.SetAccText((QX::TuviLocalizationHelper::GetLocalizedCString(module, message) + name).c_str());
  };
  accText(m_chatButton, kChatWithMessage);
  accText(m_callButton, kCallWithMessage);
  accText(m_splitCallButton, kCallWithMessage);
  accText(m_shareButton, kShareWithMessage);
  accText(m_meetingButton, kMeetingWithMessage);
  accText(m_emailButton, kEmailToMessage);
  accText(m_viewProfileButton, kViewProfileOfMessage);
}

// The first entry with a number wins. Failing that, the first non-empty URI is used, provided URI
// dialling is on. An entry with just a URI followed by one with number 100 gives 100; two entries
// with just URIs give the first URI, or an empty text with dialling off.
std::wstring ContactDetailsViewImpl::getDisplayPhoneNumber(const std::shared_ptr<Contact>& contact,
                                                           const std::shared_ptr<ZTContext>& context) {
  OndraUnified::SharedList<OndraUnified::PhoneNumber> phones = contact ? contact->getPhoneNumbers() : nullptr;
  if (!phones || phones->empty()) return {};
  // Asked once ahead of the loop; without a context it counts as off.
  const bool uriDialling =
      context && plexa::TelephonyUtils::isUriDiallingEnabled(ApiWrappers::getTelephonyService(context));
  std::wstring result;
  for (const auto& phone : *phones) {
    if (!phone) continue;
    const std::string number = phone->getNumber();
    if (!number.empty()) return quilloutils::toWideString(number);
    // A URI stands in only until an entry with a number comes.
    const std::string uri = phone->getUri();
    if (result.empty() && uriDialling && !uri.empty()) result = quilloutils::toWideString(uri);
  }
  return result;
}

void ContactDetailsViewImpl::setPhoneText(const std::wstring& text) { m_phoneLine.SetWindowText(text.c_str()); }

void ContactDetailsViewImpl::clearPresenceLine() {
  setTextAndHint(m_presenceLine, std::wstring(), std::wstring());
  // The toolkit's own empty picture, of no module.
  m_presenceLine.SendMessage(TUVIM_SETPICTURE, QX::TUVI_PIC_EMPTY, 0);
}

// Composes the status, an optional location and an icon. Without a contact URI the line is
// emptied; without a controller, or with presence switched off, it is left untouched, which is why
// setContact clears it beforehand.
void ContactDetailsViewImpl::updatePresenceLine(const std::shared_ptr<Contact>& contact) {
  if (contact->getUri().empty()) {
    clearPresenceLine();
    return;
  }
  std::shared_ptr<IContactCardController> controller = m_controller.lock();
  if (!controller || !isPresenceEnabled(controller->getContext())) return;
  std::shared_ptr<Presence> presence = contact->getPresence();
  const std::wstring status = presence ? quilloutils::toWideString(presence->getStatusText(false)) : std::wstring();
  std::shared_ptr<const OndraUnified::Location> location = presence ? presence->getLocation() : nullptr;
  const std::wstring where =
      location && location->hasLocation ? quilloutils::toWideString(location->getText()) : std::wstring();
  // The control's own font is fetched so that the status is measured as it will be drawn.
  GXFont font{};
  m_presenceLine.SendMessage(TUVIM_GETFONT, 0, reinterpret_cast<LPARAM>(&font));
  // The status is cut to 116 only when a location follows. The location itself is appended uncut,
  // and a status standing alone is not shortened here.
  const std::wstring line = where.empty() ? status
                                          : plexa::FontUtils::TruncateStringToLength(
                                                status, tuviGetHWND(m_presenceLine), font, kStatusWidth) +
                                                L" @ " + where;
  // The window text gets a leading blank, the hint does not. The hint carries the same, possibly
  // shortened, status.
  setTextAndHint(m_presenceLine, L" " + line, line);
  // In this mode the state is shown by a badge on the avatar instead: getPresenceBadge gives
  // pictures only when the flag is set, this line an icon only when it is not.
  if (m_modeFlag) return;
  const int category = presence ? getPresenceCategory(presence) : -1;
  // The bounds test covers both -1, used for no presence, and categories past the table. Category
  // 2 gives 3967; category 4 gives 0, no icon.
  const int icon =
      category >= 0 && category < static_cast<int>(std::size(kPresenceIcons)) ? kPresenceIcons[category] : 0;
  // Sent with 0 as well, to replace the icon of the previous category.
  m_presenceLine.SendMessage(TUVIM_SETPICTURE, static_cast<WPARAM>(icon),
                             reinterpret_cast<LPARAM>(trovialModule().GetResourceInstance()));
}

// The line is hidden when there is no text, so a contact without a URI, a presence or a message
// leaves no empty line showing.
void ContactDetailsViewImpl::updateOutOfOfficeText(const std::shared_ptr<Contact>& contact) {
  std::wstring text;
  if (!contact->getUri().empty()) {
    if (std::shared_ptr<Presence> presence = contact->getPresence())
      text = quilloutils::toWideString(presence->getOutOfOfficeText());
  }
  m_outOfOfficeLine.SetWindowText(text.c_str());
  m_outOfOfficeLine.ShowWindow(!text.empty());
}

// connectContact calls this only with the mode flag set; otherwise the button stays hidden as
// OnCreate left it.
void ContactDetailsViewImpl::updateMarvistoButton(const std::shared_ptr<Contact>& contact) {
  m_marvistoButton.ShowWindow(!contact->getMarvistoAddress().empty());
}

// Chooses the avatar's badge for the binding made in OnCreate. The picture stays owned by the
// view's member, so the pointer must not be used after the view is gone. Null means no badge.
QX::ITuviPic* ContactDetailsViewImpl::getPresenceBadge(const std::shared_ptr<Presence>& presence, bool flag) const {
  if (!m_modeFlag || !presence) return nullptr;
  switch (presence->getState()) {
    case 0:
      return flag ? m_availablePic.get() : m_initialBackgroundPic.get();
    case 1:
      // A meeting takes precedence over a call when both are indicated; with neither, this state
      // has no badge.
      if (presence->isMeetingIndicatorSet() || presence->isSecondMeetingIndicatorSet()) return m_inMeetingPic.get();
      return presence->isCallIndicatorSet() ? m_onCallPic.get() : nullptr;
    case 2:
      return presence->isPresentingIndicatorSet() ? m_presentingPic.get() : m_dndPic.get();
    case 5:
      return m_outOfOfficePic.get();
    default:
      return nullptr;
  }
}

// Independent of the mode flag and of the presence state: a non-empty out-of-office text is
// enough.
QX::ITuviPic* ContactDetailsViewImpl::getOutOfOfficeOverlay(const std::shared_ptr<Presence>& presence) const {
  return presence && !presence->getOutOfOfficeText().empty() ? m_outOfOfficePic.get() : nullptr;
}
