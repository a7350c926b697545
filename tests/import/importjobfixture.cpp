/*
 * Lets a test run a contact import against a simulated contact service and compare the requests it
 * made. The recording overrides append a text line to `calls` and then forward to the sim, unless
 * the announcement flags replace the sim's group creation. Announcements can thus come from the
 * sim, from inside the creation call, or from the test through announce(). SetUp builds sim,
 * service, context and manager in that order, and TearDown releases them in reverse.
 */
#include "importjobfixture.h"

#include "import/importfromfilejobgroup.h"
#include "quilloutils/stringutils.h"

namespace importtest {

namespace {

// A null list gives the same "" as an empty one; {"A","B"} gives "A,B".
std::string joined(const OndraUnified::StringList& names) {
  std::string text;
  if (!names) return text;
  for (std::size_t i = 0; i < names->size(); ++i) text += (i ? "," : "") + (*names)[i];
  return text;
}

std::string bstrText(BSTR s) { return s ? quilloutils::toString(std::wstring(s, SysStringLen(s))) : "<null>"; }

}  // namespace

void RecordingContactService::createContactGroup(const std::string& name) {
  calls.push_back("create-group " + name);
  // This flag wins when both are set. The observers then hear of the group before the import's own
  // call has returned.
  if (syncAnnouncements) {
    announce(name);
  } else if (!manualAnnouncements) {
    SimContactService::createContactGroup(name);
  }
}

std::shared_ptr<OndraUnified::ContactGroup> RecordingContactService::getContactGroupByName(const std::string& name) {
  for (const auto& hidden : hiddenGroups) {
    if (hidden == name) return nullptr;
  }
  return SimContactService::getContactGroupByName(name);
}

std::shared_ptr<OndraUnified::Contact> RecordingContactService::createContact(const std::string& address,
                                                                              const std::string& displayName) {
  // A call made from within addContactToGroups is skipped here, as the add-to-groups line already
  // stands for it.
  if (m_nested == 0) calls.push_back("contact " + address + "|" + displayName);
  return SimContactService::createContact(address, displayName);
}

void RecordingContactService::addContactToGroups(const std::string& address, const OndraUnified::StringList& groupNames,
                                                 const std::string& displayName,
                                                 const OndraUnified::StringList& groupIds) {
  calls.push_back("add-to-groups " + address + "|" + displayName + "|" + joined(groupNames));
  ++m_nested;
  SimContactService::addContactToGroups(address, groupNames, displayName, groupIds);
  --m_nested;
}

void RecordingContactService::addObserver(const std::shared_ptr<OndraUnified::ContactServiceObserver>& observer) {
  calls.push_back("observe");
  // This second list next to the sim's lets announce() reach the observers directly, so
  // removeObserver has to take an observer out of both.
  m_mine.add(observer);
  SimContactService::addObserver(observer);
}

void RecordingContactService::removeObserver(const std::shared_ptr<OndraUnified::ContactServiceObserver>& observer) {
  calls.push_back("unobserve");
  m_mine.remove(observer);
  SimContactService::removeObserver(observer);
}

void RecordingContactService::announce(const std::string& name) {
  // The group enters the roster before the callbacks run, so an observer can look it up at once,
  // unless `hiddenGroups` names it.
  auto group = seedGroup(name, name, ondrasim::GroupKind::User);
  auto added = OndraUnified::makeList<OndraUnified::ContactGroup>({group});
  for (const auto& observer : m_mine.live()) observer->onContactGroupsAdded(added, nullptr);
}

std::vector<std::string> RecordingContactService::handOvers() const {
  std::vector<std::string> out;
  for (const auto& call : calls) {
    if (call.rfind("contact ", 0) == 0 || call.rfind("add-to-groups ", 0) == 0) out.push_back(call);
  }
  return out;
}

std::string RecordingContactService::members(const std::string& groupName) const {
  auto g = group(groupName);
  // A missing group gives "", an empty one "NAME:", and one with members a and b "NAME: a b".
  if (!g) return "";
  std::string text = groupName + ":";
  for (const auto& member : g->members()) text += " " + member->getId();
  return text;
}

void RecordingManager::jobDone(std::shared_ptr<ImportContactsFromFile::IImportFromFileJob> job) {
  // The report copies its values first, since the resets below may destroy the job.
  reports.push_back({job->isDone(), job->getImportCount(), job->getError()});
  std::weak_ptr<ImportContactsFromFile::IImportFromFileJob> weak = job;
  // With `held` and the parameter both given up, the weak pointer stays valid just when another
  // owner remains: the job itself, or a shared_ptr the test still keeps.
  held.reset();
  job.reset();
  aliveAfterDrop = !weak.expired();
}

void ImportJobTest::SetUp() {
  UiLoopTest::SetUp();
  sim = ondrasim::SimFramework::create();
  contacts = std::make_shared<RecordingContactService>(sim);
  context = std::make_shared<ZTContextImpl>(sim.get(), &runtime, nullptr);
  manager = std::make_unique<ImportContactsFromFile::ImportContactsFromFile>();
  manager->setContext(context);
}

void ImportJobTest::TearDown() {
  manager.reset();
  context.reset();
  contacts.reset();
  sim.reset();
  UiLoopTest::TearDown();
}

std::wstring ImportJobTest::file(const std::string& name, const std::string& bytes) const {
  return quilloutils::toWideString(dir.write(name, bytes));
}

std::shared_ptr<ImportContactsFromFile::IImportFromFileJob> ImportJobTest::makeJob(RecordingManager& recorder) {
  auto job = ImportContactsFromFile::ImportFromFileJobFactory().CreateJob(contacts, &recorder);
  job->setContext(context);
  return job;
}

std::string ImportJobTest::describe(const hostsim::ShownPrompt& prompt) {
  return bstrText(prompt.info.text) + " | " + bstrText(prompt.info.detail) + " | " +
         std::to_string(prompt.info.option1);
}

std::string buddyListXml(const std::vector<std::string>& groups) {
  std::string xml = "<?xml version=\"1.0\"?>\n<buddylist>\n";
  for (const auto& group : groups) {
    auto eq = group.find('=');
    xml += "<group><gname>" + group.substr(0, eq) + "</gname>";
    for (const auto& user : quilloutils::split(group.substr(eq + 1), ',')) {
      auto slash = user.find('/');
      xml += "<user><uname>" + user.substr(0, slash) + "</uname><fname>" + user.substr(slash + 1) + "</fname></user>";
    }
    xml += "</group>\n";
  }
  return xml + "</buddylist>\n";
}

}  // namespace importtest
