// The fixture of the import job and manager tests: the UI loop with its manual clock, the
// framework sim with a contact service that records what the import asks of it, the simulated
// host runtime with its prompts, a service context over both, and a manager of the test's own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ztcontext.h"
#include "hostsim/pluginruntime.h"
#include "import/importcontactsfromfile.h"
#include "importtestsupport.h"
#include "ondra/sim/simframework.h"
#include "ondra/sim/simservices.h"
#include "uiloopfixture.h"

namespace importtest {

// The sim's contact service, recording the calls an import makes ("create-group NAME",
// "contact ADDRESS|NAME", "add-to-groups ADDRESS|NAME|G1,G2", "observe", "unobserve"). With
// manual announcements, group creations are only recorded and the test announces groups itself,
// in any order, through announce().
class RecordingContactService : public ondrasim::SimContactService {
 public:
  using ondrasim::SimContactService::SimContactService;

  std::vector<std::string> calls;
  bool manualAnnouncements = false;
  bool syncAnnouncements = false;         // announce a created group inside createContactGroup
  std::vector<std::string> hiddenGroups;  // names that lookups no longer find

  void createContactGroup(const std::string& name) override;
  std::shared_ptr<OndraUnified::ContactGroup> getContactGroupByName(const std::string& name) override;
  std::shared_ptr<OndraUnified::Contact> createContact(const std::string& address,
                                                       const std::string& displayName) override;
  void addContactToGroups(const std::string& address, const OndraUnified::StringList& groupNames,
                          const std::string& displayName, const OndraUnified::StringList& groupIds) override;
  void addObserver(const std::shared_ptr<OndraUnified::ContactServiceObserver>& observer) override;
  void removeObserver(const std::shared_ptr<OndraUnified::ContactServiceObserver>& observer) override;

  // Adds the group to the roster and tells the observers, now.
  void announce(const std::string& name);
  // The calls that hand contacts over.
  std::vector<std::string> handOvers() const;
  // "NAME: ADDRESS, ADDRESS" for a roster group, members in order; "" when there is none.
  std::string members(const std::string& groupName) const;

 private:
  ondrasim::CallbackList<OndraUnified::ContactServiceObserver> m_mine;
  int m_nested = 0;  // the sim's own calls inside a recorded one are not recorded
};

// A manager that only records the reports of a job driven by the test.
class RecordingManager : public ImportContactsFromFile::IImportContactsFromFile {
 public:
  void importFile(const std::wstring&, std::shared_ptr<OndraUnified::ContactService>) override {}
  void setFactory(std::shared_ptr<ImportContactsFromFile::IImportFromFileJobFactory>) override {}
  void jobDone(std::shared_ptr<ImportContactsFromFile::IImportFromFileJob> job) override;

  struct Report {
    bool done = false;
    int count = 0;
    int error = 0;
  };
  std::vector<Report> reports;
  // Dropped at the report, as the real manager drops its list entry.
  std::shared_ptr<ImportContactsFromFile::IImportFromFileJob> held;
  // Whether the job still lived once every reference but its own was gone.
  bool aliveAfterDrop = false;
};

class ImportJobTest : public UiLoopTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file of the test's own folder and answers its path.
  std::wstring file(const std::string& name, const std::string& bytes) const;
  // A job of the factory reporting to `recorder`.
  std::shared_ptr<ImportContactsFromFile::IImportFromFileJob> makeJob(RecordingManager& recorder);
  const std::vector<hostsim::ShownPrompt>& prompts() { return runtime.prompts().shown(); }
  // "text | detail | kind" of a shown prompt.
  static std::string describe(const hostsim::ShownPrompt& prompt);

  hostsim::PluginRuntime runtime;
  std::shared_ptr<ondrasim::SimFramework> sim;
  std::shared_ptr<RecordingContactService> contacts;
  std::shared_ptr<ZTContext> context;
  std::unique_ptr<ImportContactsFromFile::ImportContactsFromFile> manager;
  TempDir dir;
};

// An XML contact list of the given groups, each "NAME=address/Display,address/Display".
std::string buddyListXml(const std::vector<std::string>& groups);

}  // namespace importtest
