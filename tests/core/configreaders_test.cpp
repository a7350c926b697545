/*
 * Checks how configuration texts become decisions: readers turn a key's text into an answer,
 * writers put texts back, and the add decisions combine the server type with a contact's state.
 * The reader tables go through expectTable, which stores a text and reads it at once through the
 * shared context. The readers do not share one rule; letter case, "1" and a missing value count
 * differently from key to key, and the tables pin this down. The last test fixes constant texts
 * and their order.
 */
#include "core/configreaders.h"

#include <functional>

#include "contactcard/contactcardcommands.h"
#include "core/constants.h"
#include "coretestfixture.h"
#include "ondra/sim/simcontact.h"

namespace {

using Reader = std::function<bool(const std::shared_ptr<ZTContext>&)>;

struct ReaderCase {
  const wchar_t* text;  // null: the key has no value
  bool answer;
};

class ConfigReadersTest : public CoreTest {
 protected:
  // Runs the rows in order against one key. A null text removes the value, so an unset key is
  // tested separately from an empty text, and the key keeps the last row's state afterwards.
  void expectTable(const wchar_t* key, const Reader& reader, std::initializer_list<ReaderCase> cases) {
    for (const auto& c : cases) {
      if (c.text) {
        config().seed(key, c.text);
      } else {
        config().removeConfigValue(key);
      }
      EXPECT_EQ(reader(context), c.answer) << key << " = " << (c.text ? c.text : L"(unset)");
    }
  }
};

// An exact "true" or "1" gives true; "TRUE" does not, and neither does a missing value.
TEST_F(ConfigReadersTest, ShowContactPictures) {
  expectTable(kShowContactPicturesKey, isShowContactPictures,
              {{nullptr, false},
               {L"", false},
               {L"true", true},
               {L"1", true},
               {L"TRUE", false},
               {L"0", false},
               {L"false", false},
               {L"compactView", false},
               {L"COMPACTVIEW", false},
               {L"junk", false}});
}

// The default is on: just the exact lower-case "false" turns it off, so "False" and "0" still read
// as true.
TEST_F(ConfigReadersTest, ShowOfflineContacts) {
  expectTable(kShowOfflineContactsKey, isShowOfflineContacts,
              {{nullptr, true},
               {L"", true},
               {L"false", false},
               {L"False", true},
               {L"FALSE", true},
               {L"0", true},
               {L"true", true},
               {L"junk", true}});
}

TEST_F(ConfigReadersTest, SortByPresence) {
  expectTable(kSortPreferenceKey, isSortByPresence,
              {{nullptr, false},
               {L"sortByPresence", true},
               {L"SortByPresence", false},
               {L"sortByDisplayName", false},
               {L"1", false}});
}

// Here letter case is ignored and "1" counts as true, unlike the picture setting, which refuses
// "TRUE".
TEST_F(ConfigReadersTest, PresenceEnabled) {
  expectTable(L"Presence_Enabled", isPresenceEnabled,
              {{nullptr, false},
               {L"true", true},
               {L"TRUE", true},
               {L"True", true},
               {L"1", true},
               {L"0", false},
               {L"false", false},
               {L"junk", false}});
}

// Both keys follow one rule: "true" in any letter case, but not "1".
TEST_F(ConfigReadersTest, ContactCardOnHoverAndJawsSounds) {
  for (auto [key, reader] : {std::pair<const wchar_t*, Reader>{kContactCardOnHoverKey, isContactCardOnHover},
                             std::pair<const wchar_t*, Reader>{L"JawsSounds", isJawsSoundsEnabled}}) {
    expectTable(key, reader,
                {{nullptr, false},
                 {L"true", true},
                 {L"TRUE", true},
                 {L"tRuE", true},
                 {L"1", false},
                 {L"0", false},
                 {L"yes", false}});
  }
}

// On by default like the offline setting, but here "false" is matched in any letter case.
TEST_F(ConfigReadersTest, UserEditableProfile) {
  expectTable(L"User_Editable_Profile", isUserEditableProfile,
              {{nullptr, true},
               {L"", true},
               {L"false", false},
               {L"FaLsE", false},
               {L"no", true},
               {L"0", true},
               {L"true", true}});
}

// Two texts mean yes: "phone_mode" in any letter case and "2".
TEST_F(ConfigReadersTest, ProductModeTwo) {
  expectTable(L"ProductMode", isProductModeTwo,
              {{nullptr, false},
               {L"phone_mode", true},
               {L"Phone_Mode", true},
               {L"2", true},
               {L"1", false},
               {L"full_mode", false},
               {L"junk", false}});
}

// The reader returns a number, so the lambdas compare it with 1. A stored "0" gives 1 while the
// system service's mode flag is off and 0 once it is on; a missing value is not taken for "0".
TEST_F(ConfigReadersTest, PresenceServerTypeZeroDependsOnTheModeFlag) {
  auto system = sim->systemService();
  expectTable(L"PresenceServerType", [](auto& c) { return isPresenceServerTypeZero(c) == 1; },
              {{nullptr, false}, {L"0", true}, {L"1", false}, {L"2", false}, {L"junk", false}});
  system->setModeFlag(true);
  expectTable(L"PresenceServerType", [](auto& c) { return isPresenceServerTypeZero(c) == 1; },
              {{L"0", false}, {L"1", false}});
  // Type 1 does not need the system service.
  system->setModeFlag(false);
  sim->setServiceMissing<OndraUnified::SystemService>();
  config().seed(L"PresenceServerType", L"1");
  EXPECT_EQ(isPresenceServerTypeZero(context), 0);
  // Without the system service the flag counts as off, so "0" still answers 1.
  config().seed(L"PresenceServerType", L"0");
  EXPECT_EQ(isPresenceServerTypeZero(context), 1);
}

// These take their text from the runtime's settings and not from the configuration service. The
// product name need only contain the word, in any letter case, so "QUILLO for MICROSOFT" matches
// and "Micro soft" does not.
TEST_F(ConfigReadersTest, RuntimeReaders) {
  struct Case {
    const wchar_t* mode;
    bool phone;
  } modes[] = {{L"phone_mode", true}, {L"PHONE_MODE", true}, {L"full_mode", false}, {L"", false}};
  for (const auto& c : modes) {
    runtime.settings().productMode = c.mode;
    EXPECT_EQ(isPhoneMode(context), c.phone) << c.mode;
  }
  struct NameCase {
    const wchar_t* name;
    bool contains;
  } names[] = {
      {L"Microsoft Quillo", true}, {L"QUILLO for MICROSOFT", true}, {L"Quillo", false}, {L"Micro soft", false}};
  for (const auto& c : names) {
    runtime.settings().productName = c.name;
    EXPECT_EQ(productNameContainsMicrosoft(context), c.contains) << c.name;
  }
  auto noRuntime = std::make_shared<ZTContextImpl>(sim.get(), nullptr, nullptr);
  EXPECT_FALSE(isPhoneMode(noRuntime));
}

TEST_F(ConfigReadersTest, WritersAndTheToggle) {
  setShowContactPictures(context, true);
  EXPECT_TRUE(isShowContactPictures(context));
  setShowContactPictures(context, false);
  EXPECT_EQ(config().getConfigValue(kShowContactPicturesKey)->getValue(), L"false");
  EXPECT_FALSE(isShowContactPictures(context));

  // The toggle writes the opposite of what the reader says, not of the text. "False", "junk" and
  // the empty text read as on, so each becomes "false"; in this table the exact "false" alone
  // becomes "true".
  struct Case {
    const wchar_t* before;
    const wchar_t* after;
  } toggles[] = {{L"true", L"false"}, {L"false", L"true"}, {L"False", L"false"}, {L"junk", L"false"}, {L"", L"false"}};
  for (const auto& c : toggles) {
    config().seed(kShowOfflineContactsKey, c.before);
    toggleShowOfflineContacts(context);
    EXPECT_EQ(config().getConfigValue(kShowOfflineContactsKey)->getValue(), c.after) << c.before;
  }

  setSortPreference(context, true);
  EXPECT_EQ(config().getConfigValue(kSortPreferenceKey)->getValue(), L"sortByPresence");
  EXPECT_TRUE(isSortByPresence(context));
  setSortPreference(context, false);
  EXPECT_EQ(config().getConfigValue(kSortPreferenceKey)->getValue(), L"sortByDisplayName");
}

TEST_F(ConfigReadersTest, AChangedValueIsSeenOnTheNextCall) {
  config().seed(kContactCardOnHoverKey, L"true");
  EXPECT_TRUE(isContactCardOnHover(context));
  // The new value arrives through a store, not through setConfigValue. The reader must ask the
  // service again on each call; a remembered answer would still be true.
  config().setValueFromStore(kContactCardOnHoverKey, L"false", "TFTPConfigStore");
  EXPECT_FALSE(isContactCardOnHover(context));
}

// A configuration service that knows no key at all.
class EmptyConfigService : public OndraUnified::ConfigService {
 public:
  std::shared_ptr<OndraUnified::ConfigValue> getConfigValue(const std::wstring&) override { return nullptr; }
  void setConfigValue(const std::wstring&, const std::wstring&) override { ++writes; }
  void removeConfigValue(const std::wstring&) override {}
  int writes = 0;
};

// A service that returns no value and a missing service must both give the defaults of an unset
// key, so the same check runs for each.
TEST_F(ConfigReadersTest, MissingServiceOrValueReadsAsEmptyText) {
  auto check = [&] {
    EXPECT_FALSE(isShowContactPictures(context));
    EXPECT_TRUE(isShowOfflineContacts(context));
    EXPECT_FALSE(isSortByPresence(context));
    EXPECT_FALSE(isPresenceEnabled(context));
    EXPECT_FALSE(isContactCardOnHover(context));
    EXPECT_FALSE(isJawsSoundsEnabled(context));
    EXPECT_TRUE(isUserEditableProfile(context));
    EXPECT_FALSE(isProductModeTwo(context));
    EXPECT_EQ(isPresenceServerTypeZero(context), 0);
  };
  auto empty = std::make_shared<EmptyConfigService>();
  sim->overrideService(OndraUnified::serviceTypeName<OndraUnified::ConfigService>(), empty);
  check();
  // With no value the setting reads as on, so the toggle still has something to write: one call,
  // counted by the service.
  toggleShowOfflineContacts(context);
  EXPECT_EQ(empty->writes, 1);
  sim->setServiceMissing<OndraUnified::ConfigService>();
  check();
  toggleShowOfflineContacts(context);  // nothing to write to
  setSortPreference(context, true);
}

class AddDecisionsTest : public ConfigReadersTest {
 protected:
  // Starts each contact with both addable flags off, so a test switches on just the condition it
  // is about. Type 1 is what the tests use for a contact that must be refused.
  std::shared_ptr<ondrasim::SimContact> person(const std::string& id, int type = 0) {
    auto c = sim->contactService()->addPerson(id);
    c->setType(type);
    c->setAddable(false, false);
    return c;
  }
  void setServerTypeZero(bool zero) { config().seed(L"PresenceServerType", zero ? L"0" : L"1"); }
};

// Null, a group member, an empty id and type 1 are refused first, even when an addable flag is set
// or the server type is zero. After that either flag is enough, and without one the server type
// decides.
TEST_F(AddDecisionsTest, CanAddContactInOrder) {
  setServerTypeZero(true);
  EXPECT_FALSE(canAddContact(context, nullptr));

  auto member = person("ann@example.com");
  sim->contactService()->seedGroup("Friends", "Friends", ondrasim::GroupKind::User)->seedMember(member);
  EXPECT_FALSE(canAddContact(context, member));

  auto noId = person("");
  noId->setAddable(true, true);
  EXPECT_FALSE(canAddContact(context, noId));

  auto chatOnly = person("chat@example.com", 1);
  chatOnly->setAddable(true, false);
  EXPECT_FALSE(canAddContact(context, chatOnly));

  auto addableA = person("a@example.com");
  addableA->setAddable(true, false);
  auto addableB = person("b@example.com");
  addableB->setAddable(false, true);
  auto plain = person("plain@example.com");
  setServerTypeZero(false);
  EXPECT_TRUE(canAddContact(context, addableA));
  EXPECT_TRUE(canAddContact(context, addableB));
  EXPECT_FALSE(canAddContact(context, plain));
  // plain has neither flag. It is accepted while the server type reads as zero and refused again
  // when the mode flag, set below, turns that reading to 0.
  setServerTypeZero(true);
  EXPECT_TRUE(canAddContact(context, plain));
  sim->systemService()->setModeFlag(true);
  EXPECT_FALSE(canAddContact(context, plain));
}

// The counterpart for contacts that cannot be added the ordinary way: plain is accepted here in
// the states where canAddContact refuses it, and a contact with an addable flag is refused. Null,
// group members and type 1 are refused by both.
TEST_F(AddDecisionsTest, CanAddAsCustomContactInOrder) {
  setServerTypeZero(false);
  EXPECT_FALSE(canAddAsCustomContact(context, nullptr));
  auto member = person("ann@example.com");
  sim->contactService()->seedGroup("Friends", "Friends", ondrasim::GroupKind::User)->seedMember(member);
  EXPECT_FALSE(canAddAsCustomContact(context, member));
  auto addableA = person("a@example.com");
  addableA->setAddable(true, false);
  EXPECT_FALSE(canAddAsCustomContact(context, addableA));
  EXPECT_FALSE(canAddAsCustomContact(context, person("chat@example.com", 1)));
  auto plain = person("plain@example.com");
  EXPECT_TRUE(canAddAsCustomContact(context, plain));
  setServerTypeZero(true);
  EXPECT_FALSE(canAddAsCustomContact(context, plain));
  sim->systemService()->setModeFlag(true);
  EXPECT_TRUE(canAddAsCustomContact(context, plain));
}

TEST(ConstantsTest, TextsTheModuleMatchesExactly) {
  // Checked first with ASSERT, because the lines below index up to 3.
  ASSERT_EQ(std::size(CsvColumnAliases::kEmail), 4u);
  EXPECT_STREQ(CsvColumnAliases::kEmail[0], "E-mail Address");
  EXPECT_STREQ(CsvColumnAliases::kEmail[1], "E-mail 1 - Value");
  EXPECT_STREQ(CsvColumnAliases::kEmail[2], "Internet Address");
  EXPECT_STREQ(CsvColumnAliases::kEmail[3], "E-mail");
  // The plug-in adds and removes the card's commands by this table, and the stores an
  // administrator's bot list is accepted from are these.
  const std::vector<std::string> commands(std::begin(CardCommandNames::kAll), std::end(CardCommandNames::kAll));
  EXPECT_EQ(commands, (std::vector<std::string>{"HideContactCard", "OpenContactCard", "ToggleContactCard", "AddContact",
                                                "ShowContactProfile", "ViewMarvisto"}));
  const std::vector<std::string> stores(std::begin(AdminConfigStoreNames::kAll), std::end(AdminConfigStoreNames::kAll));
  EXPECT_EQ(stores,
            (std::vector<std::string>{"TFTPConfigStore", "cachedTftpConfigStore.dat", "MireloOrgOrGrpAdminConfigStore",
                                      "cachedMireloOrgOrGrpAdminConfigStore.dat"}));
  // The card commands answer the table's names.
  const std::vector<std::string> named = {
      HideContactCard().getName(),           OpenContactCard(nullptr).getName(),
      ToggleContactCard(nullptr).getName(),  AddContact(nullptr, nullptr, nullptr, nullptr).getName(),
      ShowContactProfile(nullptr).getName(), ViewMarvisto(nullptr, nullptr).getName()};
  // Ties the table to the command classes: a renamed command or a changed order breaks one of the
  // two comparisons.
  EXPECT_EQ(named, commands);
  EXPECT_STREQ(kBotGroupName, L"_BotGroup");
  EXPECT_STREQ(kBotGroupNameNarrow, "_BotGroup");
  EXPECT_STREQ(kThemeSchemaKey, L"ThemeSchema");
  EXPECT_STREQ(kAdminConfiguredBotKey, L"AdminConfiguredBot");
  EXPECT_STREQ(kPhoneModeValue, L"phone_mode");
  EXPECT_TRUE(g_toolbarContactMap.empty());
}

}  // namespace
