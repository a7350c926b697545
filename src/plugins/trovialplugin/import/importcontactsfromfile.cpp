/*
 * Runs imports of contact files and shows how each one ended. importFile gets a job from the
 * factory, lists it in m_jobs and starts it; jobDone takes it off the list and queues
 * onImportFinished, which opens the result prompt. loggedOut empties the list and abandons its
 * jobs. The context is held weakly and locked at each use, so setContext has to come first for a
 * prompt to appear.
 */
#include "import/importcontactsfromfile.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlversion.h>

#include <cstdarg>
#include <cstdio>

#include "core/moduleglobals.h"
#include "core/ztcontext.h"
#include "import/importfromfilejobgroup.h"
#include "import/importresultprompt.h"
#include "plexa/log.h"
#include "quilloutils/stringutils.h"
#include "quilloutils/windowsmessagequeuehelper.h"

namespace ImportContactsFromFile {

namespace {

void collectVersionMessage(void* text, const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  // Appended, since one complaint may arrive in several calls; each piece is cut at 255
  // characters.
  static_cast<std::string*>(text)->append(line);
}

// libxml2's version check complains through its generic error handler (stderr by default); the
// complaint is kept for the host log instead.
std::string checkLibxmlVersion() {
  std::string message;
  xmlGenericErrorFunc previous = xmlGenericError;
  void* previousContext = xmlGenericErrorContext;
  // The handler gets the address of a local string, so the previous pair must be back before the
  // return, or a later libxml2 error would write to a dead object.
  xmlSetGenericErrorFunc(&message, collectVersionMessage);
  xmlCheckVersion(LIBXML_VERSION);
  xmlSetGenericErrorFunc(previousContext, previous);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return message;
}

}  // namespace

std::shared_ptr<IImportFromFileJob> ImportFromFileJobFactory::CreateJob(
    std::shared_ptr<OndraUnified::ContactService> contactService, IImportContactsFromFile* manager) const {
  return std::make_shared<ImportFromFileJobGroup>(std::move(contactService), manager);
}

ImportContactsFromFile* ImportContactsFromFile::getInstance() {
  static ImportContactsFromFile instance;
  return &instance;
}

ImportContactsFromFile::ImportContactsFromFile() {
  // No context exists yet, so the complaint waits here until setContext can log it.
  m_libxmlVersionMessage = checkLibxmlVersion();
  setFactory(std::make_shared<ImportFromFileJobFactory>());
}

ImportContactsFromFile::~ImportContactsFromFile() = default;

void ImportContactsFromFile::setContext(std::shared_ptr<ZTContext> context) {
  m_context = context;
  // A null context leaves the message pending; once logged it is cleared, so later calls do not
  // repeat it.
  if (context && !m_libxmlVersionMessage.empty()) {
    PLEXA_LOG_INFO(context->getPluginRuntime(), L"ImportContactsFromFile::ImportContactsFromFile",
                   quilloutils::toWideString(m_libxmlVersionMessage));
    m_libxmlVersionMessage.clear();
  }
}

void ImportContactsFromFile::setFactory(std::shared_ptr<IImportFromFileJobFactory> factory) {
  m_factory = std::move(factory);
}

void ImportContactsFromFile::importFile(const std::wstring& path,
                                        std::shared_ptr<OndraUnified::ContactService> contactService) {
  if (!contactService || !m_factory) return;
  // jobDone finds a job by its path, so two listed jobs must not share one.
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
    // One number carries both outcomes: a finished job that imported 12 contacts passes 12, any
    // other its error code. It is read now because the queued step does not hold the job.
    const int value = job->isDone() ? job->getImportCount() : job->getError();
    // The queued step keeps the module loaded until it has run or been dropped.
    auto lock = std::make_shared<ModuleLock>();
    quilloutils::WindowsMessageQueueHelper::dispatchForExecution(
        safe_bind([value, lock](ImportContactsFromFile* self) { self->onImportFinished(value); }));
    // The erase invalidates the iterator, so the loop must end here.
    m_jobs.erase(it);
    return;
  }
}

void ImportContactsFromFile::loggedOut() {
  // Unlisted first: a job abandoned here cannot report into the list it is taken from.
  std::list<std::shared_ptr<IImportFromFileJob>> jobs;
  jobs.swap(m_jobs);
  // A jobDone call for one of these jobs no longer finds it in m_jobs and queues no prompt.
  for (const auto& job : jobs) job->abandon();
}

void ImportContactsFromFile::onImportFinished(int value) {
  // The context may have gone while the step was queued; the result is then dropped.
  std::shared_ptr<ZTContext> context = m_context.lock();
  if (!context) return;
  showImportResultPrompt(context, value);
}

}  // namespace ImportContactsFromFile
