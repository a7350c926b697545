/*
 * Checks what a ZTContextImpl hands out over a simulated service factory: services, message texts,
 * the groupless group name, dialogs and the hub interface. The steps of a test share the fixture's
 * context and sim, so a step that hides or replaces a service changes what later steps see.
 * Services are looked up by type name and then checked for their type; messages are looked up by
 * id and filled from the arguments. Dialogs come from a factory that finds them again while a
 * caller holds them, and closeAllWindows ends those that are running.
 */
#include <optional>
#include <string>
#include <string_view>

#include "contactlist/addcontactwindow.h"
#include "contactlist/adddirectorygroupwindow.h"
#include "contactlist/renamegroupwindow.h"
#include "core/serviceaccessors.h"
#include "coretestfixture.h"
#include "host/hub.h"
#include "tuvi/app.h"

namespace {

using ApiWrappers::getService;
using namespace OndraUnified;

class ServiceContextTest : public CoreTest {};

TEST_F(ServiceContextTest, GetServiceFoundMissingAndOfAnotherType) {
  EXPECT_EQ(getService<ContactService>(sim.get()), sim->contactService());
  EXPECT_EQ(getService<ContactService>(nullptr), nullptr);

  sim->setServiceMissing<ContactService>();
  EXPECT_EQ(getService<ContactService>(sim.get()), nullptr);
  // The service must be back before the override below, so that the null result there comes from
  // the wrong type and not from the missing mark.
  sim->setServiceMissing<ContactService>(false);

  // Something registered under the contact service's name that is not one.
  sim->overrideService(serviceTypeName<ContactService>(), sim->configService());
  // The config service is found under the name but is not a ContactService, so the typed lookup
  // gives null instead of a pointer of the wrong type.
  EXPECT_EQ(getService<ContactService>(sim.get()), nullptr);
  EXPECT_EQ(ApiWrappers::getContactService(context), nullptr);
}

TEST_F(ServiceContextTest, WrapperAnswersEveryServiceOfItsFactory) {
  auto wrapper = context->getServiceFactory();
  EXPECT_EQ(wrapper->getUnifiedServiceFactory(), sim.get());
  EXPECT_EQ(wrapper->getContactService(), sim->contactService());
  EXPECT_EQ(wrapper->getConversationService(), sim->conversationService());
  EXPECT_EQ(wrapper->getSystemService(), sim->systemService());
  EXPECT_EQ(wrapper->getConfigService(), sim->configService());
  EXPECT_EQ(wrapper->getPresenceService(), sim->presenceService());
  EXPECT_EQ(wrapper->getInstantMessageConversationService(), sim->instantMessageService());
  EXPECT_EQ(wrapper->getTelephonyService(), sim->telephonyService());
  EXPECT_EQ(wrapper->getVoicemailService(), sim->voicemailService());
  EXPECT_EQ(getService<TelemetryService>(sim.get()), sim->telemetryService());

  // A context without a service factory still hands out a wrapper, so the wrapper can be asked
  // without a null test first; its factory is null.
  auto noFactory = std::make_shared<ZTContextImpl>(nullptr, &runtime, nullptr);
  EXPECT_EQ(ApiWrappers::getConfigService(noFactory), nullptr);
  EXPECT_EQ(noFactory->getServiceFactory()->getUnifiedServiceFactory(), nullptr);
}

TEST_F(ServiceContextTest, PlainValuesBeforeAndAfterThePluginSetsThem) {
  EXPECT_EQ(context->getPluginRuntime(), &runtime);
  EXPECT_EQ(context->getHubWindow(), nullptr);
  EXPECT_FALSE(context->isLoggedIn());
  context->setLoggedIn(true);
  EXPECT_TRUE(context->isLoggedIn());
  context->setLoggedIn(false);
  EXPECT_FALSE(context->isLoggedIn());
}

TEST_F(ServiceContextTest, LoadWString) {
  EXPECT_EQ(context->loadWString(201), L"Contacts");
  EXPECT_EQ(context->loadWString(9999), L"");
  EXPECT_EQ(context->loadWString(9999, {L"x"}), L"");
  EXPECT_EQ(context->loadWString(170, {L"Quillo"}), L"Quillo");
  EXPECT_EQ(context->loadWString(155, {L"Ann", L"Friends"}),
            L"This action removes Ann from the Friends group in your contact list.");
  // Without arguments a message is not a format: a stray "%s" stays and reads nothing.
  EXPECT_EQ(context->loadWString(170), L"%s");
  // Fewer arguments than directives: the rest stay as written.
  EXPECT_EQ(context->loadWString(155, {L"Ann"}), L"This action removes Ann from the %s group in your contact list.");
  // loadString takes and returns narrow UTF-8 text: the two bytes C3 BC are one letter and must
  // come out as they went in.
  EXPECT_EQ(context->loadString(233, {std::string("J\xC3\xBCrgen")}), "Cannot add J\xC3\xBCrgen as a recipient.");
  EXPECT_EQ(context->loadWString(271, {5}), L"5 contact successfully imported into Quillo.");
}

TEST_F(ServiceContextTest, FormatMessageIsChecked) {
  // Directives take arguments from left to right. Width, precision and flags work as in printf:
  // %5s pads ab to five characters, %-4d writes 7 and three spaces, %03d writes 005. An unknown
  // directive such as %q is copied and uses up no argument, so the z goes to the %s after it. An
  // argument of another type than its directive is still written, as %d with text shows.
  struct Case {
    const wchar_t* format;
    MessageArgs args;
    const wchar_t* result;
  } cases[] = {
      {L"100%% sure %s", {L"x"}, L"100% sure x"},
      {L"%d items, %u left", {3, 4u}, L"3 items, 4 left"},
      {L"%5s|%-4d|%03d", {L"ab", 7, 5}, L"   ab|7   |005"},
      {L"%.2s", {L"abcdef"}, L"ab"},
      {L"%x %X", {255, 255}, L"ff FF"},
      {L"%ls and %S", {L"a", L"b"}, L"a and b"},
      {L"%s %s %s", {L"one"}, L"one %s %s"},
      {L"%q %s", {L"z"}, L"%q z"},
      {L"end %", {L"z"}, L"end %"},
      {L"%d", {L"text"}, L"text"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatMessage(c.format, c.args), c.result) << c.format;
}

TEST_F(ServiceContextTest, LongMessagesAreNotCutAt512) {
  std::wstring name(2000, L'n');
  std::wstring text = context->loadWString(233, {name});
  EXPECT_EQ(text, L"Cannot add " + name + L" as a recipient.");
  // A 40000-character argument passes the upper limit, so the result is cut to exactly
  // kMaxMessageLength characters; the limit must stay at or below 40000 for this check to hold.
  std::wstring huge(40000, L'h');
  EXPECT_EQ(formatMessage(L"%s", {huge}).size(), kMaxMessageLength);
}

TEST_F(ServiceContextTest, GrouplessGroupNameIsMadeUniqueOnceAndCached) {
  auto contacts = sim->contactService();
  contacts->seedGroup("Other contacts", "Other contacts", ondrasim::GroupKind::User);
  // With the plain name and (1) both taken, the first free number is 2.
  contacts->seedGroup("Other contacts (1)", "Other contacts (1)", ondrasim::GroupKind::User);
  EXPECT_EQ(context->getGrouplessGroupName(), "Other contacts (2)");
  // Taking (2) as well would push a new search on to (3); the unchanged answer shows that the
  // context keeps the name it found first.
  contacts->seedGroup("Other contacts (2)", "Other contacts (2)", ondrasim::GroupKind::User);
  EXPECT_EQ(ApiWrappers::getGrouplessGroupName(context), "Other contacts (2)");

  sim->setServiceMissing<ContactService>();
  // A second context has no cached name yet, and without a contact service there are no groups to
  // compare with, so it returns the plain name.
  auto other = std::make_shared<ZTContextImpl>(sim.get(), &runtime, nullptr);
  EXPECT_EQ(other->getGrouplessGroupName(), "Other contacts");
}

class DialogFactoryTest : public ServiceContextTest {
 protected:
  void TearDown() override {
    for (HWND w : windows) DestroyWindow(w);
    ServiceContextTest::TearDown();
  }
  HWND makeWindow() {
    HWND w = win32::createWindow({});
    windows.push_back(w);
    return w;
  }
  std::vector<HWND> windows;
};

TEST_F(DialogFactoryTest, GetOrCreateFindsTheLivingDialogAndMakesANewOneAfterItEnded) {
  EXPECT_EQ(ApiWrappers::getAddContactWindow(context), nullptr);
  auto first = ApiWrappers::getOrCreateAddContactWindow(context);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ApiWrappers::getOrCreateAddContactWindow(context), first);
  EXPECT_EQ(ApiWrappers::getAddContactWindow(context), first);
  std::weak_ptr<AddContactWindow> old = first;
  first.reset();
  EXPECT_TRUE(old.expired());  // the factory does not keep dialogs alive
  EXPECT_EQ(ApiWrappers::getAddContactWindow(context), nullptr);
  auto second = ApiWrappers::getOrCreateAddContactWindow(context);
  EXPECT_NE(second, nullptr);

  auto rename = ApiWrappers::getOrCreateRenameGroupWindow(context);
  EXPECT_EQ(ApiWrappers::getOrCreateRenameGroupWindow(context), rename);
  auto group = ApiWrappers::getOrCreateCreateNewGroupWindow(context);
  EXPECT_EQ(context->getFactory()->getCreateNewGroupWindow(), group);
  auto directory = ApiWrappers::getOrCreateAddDirectoryGroupWindow(context);
  EXPECT_EQ(ApiWrappers::getAddDirectoryGroupWindow(context), directory);
}

TEST_F(DialogFactoryTest, CloseAllEndsEveryOpenDialogWithMinusOne) {
  auto addContact = ApiWrappers::getOrCreateAddContactWindow(context);
  // Made directly rather than through the factory's accessor; SetChildGroupWindow below is what
  // links it to the add-contact dialog.
  auto childGroup = std::make_shared<CreateNewGroupWindow>(context);
  auto rename = ApiWrappers::getOrCreateRenameGroupWindow(context);
  auto directory = ApiWrappers::getOrCreateAddDirectoryGroupWindow(context);
  // A non-null address marks the dialog as running; the next test passes null for one that is not.
  int handle = 0;
  addContact->AttachWindow(makeWindow(), &handle);
  childGroup->AttachWindow(makeWindow(), &handle);
  addContact->SetChildGroupWindow(childGroup);
  rename->AttachWindow(makeWindow(), &handle);
  directory->AttachWindow(makeWindow(), &handle);

  context->closeAllWindows();
  EXPECT_TRUE(childGroup->hasEnded());
  for (ZTDialogBase* d :
       std::initializer_list<ZTDialogBase*>{addContact.get(), childGroup.get(), rename.get(), directory.get()}) {
    EXPECT_TRUE(d->hasEnded());
    EXPECT_EQ(d->endResult(), -1);
  }
  // The references stay until the dialogs go.
  EXPECT_EQ(ApiWrappers::getAddContactWindow(context), addContact);
}

TEST_F(DialogFactoryTest, CloseAllLeavesDialogsThatAreNotRunning) {
  int handle = 0;
  auto createGroup = ApiWrappers::getOrCreateCreateNewGroupWindow(context);  // never shown
  auto rename = ApiWrappers::getOrCreateRenameGroupWindow(context);
  HWND gone = makeWindow();
  rename->AttachWindow(gone, &handle);
  DestroyWindow(gone);  // its window has gone
  auto directory = ApiWrappers::getOrCreateAddDirectoryGroupWindow(context);
  directory->AttachWindow(makeWindow(), nullptr);  // window made, dialog not running
  { auto expired = ApiWrappers::getOrCreateAddContactWindow(context); }
  context->closeAllWindows();
  EXPECT_FALSE(createGroup->hasEnded());
  EXPECT_FALSE(rename->hasEnded());
  EXPECT_FALSE(directory->hasEnded());

  auto fresh = std::make_shared<ZTContextImpl>(sim.get(), &runtime, nullptr);
  fresh->closeAllWindows();  // nothing open: nothing happens
}

TEST_F(ServiceContextTest, HubInterfaceActivatesItsTabThroughTheHostHub) {
  auto factory = context->getFactory();
  // The factory holds the hub interface weakly, as it does the dialogs: null before it is made,
  // the same object while hub lives, null again after hub.reset().
  EXPECT_EQ(factory->getHubInterface(), nullptr);
  auto hub = factory->createHubInterface(3, 17);
  EXPECT_EQ(factory->getHubInterface(), hub);
  hub->forwardToHub(context);
  ASSERT_EQ(runtime.hub().calls().size(), 1u);
  EXPECT_EQ(runtime.hub().calls()[0], L"activateHubTab 3 17");
  EXPECT_EQ(runtime.hub().refCount(), 0u);  // released after use

  runtime.setInterfaceAvailable(IID_IQuilloHub, false);
  hub->forwardToHub(context);
  EXPECT_EQ(runtime.hub().calls().size(), 1u);
  hub.reset();
  EXPECT_EQ(factory->getHubInterface(), nullptr);
}

}  // namespace

// Texts follow the toolkit session's language: a table of the exact language, then of its
// primary language, then English; before the markup is loaded the module's own English table.
std::optional<std::string_view> germanModuleResources(const std::wstring& name) {
  // The markup, a German and an English table exist; nullopt tells the loader that a name has no
  // resource. The German table lacks 218 and there is no table for de-AT, which is what forces the
  // fallbacks tested below.
  if (name == L"TUVIRES.XML") return std::string_view("<TuviResources><Templates/></TuviResources>");
  if (name == L"TUVIRES_de.tsv") return std::string_view("key\ttext\n201\tKontakte\n170\t%s auf Deutsch\n");
  if (name == L"TUVIRES_en.tsv") return std::string_view("key\ttext\n201\tContacts\n218\tOther contacts\n");
  return std::nullopt;
}

TEST_F(ServiceContextTest, LoadWStringSpeaksTheSessionLanguage) {
  HINSTANCE module = reinterpret_cast<HINSTANCE>(0x4711);
  auto localized = std::make_shared<ZTContextImpl>(nullptr, &runtime, module);
  QX::CTuviSession* session = QX::CTuviApp::GetCurrentSession();
  ASSERT_NE(session, nullptr);
  // The session is shared through CTuviApp, so its language is kept here and put back at the end,
  // together with the unloading of the module's resources and its reader.
  const std::wstring before = session->GetLanguage();

  EXPECT_EQ(localized->loadWString(201), L"Contacts") << "nothing loaded yet: the module's own table";
  QX::setResourceReader(module, germanModuleResources);
  ASSERT_EQ(session->LoadResource(module, L"TUVIRES.XML", L""), S_OK);

  const struct {
    const wchar_t* language;
    UINT id;
    const wchar_t* text;
  } cases[] = {
      {L"de", 201, L"Kontakte"},    {L"de-AT", 201, L"Kontakte"}, {L"de-AT", 218, L"Other contacts"},
      {L"fr-FR", 201, L"Contacts"}, {L"en-US", 201, L"Contacts"},
  };
  // For de-AT, id 201 comes from the German table, while 218 is missing there and falls through to
  // the English one. fr-FR has neither a table of its own nor one for its primary language and
  // ends at English too.
  for (const auto& c : cases) {
    session->SetLanguage(c.language);
    EXPECT_EQ(localized->loadWString(c.id), c.text) << c.language << " " << c.id;
  }
  session->SetLanguage(L"de");
  EXPECT_EQ(localized->loadWString(170, {L"Quillo"}), L"Quillo auf Deutsch");

  session->SetLanguage(before);
  session->UnloadResource(module);
  QX::setResourceReader(module, nullptr);
}
