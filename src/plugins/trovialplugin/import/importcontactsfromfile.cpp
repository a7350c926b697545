#include "import/importcontactsfromfile.h"

#include <libxml/xmlversion.h>

#include "core/ztcontext.h"
#include "import/importfromfilejobgroup.h"
#include "import/importresultprompt.h"
#include "quilloutils/windowsmessagequeuehelper.h"

namespace ImportContactsFromFile {

std::shared_ptr<IImportFromFileJob> ImportFromFileJobFactory::CreateJob(
    std::shared_ptr<OndraUnified::ContactService> contactService, IImportContactsFromFile* manager) const {
  return std::make_shared<ImportFromFileJobGroup>(std::move(contactService), manager);
}

ImportContactsFromFile* ImportContactsFromFile::getInstance() {
  static ImportContactsFromFile instance;
  return &instance;
}

ImportContactsFromFile::ImportContactsFromFile() {
  xmlCheckVersion(21501);
  setFactory(std::make_shared<ImportFromFileJobFactory>());
}

ImportContactsFromFile::~ImportContactsFromFile() = default;

void ImportContactsFromFile::setContext(std::shared_ptr<ZTContext> context) { m_context = context; }

void ImportContactsFromFile::setFactory(std::shared_ptr<IImportFromFileJobFactory> factory) {
  m_factory = std::move(factory);
}

void ImportContactsFromFile::importFile(const std::wstring& path,
                                        std::shared_ptr<OndraUnified::ContactService> contactService) {
  if (!contactService || !m_factory) return;
  for (const auto& running : m_jobs) {
    if (running->getFilePath() == path) return;  // that file is being imported
  }
  std::shared_ptr<ZTContext> context = m_context.lock();
  std::shared_ptr<IImportFromFileJob> job = m_factory->CreateJob(std::move(contactService), this);
  if (!job) return;
  // In the list before it starts: the job may report from inside StartJobFromFile.
  m_jobs.push_back(job);
  job->setContext(context);
  job->StartJobFromFile(path);
}

void ImportContactsFromFile::jobDone(std::shared_ptr<IImportFromFileJob> job) {
  if (!job) return;
  const std::wstring path = job->getFilePath();
  for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it) {
    if ((*it)->getFilePath() != path) continue;
    const int value = job->isDone() ? job->getImportCount() : job->getError();
    quilloutils::WindowsMessageQueueHelper::dispatchForExecution(
        safe_bind([value](ImportContactsFromFile* self) { self->onImportFinished(value); }));
    m_jobs.erase(it);
    return;
  }
}

void ImportContactsFromFile::onImportFinished(int value) {
  std::shared_ptr<ZTContext> context = m_context.lock();
  if (!context) return;
  showImportResultPrompt(context, value);
}

}  // namespace ImportContactsFromFile
