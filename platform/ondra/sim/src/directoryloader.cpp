// Seeding the sim from a directory file. The file is read completely into seeds first, so bad
// input leaves the framework as it was.
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "ondra/sim/simframework.h"
#include "ondra/sim/simservices.h"
#include "simutil.h"

namespace ondrasim {

using namespace OndraUnified;
namespace P = ContactPropertyTypeEnum;
using json = nlohmann::json;

namespace {

// Derives from std::runtime_error so that the catch of std::exception in loadDirectoryJson handles
// it together with the errors the JSON library throws.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The member order matters: parsePerson fills the first four with a braced list and sets the URI
// afterwards.
struct PhoneSeed {
  std::string number;
  int type = 0;
  std::string display;
  bool editable = false;
  std::string uri;  // a dialling URI of its own (an entry may have only this)
};

// Plain values for one person, checked by parsePerson and later written to a contact by
// applyPerson. The initial values describe a person whose file entry has no "presence" key.
struct PersonSeed {
  std::string id;
  std::string unifiedId;
  std::string uri;
  int type = 0;
  // Keyed by property type. Only non-empty values are entered, so an absent key means that the
  // file gave nothing for it.
  std::map<int, std::string> properties;
  std::vector<PhoneSeed> phones;
  int state = PresenceStateEnum::Available;
  bool presenceKnown = true;  // "presence": null
  std::string statusText;
  std::string customText;
  std::string outOfOffice;
  bool mobile = false;
  bool stateFlag = false;
  bool meeting = false;
  bool call = false;
  bool presenting = false;
  bool allowsAlert = true;
  std::shared_ptr<Location> location;
  std::vector<std::uint8_t> photo;
  bool bot = false;
  bool recent = false;
  bool addressBook = false;
  bool custom = false;
  // Read from "addable", and the next one from "addableAlternate"; both go to setAddable in this
  // order.
  bool addableA = true;
  bool addableB = false;
  bool allowsProfileEdit = false;
  std::string marvisto;
};

// Filled by a braced list in parse, so new members belong at the end or that list must change too.
struct GroupSeed {
  std::string id;
  std::string name;
  bool directory = false;
  std::vector<std::string> members;
  std::string listText;  // the text lists show for it, when it differs from its name
};

struct ConfigSeed {
  std::wstring key;
  std::wstring value;
  std::string store;
};

// Everything one directory file can say. The initial values of the system settings apply when the
// file has no "system" object; parse repeats the same values as fallbacks for single missing keys,
// so change both places together.
struct Seeds {
  std::optional<PersonSeed> self;
  std::vector<PersonSeed> people;
  std::vector<GroupSeed> groups;
  std::vector<std::string> ungrouped;
  std::vector<DirectoryGroupSeed> directoryGroups;
  std::vector<std::shared_ptr<VoicemailContact>> voicemail;
  std::vector<SpaceSeed> spaces;
  std::vector<ConfigSeed> config;
  std::vector<std::string> meetingAddresses;
  bool modeFlag = false;
  bool uriDialling = false;
  std::string modeText;
  int maxContacts = 200;
  int contactLimit = 200;
  bool directoryGroupsSupported = true;
  bool directoryGroupSearch = true;
  bool migrationAvailable = false;
  bool locationEnabled = false;
  std::string currentRoom;
};

// Decodes UTF-8 one character at a time and throws on malformed sequences. For example, the bytes
// C3 A9 give length 2 and a start value of 0x03; adding the low six bits of A9, which are 0x29,
// makes (0x03 << 6) | 0x29 = 0xE9.
std::wstring widen(const std::string& s) {
  std::wstring out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The leading bits of the first byte tell the length of the sequence. A continuation byte in
    // first place, such as 0x80, matches no pattern and gives 0.
    const int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Checking the length here is what keeps s[i + k] inside the text when a sequence is cut off
    // at the end.
    if (len == 0 || i + len > s.size()) throw LoadError("invalid UTF-8 text");
    std::uint32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      // Each following byte must start with the bits 10; otherwise the text is rejected rather
      // than decoded to a wrong character.
      if ((cc >> 6) != 0x2) throw LoadError("invalid UTF-8 text");
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(static_cast<wchar_t>(cp));
    i += len;
  }
  return out;
}

// A null value counts as missing here, unlike in flag, number and array, which reject it. An empty
// text that is present is returned as it is, not replaced by the fallback.
std::string str(const json& j, const char* key, const std::string& fallback = {}) {
  if (!j.contains(key) || j.at(key).is_null()) return fallback;
  if (!j.at(key).is_string()) throw LoadError(std::string("\"") + key + "\" must be text");
  return j.at(key).get<std::string>();
}

bool flag(const json& j, const char* key, bool fallback) {
  if (!j.contains(key)) return fallback;
  if (!j.at(key).is_boolean()) throw LoadError(std::string("\"") + key + "\" must be true or false");
  return j.at(key).get<bool>();
}

// Only JSON integers pass: 3 is accepted, while 3.0 is stored as a floating-point value and
// throws.
long long number(const json& j, const char* key, long long fallback) {
  if (!j.contains(key)) return fallback;
  if (!j.at(key).is_number_integer()) throw LoadError(std::string("\"") + key + "\" must be a whole number");
  return j.at(key).get<long long>();
}

// Returns a reference into j, or to a shared empty list when the key is missing, so callers can
// loop without a check. The reference is good only as long as j lives.
const json& array(const json& j, const char* key) {
  static const json empty = json::array();
  if (!j.contains(key)) return empty;
  if (!j.at(key).is_array()) throw LoadError(std::string("\"") + key + "\" must be a list");
  return j.at(key);
}

// One item that is not a text rejects the whole list; nothing is skipped or converted.
std::vector<std::string> strings(const json& j, const char* key) {
  std::vector<std::string> out;
  for (const auto& item : array(j, key)) {
    if (!item.is_string()) throw LoadError(std::string("\"") + key + "\" must list texts");
    out.push_back(item.get<std::string>());
  }
  return out;
}

// Turns "#FF8000" into 0xFF8000; the leading # may be left out.
std::uint32_t parseColor(const std::string& text) {
  std::string hex = text;
  if (!hex.empty() && hex[0] == '#') hex.erase(0, 1);
  // With exactly six hex digits guaranteed here, the std::stoul below can neither fail nor
  // overflow.
  if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    throw LoadError("a colour must be written #RRGGBB");
  }
  return static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
}

// Collects six bits per character and emits a byte as soon as eight are waiting. For "TWE=" the
// values are 19, 22 and 4: after the second, 12 bits are waiting and the byte 77 comes out,
// leaving 4; after the third, 10 are waiting and 97 comes out. The last 2 bits are dropped.
// Padding and line ends are skipped wherever they stand.
std::vector<std::uint8_t> decodeBase64(const std::string& text) {
  std::vector<std::uint8_t> out;
  int bits = 0;
  std::uint32_t acc = 0;
  for (char ch : text) {
    int v;
    if (ch >= 'A' && ch <= 'Z')
      v = ch - 'A';
    else if (ch >= 'a' && ch <= 'z')
      v = ch - 'a' + 26;
    else if (ch >= '0' && ch <= '9')
      v = ch - '0' + 52;
    else if (ch == '+')
      v = 62;
    else if (ch == '/')
      v = 63;
    else if (ch == '=' || ch == '\n' || ch == '\r')
      continue;
    else
      throw LoadError("photo data is not Base64");
    // Older bits are shifted out at the top without harm: at most 12 bits are waiting at any time,
    // and the mask below keeps just the byte wanted.
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
    }
  }
  return out;
}

// Accepts a colour text, an object with "base64", or an object describing a solid picture. If
// "base64" is present, the other keys are not looked at. Without it the defaults are a grey PNG of
// size 32.
std::vector<std::uint8_t> parsePhoto(const json& j) {
  if (j.is_string()) return SimFramework::solidPhotoBytes(parseColor(j.get<std::string>()));
  if (!j.is_object()) throw LoadError("\"photo\" must be a colour or an object");
  if (j.contains("base64")) return decodeBase64(str(j, "base64"));
  const std::string format = str(j, "format", "png");
  if (format != "png" && format != "jpeg") throw LoadError("\"format\" of a photo must be png or jpeg");
  return SimFramework::solidPhotoBytes(parseColor(str(j, "color", "#808080")), static_cast<int>(number(j, "size", 32)),
                                       format == "jpeg" ? PhotoFileTypeEnum::Jpeg : PhotoFileTypeEnum::Png);
}

// Reads one person and throws at the first bad field. Only the id is required; the rest falls back
// to defaults.
PersonSeed parsePerson(const json& j) {
  if (!j.is_object()) throw LoadError("a person must be an object");
  PersonSeed p;
  p.id = str(j, "id");
  if (p.id.empty()) throw LoadError("a person needs an \"id\"");
  p.unifiedId = str(j, "unifiedId");
  // An id of "kim" without a "uri" gives "sip:kim".
  p.uri = str(j, "uri", "sip:" + p.id);
  p.type = static_cast<int>(number(j, "type", 0));
  // The chat address is not in this table because the SimContact constructor sets it from the id.
  static const std::pair<const char*, int> props[] = {
      {"displayName", P::DisplayName}, {"firstName", P::FirstName}, {"middleName", P::MiddleName},
      {"lastName", P::LastName},       {"jobTitle", P::JobTitle},   {"company", P::Company},
      {"street", P::Street},           {"email", P::EmailAddress},  {"state", P::State},
      {"country", P::Country},         {"zip", P::ZipCode},         {"city", P::City},
      {"employeeId", P::EmployeeId}};
  for (const auto& [key, type] : props) {
    const std::string value = str(j, key);
    if (!value.empty()) p.properties[type] = value;
  }
  // Makes sure that there is a display name. First name "Kim" and last name "Lee" give "Kim Lee",
  // a last name alone gives "Lee" without a leading space, and with neither the id is used.
  if (!p.properties.count(P::DisplayName)) {
    std::string name = p.properties.count(P::FirstName) ? p.properties[P::FirstName] : std::string();
    if (p.properties.count(P::LastName)) name += (name.empty() ? "" : " ") + p.properties[P::LastName];
    p.properties[P::DisplayName] = name.empty() ? p.id : name;
  }
  for (const auto& ph : array(j, "phones")) {
    if (!ph.is_object()) throw LoadError("a phone must be an object");
    // The values follow the member order of PhoneSeed.
    PhoneSeed seed{str(ph, "number"), static_cast<int>(number(ph, "type", 0)), str(ph, "display"),
                   flag(ph, "editable", false)};
    seed.uri = str(ph, "uri");
    if (seed.number.empty() && seed.uri.empty()) throw LoadError("a phone needs a \"number\" or a \"uri\"");
    if (seed.type < 0 || seed.type > 2) throw LoadError("a phone type is 0 (work), 1 (home) or 2 (mobile)");
    p.phones.push_back(seed);
  }
  // Three forms are accepted: a bare state number, an object with details, or null for a presence
  // that is not known. A missing key keeps the defaults of PersonSeed.
  if (j.contains("presence")) {
    const json& pr = j.at("presence");
    if (pr.is_null()) {
      p.presenceKnown = false;
    } else if (pr.is_number_integer()) {
      p.state = pr.get<int>();
    } else if (pr.is_object()) {
      p.state = static_cast<int>(number(pr, "state", PresenceStateEnum::Available));
      p.statusText = str(pr, "status");
      p.customText = str(pr, "note");
      p.outOfOffice = str(pr, "outOfOffice");
      p.mobile = flag(pr, "mobile", false);
      p.stateFlag = flag(pr, "stateFlag", false);
      p.meeting = flag(pr, "meeting", false);
      p.call = flag(pr, "call", false);
      p.presenting = flag(pr, "presenting", false);
      p.allowsAlert = flag(pr, "allowsAlert", true);
      if (pr.contains("location")) {
        const json& l = pr.at("location");
        if (!l.is_object()) throw LoadError("\"location\" must be an object");
        auto loc = std::make_shared<Location>();
        loc->hasLocation = true;
        loc->isShared = flag(l, "shared", true);
        loc->name = str(l, "name");
        auto lines = strings(l, "lines");
        // At most four lines are copied; further ones are dropped without an error.
        for (std::size_t i = 0; i < lines.size() && i < 4; ++i) loc->lines[i] = lines[i];
        loc->country = str(l, "country");
        loc->timeZone = str(l, "timeZone");
        p.location = loc;
      }
    } else {
      throw LoadError("\"presence\" must be a state number, an object or null");
    }
    // Stands after the branches so that the range is checked for both the number form and the
    // object form.
    if (p.state < 0 || p.state > 6) throw LoadError("a presence state is 0 to 6");
  }
  if (j.contains("photo")) p.photo = parsePhoto(j.at("photo"));
  p.bot = flag(j, "bot", false);
  p.recent = flag(j, "recent", false);
  p.addressBook = flag(j, "addressBook", false);
  p.custom = flag(j, "custom", false);
  p.addableA = flag(j, "addable", true);
  p.addableB = flag(j, "addableAlternate", false);
  p.allowsProfileEdit = flag(j, "profileEditable", false);
  p.marvisto = str(j, "marvisto");
  return p;
}

// Checks the whole document and builds the seeds without touching any service. People come before
// groups because the member lists are checked against the ids collected from them.
Seeds parse(const json& root) {
  if (!root.is_object()) throw LoadError("the directory must be an object");
  Seeds s;
  if (root.contains("self")) s.self = parsePerson(root.at("self"));
  std::set<std::string> ids;
  // The ids are lower-cased, so two that differ only in ASCII case count as the same person. The
  // user's own id is included, so repeating it under "people" is an error.
  if (s.self) ids.insert(lowerAscii(s.self->id));
  for (const auto& person : array(root, "people")) {
    s.people.push_back(parsePerson(person));
    if (!ids.insert(lowerAscii(s.people.back().id)).second)
      throw LoadError("person listed twice: " + s.people.back().id);
  }
  // Rejects a member id that no person has. It has to happen now: loadDirectoryJson looks the
  // members up only after it has cleared the old data, when it can no longer refuse the file.
  auto known = [&](const std::string& id) {
    if (!ids.count(lowerAscii(id))) throw LoadError("unknown person: " + id);
  };
  std::set<std::string> groupIds;
  for (const auto& g : array(root, "groups")) {
    if (!g.is_object()) throw LoadError("a group must be an object");
    GroupSeed seed{str(g, "id"), str(g, "name"), flag(g, "directory", false), strings(g, "members"),
                   str(g, "listText")};
    // Name and id stand in for each other. With only the id "team", the name becomes "team"; with
    // only a name, the id is taken from it. If both are missing, the id is still empty after these
    // two lines and the group is refused.
    if (seed.name.empty()) seed.name = seed.id;
    if (seed.id.empty()) seed.id = seed.name;
    if (seed.id.empty()) throw LoadError("a group needs a \"name\"");
    // Group ids are compared exactly, so unlike person ids, two that differ in case are distinct.
    if (!groupIds.insert(seed.id).second) throw LoadError("group listed twice: " + seed.id);
    for (const auto& m : seed.members) known(m);
    s.groups.push_back(std::move(seed));
  }
  s.ungrouped = strings(root, "ungrouped");
  for (const auto& m : s.ungrouped) known(m);
  for (const auto& g : array(root, "directoryGroups")) {
    if (!g.is_object()) throw LoadError("a directory group must be an object");
    DirectoryGroupSeed seed{str(g, "name"), str(g, "id"), str(g, "unifiedId"), strings(g, "members")};
    if (seed.name.empty() || seed.id.empty()) throw LoadError("a directory group needs a \"name\" and an \"id\"");
    if (seed.unifiedId.empty()) seed.unifiedId = seed.id;
    for (const auto& m : seed.memberIds) known(m);
    s.directoryGroups.push_back(std::move(seed));
  }
  for (const auto& v : array(root, "voicemail")) {
    if (!v.is_object()) throw LoadError("a voicemail contact must be an object");
    s.voicemail.push_back(
        std::make_shared<VoicemailContact>(str(v, "name"), str(v, "detail1"), str(v, "detail2"), str(v, "detail3")));
  }
  for (const auto& sp : array(root, "spaces")) {
    if (!sp.is_object()) throw LoadError("a space must be an object");
    SpaceSeed space;
    space.roomId = str(sp, "roomId");
    if (space.roomId.empty()) throw LoadError("a space needs a \"roomId\"");
    space.title = str(sp, "title");
    space.subtitle = str(sp, "subtitle");
    if (sp.contains("photo")) space.picture = parsePhoto(sp.at("photo"));
    for (const auto& m : array(sp, "messages")) {
      if (!m.is_object()) throw LoadError("a message must be an object");
      space.messages.push_back({str(m, "text"), str(m, "senderId"), str(m, "senderName"), number(m, "time", 0)});
    }
    for (const auto& f : array(sp, "files")) {
      if (!f.is_object()) throw LoadError("a file must be an object");
      space.files.push_back({str(f, "fileName"), str(f, "senderName"), number(f, "time", 0)});
    }
    s.spaces.push_back(std::move(space));
  }
  if (root.contains("config")) {
    const json& config = root.at("config");
    if (!config.is_object()) throw LoadError("\"config\" must be an object");
    // A plain text value goes to the user store. The object form can name another store, and its
    // "value" may be missing, which seeds an empty text.
    for (const auto& [key, value] : config.items()) {
      if (value.is_string()) {
        s.config.push_back({widen(key), widen(value.get<std::string>()), SimConfigService::kUserStore});
      } else if (value.is_object()) {
        s.config.push_back({widen(key), widen(str(value, "value")), str(value, "store", SimConfigService::kUserStore)});
      } else {
        throw LoadError("configuration value of \"" + key + "\" must be text");
      }
    }
  }
  s.meetingAddresses = strings(root, "meetingAddresses");
  if (root.contains("system")) {
    const json& sys = root.at("system");
    if (!sys.is_object()) throw LoadError("\"system\" must be an object");
    s.modeFlag = flag(sys, "modeFlag", false);
    s.uriDialling = flag(sys, "uriDialling", false);
    s.modeText = str(sys, "modeText");
    s.maxContacts = static_cast<int>(number(sys, "maxContacts", 200));
    s.contactLimit = static_cast<int>(number(sys, "contactLimit", 200));
    s.directoryGroupsSupported = flag(sys, "directoryGroups", true);
    s.directoryGroupSearch = flag(sys, "directoryGroupSearch", true);
    s.migrationAvailable = flag(sys, "migrationAvailable", false);
    s.locationEnabled = flag(sys, "locationEnabled", false);
    s.currentRoom = str(sys, "currentRoom");
  }
  return s;
}

// Creates the contact and copies the seed into it through the contact's own setters, so the
// address index and derived lists are kept up in the same way as for later changes.
std::shared_ptr<SimContact> applyPerson(SimContactService& contacts, const PersonSeed& p) {
  auto c = contacts.addPerson(p.id);
  c->setUnifiedId(p.unifiedId);
  c->setUri(p.uri);
  c->setType(p.type);
  // Goes through update, which also reports an email address to the contact service for its index.
  for (const auto& [type, value] : p.properties) c->update(type, value);
  std::vector<std::shared_ptr<SimPhoneNumber>> phones;
  for (const auto& ph : p.phones) {
    auto phone = std::make_shared<SimPhoneNumber>(ph.number, ph.type, ph.display, ph.editable);
    phone->setUri(ph.uri);
    phones.push_back(std::move(phone));
  }
  c->setPhoneNumbers(phones);
  auto presence = c->simPresence();
  // Stores state and texts without notifying, unlike setState and the text setters.
  presence->seed(p.state, p.statusText, p.customText);
  presence->setOutOfOfficeText(p.outOfOffice);
  presence->setMobile(p.mobile);
  presence->setStateFlag(p.stateFlag);
  presence->setIndicators(p.meeting, false, p.call, p.presenting);
  presence->setAllowsAlertOnAvailable(p.allowsAlert);
  if (p.location) presence->setLocation(p.location);
  c->setPresenceKnown(p.presenceKnown);
  // The file type is worked out from the bytes themselves, so Base64 data needs no declared
  // format. Without photo bytes, setPhoto is not called and nobody is notified of a photo.
  if (!p.photo.empty()) c->setPhoto(p.photo, SimFramework::photoFileTypeOf(p.photo));
  c->setBot(p.bot);
  c->setRecent(p.recent);
  c->setAddressBook(p.addressBook);
  c->setCustom(p.custom);
  c->setAddable(p.addableA, p.addableB);
  c->setAllowsProfileEdit(p.allowsProfileEdit);
  c->setMarvistoAddress(p.marvisto);
  return c;
}

}  // namespace

// Replaces the sim's directory with the one in the text. Returns false and fills error, if given,
// when the text cannot be used; error is not touched on success.
bool SimFramework::loadDirectoryJson(const std::string& jsonText, std::string* error) {
  Seeds seeds;
  // Only parsing is inside the try block. The steps after it change live services and have no way
  // back, so new checks on the input belong in parse.
  try {
    seeds = parse(json::parse(jsonText));
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  // Everything old goes before anything new is added, or people and settings of two files would
  // mix. The system service is not cleared; its mode flag and text are overwritten further down.
  m_contactService->clear();
  m_presenceService->clear();
  m_configService->clear();
  m_imService->clear();
  m_voicemailService->clear();
  m_telephonyService->clear();
  SimContactService& contacts = *m_contactService;
  if (seeds.self) {
    auto self = applyPerson(contacts, *seeds.self);
    // Comes after applyPerson so that it overrides "profileEditable" from the file: the user's own
    // profile can be edited whatever the file says.
    self->setAllowsProfileEdit(true);
    contacts.setSelf(self);
  }
  // All people must exist before the groups are filled, because members are looked up by id in the
  // contact service.
  for (const auto& p : seeds.people) applyPerson(contacts, p);
  for (const auto& g : seeds.groups) {
    auto group = contacts.seedGroup(g.id, g.name, g.directory ? GroupKind::Directory : GroupKind::User);
    if (!g.listText.empty()) group->setListText(g.listText);
    for (const auto& m : g.members) group->seedMember(contacts.person(m));
  }
  for (const auto& m : seeds.ungrouped) contacts.groupless()->seedMember(contacts.person(m));
  for (auto& d : seeds.directoryGroups) contacts.addDirectoryGroupSeed(d);
  contacts.setLimits(seeds.maxContacts, seeds.contactLimit);
  contacts.setDirectoryGroupSupport(seeds.directoryGroupsSupported, seeds.directoryGroupSearch);
  contacts.setMigrationAvailable(seeds.migrationAvailable);
  for (auto& v : seeds.voicemail) m_voicemailService->addVoicemailContact(v);
  for (auto& sp : seeds.spaces) m_imService->addSpace(std::move(sp));
  m_imService->setCurrentRoom(seeds.currentRoom);
  // Seeding does not count as a write and does not notify, so the write count shows only what
  // happened after the load.
  for (const auto& c : seeds.config) m_configService->seed(c.key, c.value, c.store);
  for (const auto& a : seeds.meetingAddresses) m_telephonyService->addMeetingAddress(a);
  m_systemService->setModeFlag(seeds.modeFlag);
  m_telephonyService->setUriDiallingEnabled(seeds.uriDialling);
  m_systemService->setModeText(seeds.modeText);
  // Calls the setter only on a real difference. A file that does not mention the setting means
  // false, so loading it turns an enabled location off.
  if (seeds.locationEnabled != m_presenceService->location()->isEnabled()) {
    m_presenceService->location()->setEnabled(seeds.locationEnabled);
  }
  return true;
}

// Reads the whole file and passes it on. A file that cannot be opened leaves the services
// unchanged, and an empty one fails in the JSON parser and is reported the same way.
bool SimFramework::loadDirectoryFile(const std::string& path, std::string* error) {
  // Binary mode keeps the bytes as they are, without line-end translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return loadDirectoryJson(text.str(), error);
}

}  // namespace ondrasim
