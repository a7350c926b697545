// The import of contacts from CSV, XML and vCard files, as other parts of the host process reach
// it: the process-wide import manager starts one job per file, keeps the running jobs and shows
// the result of each in a host prompt.
//
// Protocol: getInstance, setContext with the plug-in's service context, then importFile for each
// file the user picks. Everything runs on the UI thread. importFile answers nothing; the job
// reports to the manager (jobDone), possibly before importFile returns, and the manager shows the
// result on a later turn of the UI loop. While a file's job runs, importing the same path again
// is ignored. A job that waits for a group the contact service never announces keeps waiting
// until sign-out (loggedOut), which ends every running job without a prompt.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "core/safecallbacks.h"
#include "import/importexport.h"
#include "ondra/callbacks.h"
#include "ondra/contactservice.h"

class ZTContext;

namespace ImportContactsFromFile {

class IImportFromFileJob;
class IImportFromFileJobFactory;

class IMPORT_CONTACTS_API IImportContactsFromFile {
 public:
  IImportContactsFromFile() = default;
  IImportContactsFromFile(const IImportContactsFromFile&) = default;
  IImportContactsFromFile& operator=(const IImportContactsFromFile&) = default;
  virtual ~IImportContactsFromFile() = default;

  virtual void importFile(const std::wstring& path, std::shared_ptr<OndraUnified::ContactService> contactService) = 0;
  virtual void setFactory(std::shared_ptr<IImportFromFileJobFactory> factory) = 0;
  // A job reports its end (success or failure) exactly once.
  virtual void jobDone(std::shared_ptr<IImportFromFileJob> job) = 0;
};

// Awaits the announcement of one group that a job asked the contact service to create.
class IMPORT_CONTACTS_API IImportFromFileGroupObserver : public OndraUnified::ContactServiceObserver {
 public:
  IImportFromFileGroupObserver() = default;
  IImportFromFileGroupObserver(const IImportFromFileGroupObserver&) = default;
  IImportFromFileGroupObserver& operator=(const IImportFromFileGroupObserver&) = default;
  ~IImportFromFileGroupObserver() override = default;
};

class IMPORT_CONTACTS_API IImportFromFileJob {
 public:
  IImportFromFileJob() = default;
  IImportFromFileJob(const IImportFromFileJob&) = default;
  IImportFromFileJob& operator=(const IImportFromFileJob&) = default;
  virtual ~IImportFromFileJob() = default;

  // Reads the file and starts handing its contacts over; false when it reported a failure.
  virtual bool StartJobFromFile(const std::wstring& path) = 0;
  virtual bool isDone() const = 0;
  virtual int getImportCount() const = 0;
  virtual void setContext(std::shared_ptr<ZTContext> context) = 0;
  virtual void onGroupCreated(std::shared_ptr<IImportFromFileGroupObserver> observer) = 0;
  virtual std::wstring getFilePath() const = 0;
  virtual int getError() const = 0;
  // The user signed out: the job stops waiting, hands nothing over and reports nothing.
  virtual void abandon() {}
};

class IMPORT_CONTACTS_API IImportFromFileJobFactory {
 public:
  IImportFromFileJobFactory() = default;
  IImportFromFileJobFactory(const IImportFromFileJobFactory&) = default;
  IImportFromFileJobFactory& operator=(const IImportFromFileJobFactory&) = default;
  virtual ~IImportFromFileJobFactory() = default;

  virtual std::shared_ptr<IImportFromFileJob> CreateJob(std::shared_ptr<OndraUnified::ContactService> contactService,
                                                        IImportContactsFromFile* manager) const = 0;
};

// Part of the exported interface; nothing in the module makes or calls one.
class IMPORT_CONTACTS_API IImportFromFileGroupObserverFactory {
 public:
  IImportFromFileGroupObserverFactory() = default;
  IImportFromFileGroupObserverFactory(const IImportFromFileGroupObserverFactory&) = default;
  IImportFromFileGroupObserverFactory& operator=(const IImportFromFileGroupObserverFactory&) = default;
  virtual ~IImportFromFileGroupObserverFactory() = default;

  virtual std::shared_ptr<IImportFromFileGroupObserver> createObserver() = 0;
};

class IMPORT_CONTACTS_API ImportFromFileJobFactory : public IImportFromFileJobFactory {
 public:
  std::shared_ptr<IImportFromFileJob> CreateJob(std::shared_ptr<OndraUnified::ContactService> contactService,
                                                IImportContactsFromFile* manager) const override;
};

class IMPORT_CONTACTS_API ImportContactsFromFile : public IImportContactsFromFile,
                                                   public enable_safe_bind_from_this<ImportContactsFromFile> {
 public:
  // The manager of the process, made on first use (safe against concurrent first calls) and
  // destroyed when the module unloads.
  static ImportContactsFromFile* getInstance();

  // A manager of its own (tests); the process uses getInstance.
  ImportContactsFromFile();
  ImportContactsFromFile(const ImportContactsFromFile&) = delete;
  ImportContactsFromFile& operator=(const ImportContactsFromFile&) = delete;
  ~ImportContactsFromFile() override;

  // Kept weakly; replaces the previous context.
  void setContext(std::shared_ptr<ZTContext> context);
  bool hasContext() const { return !m_context.expired(); }

  void importFile(const std::wstring& path, std::shared_ptr<OndraUnified::ContactService> contactService) override;
  void setFactory(std::shared_ptr<IImportFromFileJobFactory> factory) override;
  void jobDone(std::shared_ptr<IImportFromFileJob> job) override;

  // The result prompt of a finished job: the number imported, or -1 / -2 for a failure.
  void onImportFinished(int value);
  // Sign-out: every running job is abandoned and unlisted; none of them shows a prompt.
  void loggedOut();

  std::size_t runningJobCount() const { return m_jobs.size(); }

 private:
  std::list<std::shared_ptr<IImportFromFileJob>> m_jobs;  // in the order they were started
  std::shared_ptr<IImportFromFileJobFactory> m_factory;
  std::weak_ptr<ZTContext> m_context;
  // What libxml2's version check said, logged once a context (and so the host log) is known.
  std::string m_libxmlVersionMessage;
};

}  // namespace ImportContactsFromFile
