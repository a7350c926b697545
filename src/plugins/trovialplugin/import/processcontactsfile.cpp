/*
 * Bridges the plain file readers and the import job. Each subclass reads its file during
 * construction by passing its format's reader function to readWith, which supplies the import
 * rules and collects the contacts; append then converts them into ImportBuddy objects in the job's
 * own vectors. Once the constructor returns, those vectors are filled and the last error holds the
 * reader's result. Anything thrown on the way passes through the constructor to the job.
 */
#include "import/processcontactsfile.h"

#include <unordered_map>

#include "core/ztcontext.h"
#include "import/csvreader.h"
#include "import/vcardreader.h"
#include "import/xmlcontactsreader.h"
#include "plexa/log.h"
#include "quilloutils/addressutils.h"
#include "quilloutils/stringutils.h"

namespace ImportContactsFromFile {

// Keeps only pointers to the caller's vectors, which must outlive this object; the buddies added
// to them belong to the caller.
ProcessContactsFile::ProcessContactsFile(const std::wstring& /*path*/, std::vector<ImportBuddy*>* buddies,
                                         std::vector<std::wstring>* groupNames, std::weak_ptr<ZTContext> context)
    : m_buddies(buddies), m_groupNames(groupNames), m_context(std::move(context)) {}

// Compares addresses exactly, case included, and returns the first match, or null when there is
// none.
ImportBuddy* ProcessContactsFile::FindBuddy(const std::wstring& address) const {
  for (ImportBuddy* buddy : *m_buddies) {
    if (buddy && buddy->getUri() == address) return buddy;
  }
  return nullptr;
}

bool ProcessContactsFile::GroupExists(const std::wstring& name) const {
  for (const auto& group : *m_groupNames) {
    if (group == name) return true;
  }
  return false;
}

void ProcessContactsFile::readWith(const PlainReader& read) {
  std::shared_ptr<ZTContext> context = m_context.lock();
  // The context supplies the name of the default group, so without it the file is not even opened
  // and the result is a failure.
  if (!context) {
    m_lastError = PARSE_RESULT_FAILURE;
    return;
  }
  ImportRules rules;
  rules.defaultGroupName = quilloutils::toString(context->loadWString(kImportedContactsGroupMessage));
  rules.isValidEmail = [](const std::string& address) { return quilloutils::isValidEmail(address); };
  ImportContacts contacts;
  m_lastError = read(rules, contacts);
  // Runs whatever the result was, so contacts collected before an error still reach the job's
  // vectors.
  append(contacts);
}

void ProcessContactsFile::append(const ImportContacts& contacts) {
  for (const auto& group : contacts.groupNames()) {
    std::wstring name = quilloutils::toWideString(group);
    // Exact comparison: "Work" and "work" both stay in the list, and the job merges them when it
    // creates groups.
    if (!GroupExists(name)) m_groupNames->push_back(name);
  }
  // The buddies by address, first one first, as FindBuddy would find them; a file holds up to
  // some thousand contacts, too many for a scan per contact.
  std::unordered_map<std::wstring, ImportBuddy*> byAddress;
  for (ImportBuddy* buddy : *m_buddies) {
    if (buddy) byAddress.emplace(buddy->getUri(), buddy);
  }
  m_buddies->reserve(m_buddies->size() + contacts.contacts().size());
  std::vector<std::wstring> groupTable;
  groupTable.reserve(contacts.groupTable().size());
  // Converts each group name once, in the same order as the source table, so that a contact's
  // group numbers index both tables alike.
  for (const auto& group : contacts.groupTable()) groupTable.push_back(quilloutils::toWideString(group));
  for (const auto& contact : contacts.contacts()) {
    std::wstring address = quilloutils::toWideString(contact.address);
    // One lookup both finds and inserts: added is true only for an address not seen before, and
    // its null entry is filled just below.
    auto [entry, added] = byAddress.emplace(address, nullptr);
    if (added) {
      entry->second = new ImportBuddy(address, quilloutils::toWideString(contact.displayName));
      m_buddies->push_back(entry->second);  // capacity reserved above: cannot throw and leak the buddy
    }
    // A repeated address adds its groups to the first buddy and keeps that buddy's display name:
    // "Ann" in Work, then "Anna" in Home with the same address, gives one buddy "Ann" in Work and
    // Home.
    ImportBuddy* buddy = entry->second;
    contacts.forEachGroupOf(contact, [&](std::uint32_t group) { buddy->addGroup(groupTable[group]); });
  }
}

ProcessCSVFile::ProcessCSVFile(const std::wstring& path, std::vector<ImportBuddy*>* buddies,
                               std::vector<std::wstring>* groupNames, std::weak_ptr<ZTContext> context)
    : ProcessContactsFile(path, buddies, groupNames, std::move(context)) {
  // The base part is complete by now, so the pointers and the context that readWith uses are
  // already set.
  processFile(path);
}

void ProcessCSVFile::processFile(const std::wstring& path) {
  readWith(
      [&](const ImportRules& rules, ImportContacts& contacts) { return readCsvContactsFile(path, rules, contacts); });
}

ProcessXMLFile::ProcessXMLFile(const std::wstring& path, std::vector<ImportBuddy*>* buddies,
                               std::vector<std::wstring>* groupNames, std::weak_ptr<ZTContext> context)
    : ProcessContactsFile(path, buddies, groupNames, std::move(context)) {
  processFile(path);
}

void ProcessXMLFile::processFile(const std::wstring& path) {
  // Filled during the read and logged only after it. The context is locked afresh for that, since
  // readWith gives up its own hold on return.
  std::vector<std::string> errors;
  readWith([&](const ImportRules& rules, ImportContacts& contacts) {
    return readXmlContactsFile(path, rules, contacts, &errors);
  });
  // The parser's complaints go to the host log, never to the console.
  std::shared_ptr<ZTContext> context = m_context.lock();
  IPluginRuntime* runtime = context ? context->getPluginRuntime() : nullptr;
  for (const auto& error : errors) {
    PLEXA_LOG_DETAIL(runtime, L"ImportContactsFromFile::ProcessXMLFile::processFile", quilloutils::toWideString(error));
  }
}

ProcessVCardFile::ProcessVCardFile(const std::wstring& path, std::vector<ImportBuddy*>* buddies,
                                   std::vector<std::wstring>* groupNames, std::weak_ptr<ZTContext> context)
    : ProcessContactsFile(path, buddies, groupNames, std::move(context)) {
  processFile(path);
}

// Differs from the CSV case only in the reader function; rules, error result and merging by
// address come from readWith and append.
void ProcessVCardFile::processFile(const std::wstring& path) {
  readWith(
      [&](const ImportRules& rules, ImportContacts& contacts) { return readVCardContactsFile(path, rules, contacts); });
}

}  // namespace ImportContactsFromFile
