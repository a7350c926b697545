/*
 * Holds a contact's properties, phone numbers, photo and presence, and notifies listeners as they
 * change. Between beginEdit and commitEdit, changes gather in pending copies, which the getters
 * show; the commit then applies them through the same setters as direct changes. Address changes
 * are reported to the contact service so its index can follow. Photo answers go through the
 * framework's deliver and hold the contact weakly until they run.
 */
#include "ondra/sim/simcontact.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

#include "ondra/sim/presencestates.h"
#include "ondra/sim/simcontactservice.h"
#include "ondra/sim/simframework.h"
#include "simutil.h"

namespace ondrasim {

using namespace OndraUnified;
namespace P = ContactPropertyTypeEnum;

namespace {
// Guards the property arrays against types outside their range; callers treat such a type as
// empty, not editable or nothing to do.
bool validProperty(int t) { return t >= 0 && t < P::kPropertyCount; }
}  // namespace

// --- SimPhoneNumber ---------------------------------------------------------------------------

SimPhoneNumber::SimPhoneNumber(std::string number, int type, std::string displayNumber, bool editable)
    : m_number(std::move(number)),
      m_type(type),
      m_displayNumber(std::move(displayNumber)),
      m_editable(editable),
      m_notifiers(std::make_shared<PhoneNumberNotifiers>()) {}

// An explicit URI wins. Otherwise the number 5550100 gives "tel:5550100", and with neither the
// result is empty.
std::string SimPhoneNumber::getUri() const {
  if (!m_uri.empty()) return m_uri;
  return m_number.empty() ? std::string() : "tel:" + m_number;
}

// Stores both values before notifying, so a listener on either notifier does not see the new type
// with the old number.
void SimPhoneNumber::set(int type, const std::string& number) {
  const bool typeChanged = type != m_type;
  const bool numberChanged = number != m_number;
  m_type = type;
  m_number = number;
  if (typeChanged) m_notifiers->type.notify();
  if (numberChanged) m_notifiers->number.notify();
}

void SimPhoneNumber::setDisplayNumber(const std::string& displayNumber) {
  if (displayNumber == m_displayNumber) return;
  m_displayNumber = displayNumber;
  m_notifiers->displayNumber.notify();
}

// --- SimPresence ------------------------------------------------------------------------------

SimPresence::SimPresence() : m_notifiers(std::make_shared<PresenceNotifiers>()) {}

// Tries the custom text if asked for, then the status text, then the standard text of the state.
// With both texts empty, a busy contact answers "Busy".
std::string SimPresence::getStatusText(bool custom) const {
  if (custom && !m_customText.empty()) return m_customText;
  return m_statusText.empty() ? presenceStateText(m_state) : m_statusText;
}

// Notifies nobody; meant for filling in values, while changes that listeners must hear of go
// through the setters below.
void SimPresence::seed(int state, const std::string& statusText, const std::string& customText) {
  m_state = state;
  m_statusText = statusText;
  m_customText = customText;
}

void SimPresence::setState(int state) {
  if (state == m_state) return;
  m_state = state;
  m_notifiers->presence.notify();
  // The contact tells of its presence's state changes on its own notifier too.
  if (auto owner = m_ownerNotifiers.lock()) owner->presence.notify();
}

void SimPresence::setStatusText(const std::string& statusText) {
  if (statusText == m_statusText) return;
  m_statusText = statusText;
  m_notifiers->status.notify();
}

// The custom text can be what getStatusText returns, so the status notifier fires along with the
// second one.
void SimPresence::setCustomText(const std::string& customText) {
  if (customText == m_customText) return;
  m_customText = customText;
  m_notifiers->status.notify();
  m_notifiers->secondStatus.notify();
}

void SimPresence::setStateFlag(bool flag) {
  if (flag == m_stateFlag) return;
  m_stateFlag = flag;
  m_notifiers->stateFlag.notify();
}

// Notifies on every call, even if the value is the same, so callers should not expect silence on a
// repeat.
void SimPresence::setAllowsAlertOnAvailable(bool allows) {
  m_allowsAlert = allows;
  m_notifiers->alertOnAvailable.notify();
}

void SimPresence::setIndicators(bool meeting, bool secondMeeting, bool call, bool presenting) {
  // Sets and notifies one indicator at a time. A listener called for the meeting indicator still
  // reads the old values of the ones handled after it.
  auto change = [](bool& field, bool value, Notifier<>& notifier) {
    if (field == value) return;
    field = value;
    notifier.notify();
  };
  change(m_meeting, meeting, m_notifiers->meetingIndicator);
  change(m_secondMeeting, secondMeeting, m_notifiers->secondMeetingIndicator);
  change(m_call, call, m_notifiers->callIndicator);
  change(m_presenting, presenting, m_notifiers->presentingIndicator);
}

void SimPresence::setMobile(bool mobile) {
  if (mobile == m_mobile) return;
  m_mobile = mobile;
  m_notifiers->mobile.notify();
}

void SimPresence::setOutOfOfficeText(const std::string& text) {
  if (text == m_outOfOffice) return;
  m_outOfOffice = text;
  m_notifiers->outOfOffice.notify();
}

// Replaces the pointer without comparing contents, so each call notifies. A null pointer is stored
// like any other.
void SimPresence::setLocation(std::shared_ptr<const Location> location) {
  m_location = std::move(location);
  m_notifiers->location.notify();
}

// --- SimContact -------------------------------------------------------------------------------

SimContact::SimContact(std::weak_ptr<SimFramework> framework, std::string id)
    : m_framework(std::move(framework)),
      m_id(std::move(id)),
      m_presence(std::make_shared<SimPresence>()),
      m_notifiers(std::make_shared<ContactNotifiers>()) {
  // Written straight into the array, since there is no earlier value to report or listener to
  // tell.
  m_properties[P::ChatAddress] = m_id;
  // Lets the presence pass its state changes on to the contact's listeners; it must be given the
  // same notifiers object that the contact uses.
  m_presence->setOwnerNotifiers(m_notifiers);
}

// Null once the framework is gone, so each caller has to check the result.
std::shared_ptr<SimContactService> SimContact::service() const {
  auto framework = m_framework.lock();
  return framework ? framework->contactService() : nullptr;
}

// During an edit this answers the pending name, so the one editing sees the change before it is
// committed.
std::string SimContact::getDisplayName() const {
  const std::string& name = m_editing ? m_pending[P::DisplayName] : m_properties[P::DisplayName];
  return name;
}

std::string SimContact::getInitials() const {
  auto service = this->service();
  return service ? service->getInitials(getDisplayName().empty() ? m_id : getDisplayName()) : std::string();
}

std::string SimContact::getProperty(int propertyType) const {
  if (!validProperty(propertyType)) return {};
  return m_editing ? m_pending[propertyType] : m_properties[propertyType];
}

// During an edit, builds a new list from the pending phones on each call. The phone objects in it
// still report their old type and number, because changed values wait in the pending entries until
// the commit.
SharedList<PhoneNumber> SimContact::getPhoneNumbers() const {
  if (m_editing) {
    auto list = makeList<PhoneNumber>();
    for (const auto& p : m_pendingPhones) list->push_back(p.phone);
    return list;
  }
  return m_phoneList ? m_phoneList : makeList<PhoneNumber>();
}

bool SimContact::isInContactList() const {
  auto service = this->service();
  return service && service->isInRoster(this);
}

// A custom contact can be edited in full, addresses included; this test comes first, so it also
// wins for the user's own contact.
bool SimContact::isPropertyEditable(int propertyType) const {
  if (!validProperty(propertyType)) return false;
  if (m_custom) return true;
  // The user's own profile: everything but the addresses the server owns.
  if (m_self) return propertyType != P::ChatAddress && propertyType != P::EmailAddress;
  return false;
}

bool SimContact::findDuplicateContact(const std::string& value, int kind) const {
  if (value.empty()) return false;
  auto service = this->service();
  return service && service->hasDuplicate(this, value, kind);
}

// Callbacks are held weakly, so the caller must keep them alive. Null is ignored, and adding the
// same callback again has no effect, so it is not called twice.
void SimContact::addPhotoCallback(const std::shared_ptr<ContactPhotoCallback>& callback) {
  if (!callback) return;
  for (auto& w : m_photoCallbacks) {
    if (w.lock() == callback) return;
  }
  m_photoCallbacks.push_back(callback);
}

void SimContact::removePhotoCallback(const std::shared_ptr<ContactPhotoCallback>& callback) {
  // Also drops entries whose callback has expired.
  std::erase_if(m_photoCallbacks, [&](const std::weak_ptr<ContactPhotoCallback>& w) {
    auto p = w.lock();
    return !p || p == callback;
  });
}

std::size_t SimContact::photoCallbackCount() const {
  return static_cast<std::size_t>(
      std::count_if(m_photoCallbacks.begin(), m_photoCallbacks.end(), [](auto& w) { return !w.expired(); }));
}

// Counts every request but remembers each representation only once, so that a later photo event
// answers each of them a single time.
void SimContact::requestPhoto(const std::string& representationId) {
  ++m_photoRequests;
  if (std::find(m_requestedRepresentations.begin(), m_requestedRepresentations.end(), representationId) ==
      m_requestedRepresentations.end()) {
    m_requestedRepresentations.push_back(representationId);
  }
  answerPhoto(representationId);
}

void SimContact::requestPhotoAlternate(const std::string& representationId) { requestPhoto(representationId); }

// Queues the answer for one representation. If the framework is gone or an error was injected for
// "requestPhoto", no answer comes and the callbacks hear nothing.
void SimContact::answerPhoto(const std::string& representationId) {
  auto framework = m_framework.lock();
  if (!framework) return;
  if (framework->takeInjectedError("requestPhoto")) return;
  // A weak pointer, because the contact may be gone by the time the answer is delivered.
  std::weak_ptr<SimContact> weak = weak_from_this();
  framework->deliver([weak, representationId] {
    auto self = weak.lock();
    if (!self) return;
    // The photo is read at delivery, so one set after the request is the one sent. A contact
    // without a photo answers with the default picture.
    auto photo = self->m_photo.empty()
                     ? std::make_shared<ContactPhoto>(representationId, SimFramework::defaultPhotoBytes(), true,
                                                      PhotoFileTypeEnum::Png)
                     : std::make_shared<ContactPhoto>(representationId, self->m_photo, false, self->m_photoType);
    // Loops over a copy because a callback may add or remove callbacks, which would invalidate the
    // iteration.
    auto callbacks = self->m_photoCallbacks;
    for (auto& w : callbacks) {
      if (auto callback = w.lock()) callback->OnContactPhotoRetrieved(self, photo);
    }
  });
}

// Calls answerPhoto rather than requestPhoto, so the request count does not rise and the list is
// not added to by this loop itself.
void SimContact::handlePhotoEvent() {
  for (const auto& representation : m_requestedRepresentations) answerPhoto(representation);
}

// Stores the photo and fires the notifier directly; the photo callbacks are told through the
// framework's deliver. Empty bytes remove the photo and reset its type to Unknown.
void SimContact::setPhoto(std::vector<std::uint8_t> bytes, PhotoFileTypeEnum::PhotoFileType type) {
  m_photo = std::move(bytes);
  m_photoType = m_photo.empty() ? PhotoFileTypeEnum::Unknown : type;
  m_notifiers->photo.notify();
  auto framework = m_framework.lock();
  // With no live callback there is nobody to tell, so nothing is queued.
  if (!framework || photoCallbackCount() == 0) return;
  std::weak_ptr<SimContact> weak = weak_from_this();
  framework->deliver([weak] {
    auto self = weak.lock();
    if (!self) return;
    auto callbacks = self->m_photoCallbacks;
    for (auto& w : callbacks) {
      if (auto callback = w.lock()) callback->OnContactPhotoEvent(self);
    }
  });
}

void SimContact::setPhotoFromFile(const std::string& path) {
  // During an edit only the path is kept. The file is read at commit time, so it has to exist
  // until then.
  if (m_editing) {
    m_pendingPhotoPath = path;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return;  // an unreadable file leaves the photo as it was
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return;
  const auto type = SimFramework::photoFileTypeOf(bytes);
  setPhoto(std::move(bytes), type);
}

void SimContact::beginEdit() {
  // A second call during an edit must not overwrite the pending changes with the committed values.
  if (m_editing) return;
  m_editing = true;
  for (int i = 0; i < P::kPropertyCount; ++i) m_pending[i] = m_properties[i];
  m_pendingPhones.clear();
  // Type and number are copied beside the phone rather than changed in it, so cancelling only has
  // to drop these entries.
  for (const auto& phone : m_phones) m_pendingPhones.push_back({phone, phone->getType(), phone->getNumber()});
  m_pendingPhotoPath.clear();
}

void SimContact::setProperty(int propertyType, const std::string& value) {
  if (!validProperty(propertyType)) return;
  if (m_editing) {
    m_pending[propertyType] = value;
  } else {
    update(propertyType, value);
  }
}

// The new phone is returned even during an edit, so the caller can pass it to updatePhoneNumber or
// removePhoneNumber before the commit.
std::shared_ptr<PhoneNumber> SimContact::addPhoneNumber(const std::string& number, int type) {
  auto phone = std::make_shared<SimPhoneNumber>(number, type, std::string(), true);
  if (m_editing) {
    m_pendingPhones.push_back({phone, type, number});
  } else {
    // Works on a copy, since setPhoneNumbers replaces m_phones and rebuilds the list handed out to
    // readers.
    auto phones = m_phones;
    phones.push_back(phone);
    setPhoneNumbers(phones);
  }
  return phone;
}

// Phones are matched by object, not by number; one that does not belong to this contact is
// ignored.
void SimContact::updatePhoneNumber(const std::shared_ptr<PhoneNumber>& phone, int type, const std::string& number) {
  if (m_editing) {
    for (auto& p : m_pendingPhones) {
      if (p.phone == phone) {
        p.type = type;
        p.number = number;
      }
    }
    return;
  }
  for (auto& p : m_phones) {
    if (p == phone) {
      p->set(type, number);
      m_notifiers->phoneNumbers.notify(getPhoneNumbers());
    }
  }
}

void SimContact::removePhoneNumber(const std::shared_ptr<PhoneNumber>& phone) {
  if (m_editing) {
    std::erase_if(m_pendingPhones, [&](const PendingPhone& p) { return p.phone == phone; });
    return;
  }
  // The size comparison keeps listeners from being notified when the phone was not found.
  auto phones = m_phones;
  const auto before = phones.size();
  std::erase_if(phones, [&](const std::shared_ptr<SimPhoneNumber>& p) { return p == phone; });
  if (phones.size() != before) setPhoneNumbers(phones);
}

// Applies the pending properties first, then the phones and last the photo. An error injected for
// "commitEdit" discards the edit instead.
void SimContact::commitEdit() {
  if (!m_editing) return;
  auto framework = m_framework.lock();
  if (framework && framework->takeInjectedError("commitEdit")) {
    cancelEdit();
    return;
  }
  // Must be cleared before anything is applied: the getters would otherwise still answer from the
  // pending copies when listeners ask, and setPhotoFromFile would only store the path again.
  m_editing = false;
  // Runs over all properties, but update returns early for equal values, so only real changes
  // notify.
  for (int i = 0; i < P::kPropertyCount; ++i) update(i, m_pending[i]);

  bool phonesChanged = m_pendingPhones.size() != m_phones.size();
  std::vector<std::shared_ptr<SimPhoneNumber>> phones;
  for (std::size_t i = 0; i < m_pendingPhones.size(); ++i) {
    auto& p = m_pendingPhones[i];
    // The size test before it also guards the index: m_phones[i] is read only when both lists have
    // the same length. A different order counts as a change.
    if (!phonesChanged && p.phone != m_phones[i]) phonesChanged = true;
    // Must be compared before the set below overwrites the old values. Changing one number from
    // 100 to 200 in an otherwise equal list is noticed only here.
    if (p.phone->getType() != p.type || p.phone->getNumber() != p.number) phonesChanged = true;
    p.phone->set(p.type, p.number);
    phones.push_back(p.phone);
  }
  m_pendingPhones.clear();
  if (phonesChanged) setPhoneNumbers(phones);
  if (!m_pendingPhotoPath.empty()) {
    const std::string path = std::move(m_pendingPhotoPath);
    m_pendingPhotoPath.clear();
    setPhotoFromFile(path);
  }
}

// The pending properties need no reset, as they are not read outside an edit and beginEdit fills
// them anew.
void SimContact::cancelEdit() {
  m_editing = false;
  m_pendingPhones.clear();
  m_pendingPhotoPath.clear();
}

void SimContact::CommitChanges(const std::shared_ptr<ContactGroup>& group) {
  auto framework = m_framework.lock();
  auto service = this->service();
  if (!framework || !service) return;
  // Returns before commitEdit, so after this injected error the edit is still open with its
  // pending values.
  if (framework->takeInjectedError("CommitChanges")) return;
  // The edit is applied before the contact is handed to the service, so the service works with the
  // committed values.
  commitEdit();
  service->commitCustomContact(shared_from_this(), service->toSim(group));
}

// The single way by which property changes are stored after construction. An unknown type or an
// equal value does nothing.
void SimContact::update(int propertyType, const std::string& value) {
  if (!validProperty(propertyType) || m_properties[propertyType] == value) return;
  // Keeps the old value, which the service is given so that its index can move from the old
  // address to the new one.
  std::string before = std::exchange(m_properties[propertyType], value);
  if (propertyType == P::EmailAddress || propertyType == P::ChatAddress) {
    if (auto s = service())
      s->addressChanged(*this, propertyType == P::EmailAddress ? AddressIndex::Email : AddressIndex::Chat, before,
                        value);
  }
  // The notifier for this property fires first, followed by the separate one that some properties
  // have.
  m_notifiers->property(propertyType).notify();
  switch (propertyType) {
    case P::DisplayName:
      m_notifiers->displayName.notify();
      break;
    case P::EmailAddress:
      m_notifiers->email.notify();
      break;
    case P::JobTitle:
      m_notifiers->firstDetail.notify();
      break;
    case P::Company:
      m_notifiers->secondDetail.notify();
      break;
    case P::Picture:
      m_notifiers->photo.notify();
      break;
    default:
      break;
  }
}

// Reports the change to the contact service but fires no notifier, so listeners do not learn of a
// new URI from here.
void SimContact::setUri(const std::string& uri) {
  if (uri == m_uri) return;
  std::string before = std::exchange(m_uri, uri);
  if (auto s = service()) s->addressChanged(*this, AddressIndex::Uri, before, uri);
}

void SimContact::setType(int type) {
  if (type == m_type) return;
  m_type = type;
  m_notifiers->type.notify();
}

void SimContact::setMarvistoAddress(const std::string& address) {
  if (address == m_marvistoAddress) return;
  m_marvistoAddress = address;
  m_notifiers->marvistoAddress.notify();
}

// Replaces all phones and notifies without comparing, so callers that want silence on no change
// must check first.
void SimContact::setPhoneNumbers(const std::vector<std::shared_ptr<SimPhoneNumber>>& phones) {
  m_phones = phones;
  // A new list each time, so one that a reader got earlier does not change under it.
  m_phoneList = makeList<PhoneNumber>();
  for (const auto& p : m_phones) m_phoneList->push_back(p);
  m_notifiers->phoneNumbers.notify(m_phoneList);
}

}  // namespace ondrasim
