/*
 * Answers yes/no questions about the user's options and the host by turning short texts into
 * flags. The configuration readers fetch their text through readConfigText, the two host readers
 * through runtimeText; both give the empty text when the context or the object behind it is
 * missing, so each reader's comparison also fixes its default. The setters go back through
 * writeConfigText. The two add-contact decisions combine a contact's own state with the presence
 * server answer.
 */
#include "core/configreaders.h"

#include <cwctype>

#include "core/bstrtext.h"
#include "core/constants.h"
#include "core/serviceaccessors.h"
#include "quilloutils/configutils.h"
#include "quilloutils/stringutils.h"

namespace {

std::wstring readConfigText(const std::shared_ptr<ZTContext>& context, const wchar_t* key) {
  if (!context) return {};
  auto service = ApiWrappers::getConfigService(context);
  if (!service) return {};
  auto value = service->getConfigValue(key);
  return value ? value->getValue() : std::wstring();
}

// Without a context or a service the change is dropped, and the caller gets no sign of it.
void writeConfigText(const std::shared_ptr<ZTContext>& context, const wchar_t* key, const std::wstring& text) {
  if (!context) return;
  if (auto service = ApiWrappers::getConfigService(context)) service->setConfigValue(key, text);
}

// Taking the getter as a member pointer lets both host readers share the null checks.
std::wstring runtimeText(const std::shared_ptr<ZTContext>& context, HRESULT (IPluginRuntime::*get)(BSTR*)) {
  IPluginRuntime* runtime = context ? context->getPluginRuntime() : nullptr;
  if (!runtime) return {};
  return receiveBstrText([runtime, get](BSTR* text) { return (runtime->*get)(text); });
}

}  // namespace

bool isShowContactPictures(const std::shared_ptr<ZTContext>& context) {
  std::wstring text = readConfigText(context, kShowContactPicturesKey);
  if (!quilloutils::toBool(text, false)) return false;
  // Compact view is stored under the same key as the on/off value and counts as no pictures.
  return !quilloutils::caseInsensitiveStringEquals(text, std::wstring(kCompactViewValue));
}

bool isShowOfflineContacts(const std::shared_ptr<ZTContext>& context) {
  // Only the exact lower-case "false" hides them; a missing value or "FALSE" shows them.
  return readConfigText(context, kShowOfflineContactsKey) != kFalseText;
}

bool isSortByPresence(const std::shared_ptr<ZTContext>& context) {
  return readConfigText(context, kSortPreferenceKey) == kSortByPresenceValue;
}

bool isPresenceEnabled(const std::shared_ptr<ZTContext>& context) {
  return quilloutils::toBool(quilloutils::toLowercase(readConfigText(context, L"Presence_Enabled")), false);
}

bool isContactCardOnHover(const std::shared_ptr<ZTContext>& context) {
  return quilloutils::caseInsensitiveStringEquals(readConfigText(context, kContactCardOnHoverKey),
                                                  std::wstring(L"TRUE"));
}

bool isJawsSoundsEnabled(const std::shared_ptr<ZTContext>& context) {
  return quilloutils::caseInsensitiveStringEquals(readConfigText(context, L"JawsSounds"), std::wstring(L"TRUE"));
}

bool isUserEditableProfile(const std::shared_ptr<ZTContext>& context) {
  std::wstring text = readConfigText(context, L"User_Editable_Profile");
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  // Anything but "FALSE" in any letter case, a missing value included, leaves the profile
  // editable.
  return text != L"FALSE";
}

bool isProductModeTwo(const std::shared_ptr<ZTContext>& context) {
  return quilloutils::ConfigUtils::ProductMode::Converter(readConfigText(context, L"ProductMode")) ==
         quilloutils::QuilloProductModePhone;
}

int isPresenceServerTypeZero(const std::shared_ptr<ZTContext>& context) {
  auto type = quilloutils::ConfigUtils::PresenceServer::Converter(readConfigText(context, L"PresenceServerType"));
  if (type == quilloutils::QuilloPresenceServerCloud) return 0;
  auto system = context ? ApiWrappers::getSystemService(context) : nullptr;
  // A missing system service counts as a clear flag, so an on-premises server then still answers
  // 1.
  bool modeFlag = system && system->getModeFlag();
  return type == quilloutils::QuilloPresenceServerOnPremises && !modeFlag ? 1 : 0;
}

bool isPhoneMode(const std::shared_ptr<ZTContext>& context) {
  return quilloutils::caseInsensitiveStringEquals(runtimeText(context, &IPluginRuntime::getProductMode),
                                                  std::wstring(kPhoneModeValue));
}

bool productNameContainsMicrosoft(const std::shared_ptr<ZTContext>& context) {
  return quilloutils::toLowercase(runtimeText(context, &IPluginRuntime::getProductName)).find(L"microsoft") !=
         std::wstring::npos;
}

void setShowContactPictures(const std::shared_ptr<ZTContext>& context, bool shown) {
  // Overwrites a stored compact view value too, as both share the key.
  writeConfigText(context, kShowContactPicturesKey, quilloutils::toWideString(shown));
}

void toggleShowOfflineContacts(const std::shared_ptr<ZTContext>& context) {
  // With nothing stored the contacts count as shown, so the first toggle writes "false".
  writeConfigText(context, kShowOfflineContactsKey, isShowOfflineContacts(context) ? kFalseText : kTrueText);
}

void setSortPreference(const std::shared_ptr<ZTContext>& context, bool byPresence) {
  writeConfigText(context, kSortPreferenceKey, byPresence ? kSortByPresenceValue : kSortByDisplayNameValue);
}

// The refusals come first, so neither addable flag can let in a listed contact, one without an id
// or one of type 1. After them either flag is enough, and the presence server is asked only when
// both are clear.
bool canAddContact(const std::shared_ptr<ZTContext>& context, const std::shared_ptr<OndraUnified::Contact>& contact) {
  if (!contact) return false;
  if (contact->isInContactList()) return false;
  if (contact->getId().empty()) return false;
  if (contact->getType() == 1) return false;
  if (contact->isAddableA()) return true;
  if (contact->isAddableB()) return true;
  return isPresenceServerTypeZero(context) == 1;
}

// Not the opposite of canAddContact, since isAddableB and the id are not looked at. With
// isAddableA clear, isAddableB set and a server answer of 0, an unlisted contact that has an id
// and is not of type 1 passes both.
bool canAddAsCustomContact(const std::shared_ptr<ZTContext>& context,
                           const std::shared_ptr<OndraUnified::Contact>& contact) {
  if (!contact) return false;
  if (contact->isInContactList()) return false;
  if (contact->isAddableA()) return false;
  if (contact->getType() == 1) return false;
  if (isPresenceServerTypeZero(context) == 1) return false;
  return true;
}
