// The profile window's rows: the title, the property rows in their fixed order, the phone rows
// kept in step with the contact's numbers, the group row and the location tab.
#include <algorithm>

#include "contactcard/profileitemvalidator.h"
#include "contactcard/profilephoneitem.h"
#include "contactcard/profiletabitem.h"
#include "contactcard/profilewindow.h"
#include "core/configreaders.h"
#include "core/serviceaccessors.h"
#include "ondra/configservice.h"
#include "ondra/contact.h"
#include "ondra/contactservice.h"
#include "ondra/presence.h"
#include "ondra/systemservice.h"
#include "plexa/log.h"
#include "quilloutils/stringutils.h"
#include "tuvi/types.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace {

namespace P = OndraUnified::ContactPropertyTypeEnum;
using OndraUnified::Contact;

constexpr UINT kCreateTitleMessage = 269;
constexpr UINT kProfileTitleMessage = 186;
constexpr UINT kAddressLabel = 248;
// The five directory address parts share key 1 and the four location lines share key 2; rows
// outside an address pass 0.
constexpr int kDirectoryAddressGroup = 1;
constexpr int kLocationAddressGroup = 2;

bool modeFlagOf(const std::shared_ptr<ZTContext>& context) {
  auto system = ApiWrappers::getSystemService(context);
  // A missing system service counts as the flag being off.
  return system && system->getModeFlag();
}

// "UseMiddleName" lower-cased is one of the enabling words; a missing value is not.
bool isMiddleNameUsed(const std::shared_ptr<ZTContext>& context) {
  auto config = ApiWrappers::getConfigService(context);
  auto value = config ? config->getConfigValue(L"UseMiddleName") : nullptr;
  if (!value) return false;
  // Lower-casing makes "TRUE" and "On" match, but the comparison is exact: "yes" or a value with a
  // space around it leaves the middle name row out.
  const std::wstring text = quilloutils::toLowercase(value->getValue());
  return text == L"true" || text == L"on" || text == L"1" || text == L"enabled";
}

}  // namespace

bool ProfileWindow::IsPhoneEditingOn() const {
  // Off only when the server type check answers exactly 1 and the mode flag is off. Besides the
  // empty phone row, this decides the ordering of phone rows and whether there is a Country row.
  return !(isPresenceServerTypeZero(m_context) == 1 && !modeFlagOf(m_context));
}

// Outside create mode the title contains the display name, so m_contact must be set;
// CustomizeWindow checks it and m_context before calling.
void ProfileWindow::SetTitle() {
  std::wstring title = IsCreateMode() ? m_context->loadWString(kCreateTitleMessage)
                                      : m_context->loadWString(kProfileTitleMessage, {m_contact->getDisplayName()});
  SetWindowTextW(m_hWnd, title.c_str());
  CTuviWindow dialog(m_tuviWnd);
  dialog.SendMessage(TUVIM_SETHINT, 0, reinterpret_cast<LPARAM>(title.c_str()));
  dialog.SetWindowText(title.c_str());
}

// Ties a row to one property: the getter, the setter and the notifier chosen by propertyType must
// all belong to the same property, or the row would listen for changes to a value it does not
// show. A hint of 0 gives an empty hint, and the row gets only a weak reference to the window.
void ProfileWindow::AddPropertyItem(UINT label, UINT hint, int propertyType, ProfileItemBinding::Getter getter,
                                    ProfileItem::Setter setter, ProfileItem::LinkAction link,
                                    std::shared_ptr<ProfileItemValidator> validator, int groupKey, bool createOnly,
                                    ProfileTabItem* tabRow, int tabIndex) {
  if (!m_panel || !m_contact) return;
  m_panel->addPropertyItem(weak_from_this(), m_context->loadWString(label),
                           hint ? m_context->loadWString(hint) : std::wstring(), m_contact, propertyType,
                           m_contact->getNotifiers()->property(propertyType), getter, setter, link,
                           std::move(validator), groupKey, createOnly, tabRow, tabIndex);
}

// The order of the calls is the order of the rows, so moving a call moves its row. The window must
// already be owned by a shared_ptr, since shared_from_this throws otherwise, and m_panel must
// exist, because only AddPropertyItem checks it.
void ProfileWindow::CustomizeWindow() {
  IPluginRuntime* runtime = GetPluginRuntime();
  if (!m_contact || !m_context) {
    PLEXA_LOG_ERROR(runtime, L"ProfileWindow::CustomizeWindow", L"Failed to open Profile window, contact is NULL");
    return;
  }
  PLEXA_LOG_DETAIL(runtime, L"ProfileWindow::CustomizeWindow",
                   L"Opening profile window for: " << quilloutils::toWideString(m_contact->getId()));
  SetTitle();
  ShowInitialPicture();
  const bool modeFlag = modeFlagOf(m_context);

  // Stays null, so that the display name has no validator, unless the window was opened for
  // editing and the mode flag is on.
  std::shared_ptr<ProfileItemValidator> displayNameValidator;
  if (m_openedForEdit && modeFlag)
    displayNameValidator = std::make_shared<CustomContactDisplayNameValidator>(m_contact);
  AddPropertyItem(238, 0, P::DisplayName, &Contact::getDisplayName, &Contact::setDisplayName, nullptr,
                  displayNameValidator, 0, false);
  AddPropertyItem(239, 0, P::FirstName, &Contact::getFirstName, &Contact::setFirstName, nullptr, nullptr, 0, false);
  if (isMiddleNameUsed(m_context))
    AddPropertyItem(294, 0, P::MiddleName, &Contact::getMiddleName, &Contact::setMiddleName, nullptr, nullptr, 0,
                    false);
  AddPropertyItem(240, 0, P::LastName, &Contact::getLastName, &Contact::setLastName, nullptr, nullptr, 0, false);
  if (runtime && runtime->isImSupported() && !modeFlag)
    AddPropertyItem(255, 0, P::ChatAddress, &Contact::getId, &Contact::setChatAddress, &ProfileItem::StartChatLink,
                    std::make_shared<CustomContacUriValidator>(m_contact), 0, true);
  // The user's own address goes to the email validator along with the contact; it is empty when
  // there is no self contact.
  auto service = ApiWrappers::getContactService(m_context);
  auto self = service ? service->getSelfContact() : nullptr;
  AddPropertyItem(
      241, 0, P::EmailAddress, &Contact::getEmailAddress, &Contact::setEmailAddress, &ProfileItem::SendEmailLink,
      std::make_shared<CustomContactEmailValidator>(m_contact, self ? self->getEmailAddress() : ""), 0, false);

  // Must stand between the email row and the first phone row. RebuildPhoneItems later adds phone
  // rows without naming a position, long after the rows below them exist.
  m_panel->markPhoneItemsStart();
  m_phoneNumbers = m_contact->getPhoneNumbers();
  AddPhoneItems(m_phoneNumbers);
  // The listener holds the window weakly, so a notice arriving after the window has gone does
  // nothing. It is connected after AddPhoneItems, when the shown values it compares against are
  // already recorded.
  std::weak_ptr<ProfileWindow> weak = weak_from_this();
  m_phoneListener.reset(m_contact->getNotifiers()->phoneNumbers.connect(
      [weak](const OndraUnified::SharedList<OndraUnified::PhoneNumber>&) {
        if (auto window = weak.lock()) window->OnPhoneNumbersChanged();
      }));

  if (IsCreateMode()) m_panel->addGroupItem(weak_from_this());
  AddPropertyItem(246, 0, P::JobTitle, &Contact::getJobTitle, &Contact::setJobTitle, nullptr, nullptr, 0, false);
  AddPropertyItem(245, 0, P::Company, &Contact::getCompany, &Contact::setCompany, nullptr, nullptr, 0, false);
  AddPropertyItem(247, 0, P::EmployeeId, &Contact::getEmployeeId, &Contact::setEmployeeId, nullptr, nullptr, 0, false);

  ProfileTabItem* tabRow = nullptr;
  auto presence = m_contact->getPresence();
  auto location = presence ? presence->getLocation() : nullptr;
  // The location tab needs a location that is present and not shared. Otherwise tabRow stays null
  // and the address rows are added outside any tab.
  if (location && location->hasLocation && !location->isShared) {
    tabRow = m_panel->addTabItem(weak_from_this(), 2);
    AddLocationRows(*location, tabRow);
  }
  // With a tab row, the location takes tab 1 and the directory address tab 2; without one, the
  // index is 0 to go with the null tabRow.
  const int directoryTab = tabRow ? 2 : 0;
  AddPropertyItem(kAddressLabel, 249, P::Street, &Contact::getStreet, &Contact::setStreet, nullptr, nullptr,
                  kDirectoryAddressGroup, false, tabRow, directoryTab);
  AddPropertyItem(kAddressLabel, 250, P::City, &Contact::getCity, &Contact::setCity, nullptr, nullptr,
                  kDirectoryAddressGroup, false, tabRow, directoryTab);
  AddPropertyItem(kAddressLabel, 251, P::State, &Contact::getStateProvince, &Contact::setStateProvince, nullptr,
                  nullptr, kDirectoryAddressGroup, false, tabRow, directoryTab);
  AddPropertyItem(kAddressLabel, 253, P::ZipCode, &Contact::getZipCode, &Contact::setZipCode, nullptr, nullptr,
                  kDirectoryAddressGroup, false, tabRow, directoryTab);
  if (IsPhoneEditingOn())
    AddPropertyItem(kAddressLabel, 252, P::Country, &Contact::getCountry, &Contact::setCountry, nullptr, nullptr,
                    kDirectoryAddressGroup, false, tabRow, directoryTab);

  // The callback is registered before the photo event is handled, so that a photo delivered during
  // that call already finds this window.
  m_contact->addPhotoCallback(shared_from_this());
  m_contact->setPhotoRefreshFlag(true);
  m_contact->handlePhotoEvent();
  StartFirstItemFocusTimer();
}

// Adds seven text rows to tab 1, empty values included. The table holds pointers into location,
// which is enough because they are read before this method returns. The four address lines repeat
// label 277 and are held together by their group key.
void ProfileWindow::AddLocationRows(const OndraUnified::Location& location, ProfileTabItem* tabRow) {
  struct Line {
    UINT label;
    const std::string* value;
    int group;
  };
  const Line lines[] = {
      {276, &location.name, 0},
      {277, &location.lines[0], kLocationAddressGroup},
      {277, &location.lines[1], kLocationAddressGroup},
      {277, &location.lines[2], kLocationAddressGroup},
      {277, &location.lines[3], kLocationAddressGroup},
      {278, &location.country, 0},
      {279, &location.timeZone, 0},
  };
  for (const Line& line : lines)
    m_panel->addTabTextItem(m_context->loadWString(line.label), quilloutils::toWideString(*line.value), line.group,
                            tabRow, 1);
}

OndraUnified::SharedList<OndraUnified::PhoneNumber> ProfileWindow::OrderPhoneNumbers(
    const OndraUnified::SharedList<OndraUnified::PhoneNumber>& list) {
  auto ordered = OndraUnified::makeList<OndraUnified::PhoneNumber>();
  if (!list) return ordered;
  // One pass for each part keeps the order within it: with A and C editable, B and D not, the list
  // A, B, C, D becomes B, D, A, C. Null entries match neither pass and drop out, and the given
  // list is not changed.
  for (bool editable : {false, true}) {
    for (const auto& number : *list)
      if (number && number->isEditable() == editable) ordered->push_back(number);
  }
  return ordered;
}

void ProfileWindow::RememberShownNumber(const std::shared_ptr<OndraUnified::PhoneNumber>& number) {
  // Number and type are copied rather than the object kept, because an object changed in place
  // would compare equal to itself and hide the change.
  if (number) m_shownPhoneValues.emplace_back(number->getNumber(), number->getType());
}

void ProfileWindow::AddPhoneItems(OndraUnified::SharedList<OndraUnified::PhoneNumber> list) {
  // Cleared even when no list follows, so values from removed rows cannot pass for shown ones.
  m_shownPhoneValues.clear();
  if (!m_panel || !list) return;
  for (const auto& number : *list) RememberShownNumber(number);
  // Only the local list is replaced, so m_phoneNumbers keeps the contact's order. The values
  // recorded above need no order, because OnPhoneNumbersChanged searches all of them.
  if (IsEditState() && IsPhoneEditingOn()) list = OrderPhoneNumbers(list);
  for (const auto& number : *list)
    m_panel->addPhoneItem(weak_from_this(), number, &ProfileItem::CallLink,
                          std::make_shared<CustomContacNumberValidator>(m_contact));
}

void ProfileWindow::AddEmptyPhoneItem() {
  // Only into an edit: outside one the number would go straight into the user's contact.
  if (!IsPhoneEditingOn() || !m_contact || !m_panel || !m_contact->isEditing()) return;
  auto number = m_contact->addPhoneNumber("", OndraUnified::PhoneNumberTypeEnum::Work);
  if (!number) return;
  // Once recorded, the empty Work number counts as shown, so a later change notice does not
  // rebuild the rows on its account.
  RememberShownNumber(number);
  m_panel->addPhoneItem(weak_from_this(), number, &ProfileItem::CallLink,
                        std::make_shared<CustomContacNumberValidator>(m_contact));
}

// Drops the phone rows and makes them again from the contact's current list. The new rows must
// exist before the edit state is refreshed and the layout is measured, so those two calls stay
// last.
void ProfileWindow::RebuildPhoneItems() {
  if (!windowLives() || !m_panel || !m_contact) return;
  m_panel->removeAllPhoneItems();
  m_phoneNumbers = m_contact->getPhoneNumbers();
  AddPhoneItems(m_phoneNumbers);
  // While editing, one empty row is offered for another number, but not once the list has reached
  // kMaxPhoneItems. A missing list counts as empty.
  if (IsEditState() && (!m_phoneNumbers || m_phoneNumbers->size() < ProfileItemPanel::kMaxPhoneItems))
    AddEmptyPhoneItem();
  m_panel->refreshEditState();
  UpdateWindowLayout();
}

// Rebuilds only when the contact has a number and type pair that no row was made with. If "100"
// was shown with type 1 and now has type 2, the rows are rebuilt; a number that merely went away,
// or a second copy of a shown pair, does not cause it.
void ProfileWindow::OnPhoneNumbersChanged() {
  if (!m_contact) return;
  auto current = m_contact->getPhoneNumbers();
  if (!current) return;
  for (const auto& number : *current) {
    if (!number) continue;
    // Against the values as they were shown: the framework may change a shown number in place.
    const bool shown = std::any_of(m_shownPhoneValues.begin(), m_shownPhoneValues.end(), [&](const auto& s) {
      return s.first == number->getNumber() && s.second == number->getType();
    });
    if (!shown) {
      // One rebuild covers all differences. It also refills m_shownPhoneValues, so the loop ends
      // here instead of comparing further.
      RebuildPhoneItems();
      return;
    }
  }
}
