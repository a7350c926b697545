// One import of one contacts file: the reader its extension selects reads the whole file, every
// group the file names that the contact service lacks is created and awaited, then the contacts
// are handed to the service in their groups and the job reports to the import manager.
//
// Made by ImportFromFileJobFactory in shared ownership; the manager's list owns the job until it
// reports. Each missing group is awaited by one ImportFromFileGroupObserver that the job owns and
// the contact service holds weakly. While it waits the job also listens to the framework's
// service errors: a contact-service error means a creation it asked for failed, and the job ends
// with the error prompt. A job still waiting after kGroupWaitMs gives up the same way, so a
// creation that is never answered does not keep the file's path blocked. Either way it hands
// nothing over. A read that throws ends the job as a failure.
// Contacts the service refuses are not counted; when none is taken the job reports a failure.
// UI thread only, including the service's group notifications.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/pluginruntime.h"
#include "import/importbuddy.h"
#include "import/importcontactsfromfile.h"
#include "import/processcontactsfile.h"
#include "ondra/scopedconnection.h"
#include "ondra/systemservice.h"
#include "plexa/oneshottimer.h"

namespace ImportContactsFromFile {

class IMPORT_CONTACTS_API ImportFromFileJobGroup : public IImportFromFileJob,
                                                   public std::enable_shared_from_this<ImportFromFileJobGroup> {
 public:
  // How long a job waits for the groups it asked the contact service to create.
  static constexpr UINT kGroupWaitMs = 30000;

  ImportFromFileJobGroup(std::shared_ptr<OndraUnified::ContactService> contactService,
                         IImportContactsFromFile* manager);
  ImportFromFileJobGroup(const ImportFromFileJobGroup&) = delete;
  ImportFromFileJobGroup& operator=(const ImportFromFileJobGroup&) = delete;
  ~ImportFromFileJobGroup() override;

  bool StartJobFromFile(const std::wstring& path) override;
  bool isDone() const override { return m_done; }
  // The contacts handed to the contact service, each counted once.
  int getImportCount() const override { return m_importCount; }
  void setContext(std::shared_ptr<ZTContext> context) override { m_context = context; }
  void onGroupCreated(std::shared_ptr<IImportFromFileGroupObserver> observer) override;
  std::wstring getFilePath() const override { return m_filePath; }
  int getError() const override { return m_error; }
  void abandon() override;

  // The reader of the file's extension ("csv", "xml", "vcf", in any case); none for another.
  virtual void readFile();
  void addBuddies();

  const std::vector<ImportBuddy*>& buddies() const { return m_buddies; }
  const std::vector<std::wstring>& groupNames() const { return m_groupNames; }

 private:
  void finish();
  void report();
  bool awaitingGroups() const;
  void releaseObservers();
  // Ends the job as a failure with this result.
  void fail(int error);
  // Listens for the service's failure and starts the time limit, before any group is asked for.
  void watchGroupCreation();
  // The host's runtime, for log records; none once the context has ended.
  IPluginRuntime* runtime() const;
  void onServiceErrors(bool flag, const OndraUnified::SharedList<OndraUnified::ServiceEvent>& added,
                       const OndraUnified::SharedList<OndraUnified::ServiceEvent>& removed);
  void onGroupWaitOver();

  std::weak_ptr<ZTContext> m_context;
  std::shared_ptr<OndraUnified::ContactService> m_contactService;
  // One per group being created; emptied when its group has been announced.
  std::vector<std::shared_ptr<IImportFromFileGroupObserver>> m_observers;
  std::wstring m_filePath;
  IImportContactsFromFile* m_manager;   // not owned: the manager outlives every job
  bool m_done = false;                  // contacts handed over and reported
  bool m_ended = false;                 // reported or abandoned: nothing more happens
  bool m_creatingGroups = false;        // inside StartJobFromFile's creation loop
  std::vector<ImportBuddy*> m_buddies;  // owned; file order
  std::vector<std::wstring> m_groupNames;
  std::unique_ptr<ProcessContactsFile> m_reader;
  OndraUnified::ScopedConnection m_serviceErrors;
  plexa::OneShotTimer m_groupWait;
  int m_error = 0;
  int m_importCount = 0;
};

class IMPORT_CONTACTS_API ImportFromFileGroupObserver
    : public IImportFromFileGroupObserver,
      public std::enable_shared_from_this<ImportFromFileGroupObserver> {
 public:
  ImportFromFileGroupObserver(std::shared_ptr<OndraUnified::ContactService> contactService, IImportFromFileJob* job,
                              std::string groupName);

  void onContactGroupsAdded(const OndraUnified::SharedList<OndraUnified::ContactGroup>& added,
                            const OndraUnified::SharedList<OndraUnified::ContactGroup>& removed) override;

  const std::string& groupName() const { return m_groupName; }
  // The job is ending: later announcements reach nobody.
  void detach() { m_job = nullptr; }

 private:
  std::shared_ptr<OndraUnified::ContactService> m_contactService;
  IImportFromFileJob* m_job;  // not owned: the job owns its observers and detaches them as it ends
  std::string m_groupName;    // exact, as the job asked for its creation
};

}  // namespace ImportContactsFromFile
