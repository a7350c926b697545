// The readers of contacts files as the import job uses them: each reads the whole file in its
// constructor and appends what it found to the job's buddy list and group-name list, as buddies
// with wide text. The reading itself is done by the plain readers (csvreader.h,
// xmlcontactsreader.h, vcardreader.h); the service context supplies the default group's name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "import/importbuddy.h"
#include "import/importcontacts.h"
#include "import/importexport.h"
#include "import/parseresult.h"

class ZTContext;

namespace ImportContactsFromFile {

// The message that names the group of contacts a file does not place in a group.
inline constexpr unsigned kImportedContactsGroupMessage = 290;

class IMPORT_CONTACTS_API ProcessContactsFile {
 public:
  // Reads nothing; the lists belong to the caller and outlive the reader. Copies of a reader
  // refer to the same lists.
  ProcessContactsFile(const std::wstring& path, std::vector<ImportBuddy*>* buddies,
                      std::vector<std::wstring>* groupNames, std::weak_ptr<ZTContext> context);
  ProcessContactsFile(const ProcessContactsFile&) = default;
  ProcessContactsFile& operator=(const ProcessContactsFile&) = default;
  virtual ~ProcessContactsFile() = default;

  virtual void processFile(const std::wstring& path) = 0;

  ParseResult getLastError() const { return m_lastError; }

 protected:
  // The first buddy with exactly this address, or null.
  ImportBuddy* FindBuddy(const std::wstring& address) const;
  bool GroupExists(const std::wstring& name) const;

  using PlainReader = std::function<ParseResult(const ImportRules&, ImportContacts&)>;
  // Runs a plain reader with the rules of the context and appends its contacts. Without a
  // context (the plug-in has ended) nothing is read and the result is -1.
  void readWith(const PlainReader& read);

  std::vector<ImportBuddy*>* m_buddies;
  std::vector<std::wstring>* m_groupNames;
  std::weak_ptr<ZTContext> m_context;
  ParseResult m_lastError = PARSE_RESULT_SUCCESS;

 private:
  void append(const ImportContacts& contacts);
};

class IMPORT_CONTACTS_API ProcessCSVFile final : public ProcessContactsFile {
 public:
  ProcessCSVFile(const std::wstring& path, std::vector<ImportBuddy*>* buddies, std::vector<std::wstring>* groupNames,
                 std::weak_ptr<ZTContext> context);
  void processFile(const std::wstring& path) override;
};

class IMPORT_CONTACTS_API ProcessXMLFile final : public ProcessContactsFile {
 public:
  ProcessXMLFile(const std::wstring& path, std::vector<ImportBuddy*>* buddies, std::vector<std::wstring>* groupNames,
                 std::weak_ptr<ZTContext> context);
  void processFile(const std::wstring& path) override;
};

class IMPORT_CONTACTS_API ProcessVCardFile final : public ProcessContactsFile {
 public:
  ProcessVCardFile(const std::wstring& path, std::vector<ImportBuddy*>* buddies, std::vector<std::wstring>* groupNames,
                   std::weak_ptr<ZTContext> context);
  void processFile(const std::wstring& path) override;
};

}  // namespace ImportContactsFromFile
