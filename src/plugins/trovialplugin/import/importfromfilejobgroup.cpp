/*
 * Runs one import from file path to report. StartJobFromFile picks a reader by extension, and that
 * reader fills m_buddies and m_groupNames while it is being constructed; groups the contact
 * service lacks are then created, with one observer each. An announcement empties its observer's
 * entry in m_observers, and the last one leads to finish, which hands the contacts over. A service
 * error, the time limit or a file without contacts leads to fail instead. m_ended is set before
 * the job reports, so the first event to settle the outcome wins and later callbacks return
 * without effect.
 */
#include "import/importfromfilejobgroup.h"

#include "core/safecallbacks.h"
#include "core/serviceaccessors.h"
#include "core/ztcontext.h"
#include "plexa/log.h"
#include "quilloutils/stringutils.h"

namespace ImportContactsFromFile {

ImportFromFileJobGroup::ImportFromFileJobGroup(std::shared_ptr<OndraUnified::ContactService> contactService,
                                               IImportContactsFromFile* manager)
    : m_contactService(std::move(contactService)), m_manager(manager) {}

// The readers only add buddies through a pointer to m_buddies; the job owns and deletes them.
// Observers are released first, so that none keeps its plain pointer to a job that is going away.
ImportFromFileJobGroup::~ImportFromFileJobGroup() {
  releaseObservers();
  for (ImportBuddy* buddy : m_buddies) delete buddy;
}

namespace {
// A service event counts against a waiting job only if it carries this service id.
constexpr int kContactServiceId = 1100;
constexpr const wchar_t* kStartTag = L"ImportContactsFromFile::ImportFromFileJobGroup::StartJobFromFile";
constexpr const wchar_t* kGroupsTag = L"ImportContactsFromFile::ImportFromFileJobGroup::onGroupCreated";
}  // namespace

// Runs from abandon, fail and the destructor; a second run finds nothing left to release. Entries
// are emptied but stay in the vector, so awaitingGroups answers false afterwards.
void ImportFromFileJobGroup::releaseObservers() {
  m_serviceErrors.reset();
  m_groupWait.cancel();
  for (auto& observer : m_observers) {
    if (!observer) continue;
    // The observer holds a plain pointer to the job, so it is cleared before the service is told:
    // an observer that somebody still holds then has no job to call. The cast is needed because
    // the interface type has no detach.
    if (auto own = std::dynamic_pointer_cast<ImportFromFileGroupObserver>(observer)) own->detach();
    if (m_contactService) m_contactService->removeObserver(observer);
    observer.reset();
  }
}

void ImportFromFileJobGroup::abandon() {
  m_ended = true;
  releaseObservers();
}

// The order matters: the error is stored before report, so that getError already answers inside
// jobDone, and whatever could call back is released first. m_done stays false, which tells a
// failure from a completed import.
void ImportFromFileJobGroup::fail(int error) {
  m_error = error;
  m_ended = true;
  releaseObservers();
  report();
}

void ImportFromFileJobGroup::readFile() {
  // Only the text after the last dot counts: "friends.2.CSV" gives "csv". For "friends.txt" no
  // branch matches, m_reader stays null and m_buddies empty, which StartJobFromFile turns into a
  // failure.
  std::wstring::size_type dot = m_filePath.rfind(L'.');
  std::wstring extension =
      quilloutils::toLowercase(dot == std::wstring::npos ? m_filePath : m_filePath.substr(dot + 1));
  if (extension == L"vcf") {
    m_reader = std::make_unique<ProcessVCardFile>(m_filePath, &m_buddies, &m_groupNames, m_context);
  } else if (extension == L"csv") {
    m_reader = std::make_unique<ProcessCSVFile>(m_filePath, &m_buddies, &m_groupNames, m_context);
  } else if (extension == L"xml") {
    m_reader = std::make_unique<ProcessXMLFile>(m_filePath, &m_buddies, &m_groupNames, m_context);
  }
}

bool ImportFromFileJobGroup::StartJobFromFile(const std::wstring& path) {
  // Reporting lets the manager drop its reference; the job lives on until this call returns.
  std::shared_ptr<ImportFromFileJobGroup> keepAlive = weak_from_this().lock();
  m_filePath = path;
  IPluginRuntime* runtime = this->runtime();
  try {
    readFile();
  } catch (const std::exception& error) {
    // Memory or a conversion gave out: nothing of the file is handed over.
    PLEXA_LOG_DETAIL(runtime, kStartTag,
                     L"Reading failed: " << quilloutils::toWideString(error.what()) << L" in file: " << path);
    // The reader may have thrown after adding some buddies. Clearing the vector after the deletes
    // keeps the destructor from deleting them again.
    for (ImportBuddy* buddy : m_buddies) delete buddy;
    m_buddies.clear();
    m_groupNames.clear();
    fail(PARSE_RESULT_FAILURE);
    return false;
  }

  if (m_buddies.empty()) {
    PLEXA_LOG_DETAIL(runtime, kStartTag, L"ImportFromXMLJobGroup Error: No buddy list found in file: " << path);
    // A reader's own error passes through, so -2 stays -2. An extension without a reader, or a
    // reader that succeeded but found no contacts, gives 0 here, which becomes
    // PARSE_RESULT_FAILURE.
    int readResult = m_reader ? static_cast<int>(m_reader->getLastError()) : 0;
    fail(readResult != 0 ? readResult : PARSE_RESULT_FAILURE);
    return false;
  }

  // A service may announce a group inside createContactGroup: the contacts are handed over only
  // once every missing group has been asked for.
  m_creatingGroups = true;
  std::vector<std::string> missing;
  for (const auto& name : m_groupNames) {
    if (m_ended) break;  // the service refused a creation at once
    std::string groupName = quilloutils::toString(name);
    if (m_contactService->getContactGroupByName(groupName)) continue;
    // The watch starts with the first missing group, once per job; when the service already has
    // every group, neither listener nor timer is set up.
    if (missing.empty()) watchGroupCreation();
    // The service finds group names ignoring case: "Work" and "work" are one group to create.
    bool asked = false;
    for (const auto& m : missing) asked = asked || quilloutils::caseInsensitiveStringEquals(m, groupName);
    if (asked) continue;
    missing.push_back(groupName);
    auto observer = std::make_shared<ImportFromFileGroupObserver>(m_contactService, this, groupName);
    // Listed before the creation too, because onGroupCreated looks for the observer's entry here
    // even when it is called from inside createContactGroup.
    m_observers.push_back(observer);
    // Registered before the creation is asked, so the announcement cannot be missed.
    m_contactService->addObserver(observer);
    m_contactService->createContactGroup(groupName);
  }
  m_creatingGroups = false;
  // If every group was announced inside the loop, onGroupCreated held back and the contacts are
  // handed over here. If one is still outstanding, its later announcement calls finish.
  if (!m_ended && !awaitingGroups()) finish();
  return true;
}

IPluginRuntime* ImportFromFileJobGroup::runtime() const {
  std::shared_ptr<ZTContext> context = m_context.lock();
  return context ? context->getPluginRuntime() : nullptr;
}

void ImportFromFileJobGroup::watchGroupCreation() {
  std::shared_ptr<ZTContext> context = m_context.lock();
  auto system = context ? ApiWrappers::getSystemService(context) : nullptr;
  auto notifiers = system ? system->getNotifiers() : nullptr;
  // Without notifiers, the time limit alone ends a wait for a creation that is never answered.
  if (notifiers) {
    m_serviceErrors.reset(
        notifiers->serviceEvents.connect(bindWeakMember(weak_from_this(), &ImportFromFileJobGroup::onServiceErrors)));
  }
  // The timer holds the job weakly, so a pending limit does not keep it alive. The lock then holds
  // it through the call, since reporting may drop the manager's reference.
  std::weak_ptr<ImportFromFileJobGroup> weak = weak_from_this();
  m_groupWait.start(kGroupWaitMs, [weak] {
    if (auto self = weak.lock()) self->onGroupWaitOver();
  });
}

void ImportFromFileJobGroup::onServiceErrors(bool, const OndraUnified::SharedList<OndraUnified::ServiceEvent>& added,
                                             const OndraUnified::SharedList<OndraUnified::ServiceEvent>&) {
  if (m_ended || !added) return;
  for (const auto& event : *added) {
    if (!event || event->getServiceId() != kContactServiceId) continue;
    // The service names no group in its error: while this job's creations are outstanding, its
    // error is taken as theirs, as the group dialogs take it for theirs.
    PLEXA_LOG_DETAIL(runtime(), kGroupsTag,
                     L"Group creation failed with error " << event->getErrorCode() << L" for file: " << m_filePath);
    // One failed creation ends the whole job. Leaving the loop at once matters: a second matching
    // event would report the job again.
    fail(PARSE_RESULT_FAILURE);
    return;
  }
}

void ImportFromFileJobGroup::onGroupWaitOver() {
  if (m_ended || !awaitingGroups()) return;
  PLEXA_LOG_DETAIL(runtime(), kGroupsTag,
                   L"Groups not announced within " << kGroupWaitMs << L" ms for file: " << m_filePath);
  fail(PARSE_RESULT_FAILURE);
}

bool ImportFromFileJobGroup::awaitingGroups() const {
  for (const auto& entry : m_observers) {
    if (entry) return true;
  }
  return false;
}

void ImportFromFileJobGroup::onGroupCreated(std::shared_ptr<IImportFromFileGroupObserver> observer) {
  std::shared_ptr<ImportFromFileJobGroup> keepAlive = weak_from_this().lock();
  // The contacts are handed over once; a late call, or one after sign-out, changes nothing.
  if (m_ended) return;
  for (auto& entry : m_observers) {
    // Matched by identity, since the observer passes itself; the parameter keeps it alive after
    // its entry is emptied.
    if (entry && entry == observer) {
      m_contactService->removeObserver(entry);
      entry.reset();
      break;
    }
  }
  // With two groups outstanding, the first announcement empties its entry and stops here; the
  // second finds none left and goes on to finish.
  if (m_creatingGroups || awaitingGroups()) return;
  finish();
}

void ImportFromFileJobGroup::finish() {
  // Set before the contacts are handed over, so that a notification the service raises during
  // addBuddies is ignored.
  m_ended = true;
  // Every group came: neither the service's errors nor the time limit concern the job any more.
  m_serviceErrors.reset();
  m_groupWait.cancel();
  addBuddies();
  // Every contact refused is a failure, not an import of none.
  if (m_importCount == 0) {
    fail(PARSE_RESULT_FAILURE);
    return;
  }
  m_done = true;
  report();
}

void ImportFromFileJobGroup::report() {
  if (m_manager) m_manager->jobDone(weak_from_this().lock());
}

// Runs once the missing groups have been announced, and looks groups up again by name. A buddy
// without groups is passed over and not counted; one in three groups counts once.
void ImportFromFileJobGroup::addBuddies() {
  for (const ImportBuddy* buddy : m_buddies) {
    const int groupCount = buddy->getGroupCount();
    const std::string address = quilloutils::toString(buddy->getUri());
    const std::string displayName = quilloutils::toString(buddy->getDisplayName());
    if (groupCount == 1) {
      auto group = m_contactService->getContactGroupByName(quilloutils::toString(buddy->getGroup(0)));
      if (!group) continue;
      auto contact = m_contactService->createContact(address, displayName);
      if (!contact || !group->addContact(contact)) continue;
      ++m_importCount;
    } else if (groupCount > 1) {
      auto groupNames = std::make_shared<std::vector<std::string>>();
      for (int i = 0; i < groupCount; ++i) groupNames->push_back(quilloutils::toString(buddy->getGroup(i)));
      m_contactService->addContactToGroups(address, groupNames, displayName,
                                           std::make_shared<std::vector<std::string>>());
      ++m_importCount;
    }
  }
}

ImportFromFileGroupObserver::ImportFromFileGroupObserver(std::shared_ptr<OndraUnified::ContactService> contactService,
                                                         IImportFromFileJob* job, std::string groupName)
    : m_contactService(std::move(contactService)), m_job(job), m_groupName(std::move(groupName)) {}

void ImportFromFileGroupObserver::onContactGroupsAdded(
    const OndraUnified::SharedList<OndraUnified::ContactGroup>& added,
    const OndraUnified::SharedList<OndraUnified::ContactGroup>& /*removed*/) {
  if (!added || !m_job) return;
  for (const auto& group : *added) {
    // Ignores case in step with the creation loop, where "Work" also stands for "work"; an exact
    // comparison could miss the announcement and leave the job waiting for its time limit.
    if (group && quilloutils::caseInsensitiveStringEquals(group->getName(), m_groupName)) {
      m_job->onGroupCreated(shared_from_this());
      return;
    }
  }
}

}  // namespace ImportContactsFromFile
