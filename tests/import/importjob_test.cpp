// The import job and the import manager over the framework sim: the reader by extension, the
// groups created and awaited before the contacts are handed over, the count, the result prompt.
#include <gtest/gtest.h>

#include <new>

#include "core/moduleglobals.h"
#include "import/importfromfilejobgroup.h"
#include "import/importresultprompt.h"
#include "importjobfixture.h"

namespace importtest {
namespace {

using ImportContactsFromFile::ImportFromFileJobGroup;

const std::string kCsv =
    "Name,E-mail Address\r\n"
    "Ada Lindqvist,ada@example.com\r\n"
    "Chidi Okafor,chidi@example.com\r\n"
    "Ada Again,ada@example.com\r\n"
    "No Address,\r\n";

const std::string kVCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Mei Tanaka\r\nEMAIL:mei@example.com\r\nEND:VCARD\r\n";

// Each string given to buddyListXml is one group, written as name=address/display name, with
// commas between its contacts.
const std::string kXml = buddyListXml({"Team=ada@example.com/Ada"});

// Adds nothing to the fixture; it gives the job's tests a suite name of their own.
class ImportJobCases : public ImportJobTest {};

TEST_F(ImportJobCases, ReaderChosenByTheExtensionInAnyCase) {
  // With both groups already there no job has to wait, so each one reports before StartJobFromFile
  // returns and the checks need no event loop.
  contacts->seedGroup("Imported Contacts", "Imported Contacts", ondrasim::GroupKind::User);
  contacts->seedGroup("Team", "Team", ondrasim::GroupKind::User);
  struct Case {
    const char* name;
    const std::string* bytes;
    bool started;
    int error;
    std::size_t buddies;
  } cases[] = {
      {"people.csv", &kCsv, true, 0, 2},   {"PEOPLE.CSV", &kCsv, true, 0, 2},
      {"people.CsV", &kCsv, true, 0, 2},   {"list.XML", &kXml, true, 0, 1},
      {"cards.Vcf", &kVCard, true, 0, 1},  {"people.txt", &kCsv, false, -1, 0},
      {"people", &kCsv, false, -1, 0},     {"people.csv.old", &kCsv, false, -1, 0},
      {"people.vcf", &kCsv, false, -1, 0},  // the content does not decide
      {"people.xml", &kCsv, false, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingManager recorder;
    auto job = makeJob(recorder);
    // The contact service is shared by all rows; without clearing, calls of an earlier successful
    // row would fail the check that a failed job makes none.
    contacts->calls.clear();
    EXPECT_EQ(job->StartJobFromFile(file(c.name, *c.bytes)), c.started);
    EXPECT_EQ(job->getError(), c.error);
    // makeJob hands out the interface, while buddies() belongs to the concrete class.
    EXPECT_EQ(std::dynamic_pointer_cast<ImportFromFileJobGroup>(job)->buddies().size(), c.buddies);
    ASSERT_EQ(recorder.reports.size(), 1u) << "every job reports once, here before it returns";
    EXPECT_EQ(recorder.reports[0].done, c.started);
    if (!c.started) {
      EXPECT_TRUE(contacts->calls.empty()) << "a failed job leaves the contact service alone";
    }
  }
}

// Alpha and Beta have to be created and Team exists, so the job waits for two announcements. With
// manual announcements each one comes only when the test calls announce(), which makes the waiting
// state visible.
TEST_F(ImportJobCases, MissingGroupsCreatedInFileOrderAndAwaitedBeforeTheContacts) {
  contacts->manualAnnouncements = true;
  contacts->seedGroup("Team", "Team", ondrasim::GroupKind::User);
  RecordingManager recorder;
  auto job = makeJob(recorder);
  ASSERT_TRUE(job->StartJobFromFile(
      file("groups.xml", buddyListXml({"Alpha=a@example.com/A,b@example.com/B", "Team=c@example.com/C",
                                       "Beta=a@example.com/A,d@example.com/D"}))));
  // The observer is registered before its group is asked for, so an announcement made during the
  // creation is not missed. Team exists and causes neither call.
  EXPECT_EQ(contacts->calls,
            (std::vector<std::string>{"observe", "create-group Alpha", "observe", "create-group Beta"}));
  EXPECT_FALSE(job->isDone());

  // Announcements in the other order, and one of an unrelated group, leave the job waiting.
  contacts->announce("Beta");
  contacts->announce("Zeta");
  EXPECT_TRUE(contacts->handOvers().empty());
  EXPECT_TRUE(recorder.reports.empty());

  // The last awaited group is the trigger: the hand-over and the report both happen inside this
  // call.
  contacts->announce("Alpha");
  EXPECT_TRUE(job->isDone());
  EXPECT_EQ(contacts->handOvers(),
            (std::vector<std::string>{"add-to-groups a@example.com|A|Alpha,Beta", "contact b@example.com|B",
                                      "contact c@example.com|C", "contact d@example.com|D"}));
  EXPECT_EQ(contacts->observerCount(), 0u) << "each observer is let go once its group is announced";
  ASSERT_EQ(recorder.reports.size(), 1u);
  // The contact in two groups is one contact handed over once.
  EXPECT_EQ(recorder.reports[0].count, 4);

  // Membership is checked after the loop has run, because the service applies the hand-overs on
  // later turns.
  runUntilIdle();
  EXPECT_EQ(contacts->members("Alpha"), "Alpha: a@example.com b@example.com");
  EXPECT_EQ(contacts->members("Beta"), "Beta: a@example.com d@example.com");
  EXPECT_EQ(contacts->members("Team"), "Team: c@example.com");
}

// A service that announces each group inside createContactGroup: every group is still asked for
// before the contacts are handed over, and the job reports once.
TEST_F(ImportJobCases, GroupsAnnouncedAtOnceStillWaitForTheLastGroup) {
  // Alpha's announcement now arrives before Beta has been asked for. A job that took "nothing
  // awaited at this moment" for "all groups ready" would report too early, and again after Beta.
  contacts->syncAnnouncements = true;
  RecordingManager recorder;
  auto job = makeJob(recorder);
  ASSERT_TRUE(job->StartJobFromFile(file("sync.xml", buddyListXml({"Alpha=a@example.com/A", "Beta=b@example.com/B"}))));
  EXPECT_TRUE(job->isDone());
  EXPECT_EQ(contacts->handOvers(), (std::vector<std::string>{"contact a@example.com|A", "contact b@example.com|B"}));
  ASSERT_EQ(recorder.reports.size(), 1u);
  EXPECT_EQ(recorder.reports[0].count, 2);
}

// Group names that differ only in case are one group for the service: it is created once and
// its announcement, in whichever case, lets the job go on.
TEST_F(ImportJobCases, GroupNamesDifferingInCaseAreCreatedOnce) {
  contacts->manualAnnouncements = true;
  RecordingManager recorder;
  auto job = makeJob(recorder);
  ASSERT_TRUE(job->StartJobFromFile(file("case.xml", buddyListXml({"Work=a@example.com/A", "work=b@example.com/B"}))));
  // "work" finds "Work" already asked for, so there is one observer and one creation for the two
  // names.
  EXPECT_EQ(contacts->calls, (std::vector<std::string>{"observe", "create-group Work"}));
  // A third spelling, so the awaited name has to be matched without regard to case.
  contacts->announce("WORK");
  EXPECT_TRUE(job->isDone());
  ASSERT_EQ(recorder.reports.size(), 1u);
}

// Three contacts are read but two of them belong to a group that is gone by the hand-over, so the
// report says 1. The count comes from the hand-over, not from the number of contacts read.
TEST_F(ImportJobCases, CountsOnlyTheContactsHandedOver) {
  contacts->manualAnnouncements = true;
  // Gone has to exist at the start so that the job waits for New alone, which leaves time to hide
  // it.
  contacts->seedGroup("Gone", "Gone", ondrasim::GroupKind::User);
  RecordingManager recorder;
  auto job = makeJob(recorder);
  ASSERT_TRUE(job->StartJobFromFile(
      file("gone.xml", buddyListXml({"New=n@example.com/N", "Gone=g1@example.com/G1,g2@example.com/G2"}))));
  // The group disappears before the contacts are handed over: its contacts are skipped.
  contacts->hiddenGroups = {"Gone"};
  contacts->announce("New");
  EXPECT_EQ(contacts->handOvers(), std::vector<std::string>{"contact n@example.com|N"});
  ASSERT_EQ(recorder.reports.size(), 1u);
  EXPECT_EQ(recorder.reports[0].count, 1);
}

TEST_F(ImportJobCases, ExistingGroupMeansNoObserverAndAReportBeforeStartReturns) {
  contacts->seedGroup("Imported Contacts", "Imported Contacts", ondrasim::GroupKind::User);
  RecordingManager recorder;
  auto job = makeJob(recorder);
  ASSERT_TRUE(job->StartJobFromFile(file("people.csv", kCsv)));
  // The full call list: no "observe" and no "create-group" stands before the contacts.
  EXPECT_EQ(contacts->calls, (std::vector<std::string>{"contact ada@example.com|Ada Lindqvist",
                                                       "contact chidi@example.com|Chidi Okafor"}));
  ASSERT_EQ(recorder.reports.size(), 1u);
  EXPECT_TRUE(recorder.reports[0].done);
  EXPECT_EQ(recorder.reports[0].count, 2) << "the duplicate address and the record without one are not counted";
}

// The recorder is the job's only owner and drops it during the report, while the job's own code is
// still on the stack. Both routes to the report are tried: straight from StartJobFromFile and from
// a group announcement.
TEST_F(ImportJobCases, JobKeepsItselfAliveWhenItsOwnerDropsItAtTheReport) {
  contacts->manualAnnouncements = true;
  for (bool waits : {false, true}) {
    SCOPED_TRACE(waits ? "reporting from a group announcement" : "reporting from inside StartJobFromFile");
    RecordingManager recorder;
    recorder.held = makeJob(recorder);
    // The test itself keeps a weak and a raw pointer only; a shared_ptr held here would keep the
    // job alive and hide the case under test.
    std::weak_ptr<ImportContactsFromFile::IImportFromFileJob> weak = recorder.held;
    ImportContactsFromFile::IImportFromFileJob* raw = recorder.held.get();
    const std::string group = waits ? "Later" : "Imported Contacts";
    if (!waits) contacts->seedGroup(group, group, ondrasim::GroupKind::User);
    // In the first round the job is gone when this call returns, so raw must not be used after it.
    raw->StartJobFromFile(file("keep.xml", buddyListXml({group + "=k@example.com/K"})));
    if (waits) {
      // While the job waits, the recorder still owns it, since nothing has been reported yet.
      EXPECT_FALSE(weak.expired());
      contacts->announce(group);
    }
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_TRUE(recorder.reports[0].done);
    EXPECT_TRUE(recorder.aliveAfterDrop) << "the job holds itself while its call runs";
    EXPECT_TRUE(weak.expired()) << "and lets go when it returns";
  }
}

// The form describe() gives a prompt: main text, second text and a number, with bars between them.
// The number is 3 for the error prompts and 2 for the successes in these tests.
const char* const kErrorPrompt = "There was an error with the import. | Re-export the file and then try again. | 3";
const char* const kOneImported = "1 contact successfully imported into Quillo. |   | 2";

// The clock is moved to one step before the limit, where the job must still be listed, and then
// over it. Afterwards the late announcement and a second import show that neither the observer nor
// the time limit outlives its job.
TEST_F(ImportJobCases, GroupNotAnnouncedInTimeEndsTheJobWithTheErrorPrompt) {
  contacts->manualAnnouncements = true;
  const std::wstring path = file("wait.xml", buddyListXml({"Never=w@example.com/W"}));
  manager->importFile(path, contacts);
  runUntilIdle();
  advance(ImportFromFileJobGroup::kGroupWaitMs - 1);
  EXPECT_EQ(manager->runningJobCount(), 1u);
  EXPECT_TRUE(prompts().empty());

  // The same path is ignored while its job waits...
  contacts->calls.clear();
  manager->importFile(path, contacts);
  EXPECT_TRUE(contacts->calls.empty());
  EXPECT_EQ(manager->runningJobCount(), 1u);

  // ...which gives up at the limit: unlisted, its observer let go, nothing handed over.
  advance(1);
  EXPECT_EQ(manager->runningJobCount(), 0u);
  // The single call since the clearing: the observer is removed and no contact is handed over.
  EXPECT_EQ(contacts->calls, std::vector<std::string>{"unobserve"});
  runUntilIdle();
  ASSERT_EQ(prompts().size(), 1u);
  EXPECT_EQ(describe(prompts()[0]), kErrorPrompt);
  contacts->announce("Never");
  runUntilIdle();
  EXPECT_TRUE(contacts->handOvers().empty()) << "a late announcement reaches no job";
  EXPECT_EQ(prompts().size(), 1u);

  // The same file can be imported again; a job that is done has no time limit left running.
  manager->importFile(path, contacts);
  // The late announcement has left the group in place, so this import has nothing to wait for and
  // ends inside importFile.
  EXPECT_EQ(manager->runningJobCount(), 0u);
  // A timer left over from either job would fire within this span and add a third prompt.
  advance(ImportFromFileJobGroup::kGroupWaitMs);
  ASSERT_EQ(prompts().size(), 2u);
  EXPECT_EQ(describe(prompts()[1]), kOneImported);
}

// The contact service answers a failed creation with an error event, naming no group: the job
// waiting for its groups takes it as theirs and ends, so its file can be imported again and a
// later file needing the same group is a job of its own.
TEST_F(ImportJobCases, ServiceErrorWhileGroupsAreCreatedEndsTheJob) {
  ondrasim::InjectedError failure;
  failure.errorCode = 7;
  // The error strikes the first creation only; the one second.xml asks for goes through.
  sim->injectError("createContactGroup", failure);
  const std::wstring first = file("first.xml", buddyListXml({"Climbers=first@example.com/First"}));
  manager->importFile(first, contacts);
  // The failure arrives as an event, so the job stays listed until the loop runs.
  EXPECT_EQ(manager->runningJobCount(), 1u);
  runUntilIdle();
  EXPECT_EQ(manager->runningJobCount(), 0u);
  ASSERT_EQ(prompts().size(), 1u);
  EXPECT_EQ(describe(prompts()[0]), kErrorPrompt);
  EXPECT_TRUE(contacts->handOvers().empty());
  EXPECT_EQ(contacts->observerCount(), 0u);
  EXPECT_TRUE(runtime.logMessages(5).back().find(L"Group creation failed with error 7") != std::wstring::npos);

  // Needs the same group as the failed import. Were the first job still waiting, the announcement
  // caused here would hand over its contact as well.
  const std::wstring second = file("second.xml", buddyListXml({"Climbers=second@example.com/Second"}));
  manager->importFile(second, contacts);
  runUntilIdle();
  ASSERT_EQ(prompts().size(), 2u);
  EXPECT_EQ(describe(prompts()[1]), kOneImported);
  EXPECT_EQ(contacts->handOvers(), std::vector<std::string>{"contact second@example.com|Second"});

  manager->importFile(first, contacts);
  runUntilIdle();
  ASSERT_EQ(prompts().size(), 3u);
  EXPECT_EQ(describe(prompts()[2]), kOneImported);
  EXPECT_EQ(contacts->members("Climbers"), "Climbers: second@example.com first@example.com");
}

// Two cases in which an error event must be ignored: the contact service's own error when no job
// is waiting, and another service's error while one is.
TEST_F(ImportJobCases, ErrorsOfOtherServicesOrWithoutAWaitingJobChangeNothing) {
  contacts->manualAnnouncements = true;
  contacts->seedGroup("Imported Contacts", "Imported Contacts", ondrasim::GroupKind::User);
  // A job that needed no group listens to nothing: an error after it is the list's alone.
  manager->importFile(file("people.csv", kCsv), contacts);
  runUntilIdle();
  ASSERT_EQ(prompts().size(), 1u);
  // The import above is finished and has shown its prompt; a second prompt would mean it was still
  // listening.
  sim->raiseServiceEvent(7);
  runUntilIdle();
  EXPECT_EQ(prompts().size(), 1u);

  manager->importFile(file("wait.xml", buddyListXml({"Later=w@example.com/W"})), contacts);
  // The second argument makes the event come from a different service; the error number is the
  // same as before.
  sim->raiseServiceEvent(7, 1101);
  runUntilIdle();
  EXPECT_EQ(manager->runningJobCount(), 1u) << "another service's error is not the contact service's";
  // The job is not merely still listed: it can finish as usual after the foreign error.
  contacts->announce("Later");
  runUntilIdle();
  ASSERT_EQ(prompts().size(), 2u);
  EXPECT_EQ(describe(prompts()[1]), kOneImported);
}

// --- The manager and its result prompt --------------------------------------------------------

class ImportManagerTest : public ImportJobTest {};

// Runs each file through the manager to the prompt on screen. The default group is seeded, so each
// job ends inside importFile and only the prompt is left for the event loop.
TEST_F(ImportManagerTest, ResultPromptOfEachOutcome) {
  contacts->seedGroup("Imported Contacts", "Imported Contacts", ondrasim::GroupKind::User);
  std::string tooLarge = "Name,E-mail\r\n";
  // 81920 bytes are 80 * 1024, exactly the limit, and are already refused; the file one byte
  // shorter is read. The limit itself is therefore outside the accepted range.
  tooLarge.resize(81920, 'x');
  std::string justUnder = "Name,E-mail\r\nBig,big@example.com\r\n";
  // Padded with spaces, so the file reaches 81919 bytes and still holds just one contact.
  justUnder.resize(81919, ' ');
  struct Case {
    const char* name;
    std::string bytes;
    const char* prompt;
  } cases[] = {
      {"one.vcf", kVCard, "1 contact successfully imported into Quillo. |   | 2"},
      {"two.csv", kCsv, "2 contacts successfully imported into Quillo. |   | 2"},
      {"under.csv", justUnder, "1 contact successfully imported into Quillo. |   | 2"},
      {"large.csv", tooLarge, "There was an error with the import. | Your file exceeds the limit of 80 KB. | 3"},
      {"large.xml", std::string(81920, ' '),
       "There was an error with the import. | Your file exceeds the limit of 80 KB. | 3"},
      {"header-only.csv", "Name,E-mail\r\n",
       "There was an error with the import. | Re-export the file and then try again. | 3"},
      {"notes.txt", kCsv, "There was an error with the import. | Re-export the file and then try again. | 3"},
      {"broken.xml", "<buddylist><group>",
       "There was an error with the import. | Re-export the file and then try again. | 3"},
  };
  // An arbitrary value: the test only compares it with the parent the prompt was given.
  HWND hub = reinterpret_cast<HWND>(0x4242);
  context->setHubWindow(hub);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row expects exactly one prompt, so those of the row before are removed.
    runtime.prompts().clear();
    manager->importFile(file(c.name, c.bytes), contacts);
    EXPECT_TRUE(prompts().empty()) << "the prompt comes on a later turn";
    runUntilIdle();
    ASSERT_EQ(prompts().size(), 1u);
    const auto& shown = prompts()[0];
    EXPECT_EQ(describe(shown), c.prompt);
    EXPECT_EQ(std::wstring(shown.info.title), L"Quillo");
    EXPECT_EQ(shown.parent, hub);
    EXPECT_EQ(shown.flag, 1);
    EXPECT_EQ(shown.info.flags, 0);
    EXPECT_EQ(shown.info.option2, 0);
    EXPECT_EQ(shown.info.option3, 1);
    EXPECT_EQ(shown.info.note, nullptr);
    EXPECT_EQ(manager->runningJobCount(), 0u);
  }
  // Checked after all rows, so a reference kept by any one of them would show.
  EXPECT_EQ(runtime.prompts().refCount(), 0u) << "the prompt service is released after each prompt";
}

// The version check compares the library with the version the module was built against: the
// library it was built with gives no warning.
TEST_F(ImportManagerTest, LibxmlItWasBuiltWithGivesNoVersionWarning) {
  for (const auto& message : runtime.logMessages(0)) EXPECT_EQ(message.find(L"libxml"), std::wstring::npos) << message;
}

// Calls the prompt builder directly with a count. Zero takes the plural as well, although an
// import that hands over no contact ends with the error prompt instead.
TEST_F(ImportManagerTest, ZeroAndLargerCountsUseThePluralMessage) {
  for (int value : {0, 2, 120}) {
    PromptInfo info = ImportContactsFromFile::makeImportResultPrompt(context, value);
    EXPECT_EQ(std::wstring(info.text), std::to_wstring(value) + L" contacts successfully imported into Quillo.");
  }
  // 81920 / 1024 = 80, so the size moves up one unit to KB, while 1023 stays in bytes.
  auto size = ImportContactsFromFile::formatFileSize(81920);
  EXPECT_EQ(size.number, 80u);
  EXPECT_EQ(size.unit, L"KB");
  EXPECT_EQ(ImportContactsFromFile::formatFileSize(1023).unit, L"B");
  EXPECT_EQ(ImportContactsFromFile::formatFileSize(5ull << 40).unit, L"TB");
  // TB is the largest unit: 5 * 2^50 bytes are not carried further and come out as 5 * 1024 = 5120
  // TB.
  EXPECT_EQ(ImportContactsFromFile::formatFileSize(5ull << 50).number, 5u * 1024);
}

TEST_F(ImportManagerTest, NothingHappensOrIsShownWithoutItsServices) {
  const std::wstring path = file("people.csv", kCsv);
  // With the group in place the jobs end inside importFile, so only the prompt step can still be
  // affected by what is taken away.
  contacts->seedGroup("Imported Contacts", "Imported Contacts", ondrasim::GroupKind::User);

  // Without a contact service the import does nothing, not even an error prompt.
  manager->importFile(path, nullptr);
  runUntilIdle();
  EXPECT_TRUE(prompts().empty());

  // Without a prompt service, or once the context has ended, the job is forgotten all the same.
  runtime.setInterfaceAvailable(IID_IQuilloPrompt, false);
  manager->importFile(path, contacts);
  runUntilIdle();
  EXPECT_TRUE(prompts().empty());
  EXPECT_EQ(manager->runningJobCount(), 0u);
  runtime.setInterfaceAvailable(IID_IQuilloPrompt, true);

  manager->importFile(path, contacts);
  // The job has finished but its prompt step is still queued, so the step itself has to cope with
  // the context being gone.
  context.reset();
  runUntilIdle();
  EXPECT_TRUE(prompts().empty());
  EXPECT_EQ(manager->runningJobCount(), 0u);

  // A report of a job the manager does not hold shows nothing.
  RecordingManager recorder;
  auto stranger = makeJob(recorder);
  // The job was made by the test and not by importFile, so the manager finds no entry for it.
  manager->jobDone(stranger);
  runUntilIdle();
  EXPECT_TRUE(prompts().empty());
}

TEST_F(ImportManagerTest, ReadersWithoutAContextReadNothing) {
  std::vector<ImportContactsFromFile::ImportBuddy*> buddies;
  std::vector<std::wstring> groups;
  // The reader does its work in the constructor, so the result can be asked for at once. The empty
  // last argument is the context; without it the reader fails and leaves both lists as they were.
  ImportContactsFromFile::ProcessCSVFile reader(file("people.csv", kCsv), &buddies, &groups, {});
  EXPECT_EQ(reader.getLastError(), PARSE_RESULT_FAILURE);
  EXPECT_TRUE(buddies.empty());
  EXPECT_TRUE(groups.empty());
}

// The lists belong to the caller and are added to: Team is there already and is not repeated. Ana,
// listed in two groups, becomes one buddy with her first display name.
TEST_F(ImportManagerTest, ReadersAppendWideBuddiesOnceEach) {
  std::vector<ImportContactsFromFile::ImportBuddy*> buddies;
  std::vector<std::wstring> groups{L"Team"};
  ImportContactsFromFile::ProcessXMLFile reader(
      file("two.xml", buddyListXml({"Team=ana@example.com/Ana \xC3\x85kesson", "R\xC3\xA9seau=ana@example.com/X"})),
      &buddies, &groups, context);
  EXPECT_EQ(reader.getLastError(), PARSE_RESULT_SUCCESS);
  EXPECT_EQ(groups, (std::vector<std::wstring>{L"Team", L"R\u00e9seau"}));
  ASSERT_EQ(buddies.size(), 1u);
  EXPECT_EQ(buddies[0]->getUri(), L"ana@example.com");
  EXPECT_EQ(buddies[0]->getDisplayName(), L"Ana \u00c5kesson");
  // Group indexes start at 0, so with two groups index 1 is the last valid one; 2 and -1 give an
  // empty name instead of failing.
  EXPECT_EQ(buddies[0]->getGroupCount(), 2);
  EXPECT_EQ(buddies[0]->getGroup(1), L"R\u00e9seau");
  EXPECT_EQ(buddies[0]->getGroup(2), L"");
  EXPECT_EQ(buddies[0]->getGroup(-1), L"");
  // The reader allocates the buddies and leaves them to the caller, who has to delete them.
  for (auto* buddy : buddies) delete buddy;
}

}  // namespace
}  // namespace importtest

namespace importtest {
namespace {

// A job whose reading gives out, as an allocation or a conversion can.
class ThrowingReadJob : public ImportFromFileJobGroup {
 public:
  using ImportFromFileJobGroup::ImportFromFileJobGroup;
  // Throws before anything is read, so the job has to turn an exception from inside its own
  // reading into a normal failed end.
  void readFile() override { throw std::bad_alloc(); }
};

// Lets the manager create the throwing job through its usual factory interface, so importFile
// itself runs unchanged.
class ThrowingReadFactory : public ImportContactsFromFile::IImportFromFileJobFactory {
 public:
  std::shared_ptr<ImportContactsFromFile::IImportFromFileJob> CreateJob(
      std::shared_ptr<OndraUnified::ContactService> contactService,
      ImportContactsFromFile::IImportContactsFromFile* manager) const override {
    return std::make_shared<ThrowingReadJob>(std::move(contactService), manager);
  }
};

// An exception while reading must neither leave importFile nor keep the job listed, since a listed
// path is ignored on the next import.
TEST_F(ImportManagerTest, ReadThatThrowsEndsTheJobWithTheErrorPrompt) {
  manager->setFactory(std::make_shared<ThrowingReadFactory>());
  const std::wstring path = file("people.csv", kCsv);
  manager->importFile(path, contacts);
  EXPECT_EQ(manager->runningJobCount(), 0u) << "unlisted, so the path is not blocked";
  runUntilIdle();
  ASSERT_EQ(prompts().size(), 1u);
  EXPECT_EQ(describe(prompts()[0]), kErrorPrompt);
  EXPECT_TRUE(contacts->handOvers().empty());
  // The factory still makes throwing jobs, so this import fails too; its second prompt shows that
  // the path was accepted again.
  manager->importFile(path, contacts);
  runUntilIdle();
  EXPECT_EQ(prompts().size(), 2u);
}

TEST_F(ImportManagerTest, SignOutEndsAWaitingJobWhichALaterImportDoesNotRevive) {
  contacts->manualAnnouncements = true;
  manager->importFile(file("first.xml", buddyListXml({"Later=first@example.com/First"})), contacts);
  ASSERT_EQ(manager->runningJobCount(), 1u);
  // The job is unlisted within this call, before the event loop runs.
  manager->loggedOut();
  EXPECT_EQ(manager->runningJobCount(), 0u);
  runUntilIdle();
  EXPECT_TRUE(prompts().empty());

  // The next import asks for the same group; its announcement reaches only the new job.
  manager->importFile(file("second.xml", buddyListXml({"Later=second@example.com/Second"})), contacts);
  contacts->announce("Later");
  runUntilIdle();
  ASSERT_EQ(prompts().size(), 1u);
  EXPECT_EQ(describe(prompts()[0]), "1 contact successfully imported into Quillo. |   | 2");
  EXPECT_EQ(contacts->handOvers(), std::vector<std::string>{"contact second@example.com|Second"});
}

// kCsv gives two contacts. One refusal leaves a count of 1 and a success prompt; two refusals
// leave 0, which is shown as an error and not as "0 contacts".
TEST_F(ImportManagerTest, RefusedContactsAreNotCountedAndAllRefusedIsAnError) {
  contacts->seedGroup("Imported Contacts", "Imported Contacts", ondrasim::GroupKind::User);
  struct Case {
    int refusals;
    const char* prompt;
  } cases[] = {
      {1, "1 contact successfully imported into Quillo. |   | 2"},
      {2, kErrorPrompt},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusals);
    runtime.prompts().clear();
    ondrasim::InjectedError refusal;
    // The number of addContacts calls that fail; calls beyond it succeed.
    refusal.count = c.refusals;
    sim->injectError("addContacts", refusal);
    // Each round writes a file of its own, people0.csv and then people1.csv.
    manager->importFile(file("people" + std::to_string(round++) + ".csv", kCsv), contacts);
    runUntilIdle();
    ASSERT_EQ(prompts().size(), 1u);
    EXPECT_EQ(describe(prompts()[0]), c.prompt);
  }
}

// The prompt is shown on a later turn, so the module must not be unloaded in between. The queued
// step counts as one live object until it has run.
TEST_F(ImportManagerTest, QueuedResultStepKeepsTheModuleLoaded) {
  contacts->seedGroup("Imported Contacts", "Imported Contacts", ondrasim::GroupKind::User);
  // Taken after the setup, so objects the fixture already holds do not enter the comparison.
  const ULONG before = g_liveObjectCount;
  manager->importFile(file("one.vcf", kVCard), contacts);
  EXPECT_EQ(g_liveObjectCount, before + 1) << "the queued prompt step holds a module lock";
  runUntilIdle();
  // Back at the starting value: the lock goes with the step, and showing the prompt leaves no
  // object behind.
  EXPECT_EQ(g_liveObjectCount, before);
  EXPECT_EQ(prompts().size(), 1u);
}

}  // namespace
}  // namespace importtest
