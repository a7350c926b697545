// One contact read from a contacts file: its address, display name and the names of its groups.
#pragma once

#include <string>
#include <vector>

#include "import/importexport.h"

namespace ImportContactsFromFile {

class IMPORT_CONTACTS_API IImportBuddy {
 public:
  IImportBuddy() = default;
  IImportBuddy(const IImportBuddy&) = default;
  IImportBuddy& operator=(const IImportBuddy&) = default;
  virtual ~IImportBuddy() = default;

  virtual std::wstring getUri() const = 0;
  virtual std::wstring getDisplayName() const = 0;
  // Adds the name unless an equal one (exact, case-sensitive) is held already.
  virtual void addGroup(const std::wstring& groupName) = 0;
  virtual int getGroupCount() const = 0;
  // The name at `index`; empty when the index, taken as unsigned, is not below the count.
  virtual std::wstring getGroup(int index) const = 0;
};

class IMPORT_CONTACTS_API ImportBuddy : public IImportBuddy {
 public:
  ImportBuddy() = default;
  ImportBuddy(std::wstring uri, std::wstring displayName);

  std::wstring getUri() const override { return m_uri; }
  std::wstring getDisplayName() const override { return m_displayName; }
  void addGroup(const std::wstring& groupName) override;
  int getGroupCount() const override { return static_cast<int>(m_groups.size()); }
  std::wstring getGroup(int index) const override;

 private:
  std::wstring m_uri;
  std::wstring m_displayName;
  std::vector<std::wstring> m_groups;  // in the order of addition
};

}  // namespace ImportContactsFromFile
