// The contacts read from one file, as plain UTF-8 records: what every reader produces before the
// import job turns them into buddies and contact-service calls. Keeping this layer free of the
// framework lets the readers be tested, fuzzed and measured on their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What a reader needs from the outside world: the name of the default group and the address
// test. The module fills them from the service context and the utility library.
struct ImportRules {
  std::string defaultGroupName;                          // message 290, "Imported Contacts"
  std::function<bool(const std::string&)> isValidEmail;  // none accepts every non-empty address

  // An address the CSV and vCard readers take: not empty and, with a test, valid.
  bool acceptsAddress(const std::string& address) const;
};

// The address as every reader checks and keeps it: without leading and trailing white space.
std::string trimAddress(std::string_view address);
// The same, in place (no copy when the text is already trimmed).
void trimAddressInPlace(std::string& address);

// A contact's groups are indices into its ImportContacts' group table (groupTable()), in the
// order of addition, each once (names compared exactly). Nearly every contact is in one group,
// kept in the contact itself; any others are in a list the ImportContacts keeps, so that a
// contact costs no allocation for its groups and a file's group names are stored once.
struct ImportContact {
  std::string address;
  std::string displayName;
  std::uint32_t firstGroup = 0;
  std::uint32_t moreGroups = 0;  // the first of its other groups in that list + 1; 0 for none
};

// A contact as a reader hands it over in a batch.
struct ImportEntry {
  std::string address;
  std::string displayName;
};

class ImportContacts {
 public:
  // The contact with this address ignoring case (the contact service matches addresses so), or
  // null. Found through a flat hash index: a file's contacts are checked in linear time.
  ImportContact* findContact(const std::string& address);
  bool groupExists(const std::string& group) const;

  // Room for this many more contacts, so that the index does not rehash while a file is read.
  void reserve(std::size_t more);
  // Lists the group name unless it is listed already.
  void addGroupName(const std::string& group);
  // Adds the group to the contact with this address (ignoring case), or makes a new contact with
  // this address and display name in that group. A later display name or spelling of a known
  // address is not used.
  void addContact(std::string address, std::string displayName, const std::string& group);
  // Each entry in order as addContact would add it, all in one group, taking their texts; the list
  // is left empty with its room, for the next batch. Faster for many: the index is sized once and
  // looked ahead into while the entries go in.
  void addContacts(std::vector<ImportEntry>& entries, const std::string& group);

  const std::vector<ImportContact>& contacts() const { return m_contacts; }
  const std::vector<std::string>& groupNames() const { return m_groupNames; }
  // Every group name a contact was added with, each once, in first-seen order.
  const std::vector<std::string>& groupTable() const { return m_groupTable; }
  // The names of the contact's groups in order.
  std::vector<std::string> groupsOf(const ImportContact& contact) const;
  // Calls `visit` with the table index of each of the contact's groups in order.
  template <class Visit>
  void forEachGroupOf(const ImportContact& contact, Visit visit) const {
    visit(contact.firstGroup);
    for (std::uint32_t at = contact.moreGroups; at != 0; at = m_moreGroups[at - 1].next)
      visit(m_moreGroups[at - 1].group);
  }
  bool empty() const { return m_contacts.empty(); }

 private:
  // The slot of the contact whose folded address is this one's, or the free slot where it goes.
  std::size_t slotOf(std::string_view address, std::uint64_t hash) const;
  std::uint32_t slotEntry(std::uint64_t hash, std::size_t index) const;
  std::uint32_t tagOf(std::uint64_t hash) const;
  std::size_t entryIndex(std::uint32_t entry) const;
  // Room in the index for this many contacts at most half full.
  void growIndex(std::size_t contacts);
  // addContact once the index has room, the hash is known and the group is in the table.
  void addHashed(std::string address, std::string displayName, std::uint32_t group, std::uint64_t hash);
  // Adds the group's index to the contact unless it has it.
  void addGroupTo(ImportContact& contact, std::uint32_t group);
  // The group's index in the table, added there if new.
  std::uint32_t groupIndex(const std::string& group);

  std::vector<ImportContact> m_contacts;  // file order
  std::vector<std::string> m_groupNames;  // file order
  std::vector<std::string> m_groupTable;
  std::unordered_map<std::string, std::uint32_t> m_groupIndices;  // into m_groupTable
  std::uint32_t m_lastGroup = UINT32_MAX;
  // The contacts' groups after their first, each linked to the contact's next one (index + 1; 0
  // for the last).
  struct MoreGroup {
    std::uint32_t group;
    std::uint32_t next;
  };
  std::vector<MoreGroup> m_moreGroups;
  // Open addressing in 32-bit slots, each the index into m_contacts + 1 (0 when free) in the low
  // m_indexBits bits and the hash's top bits above it as a tag, so that a probe reads a contact
  // only when the tags agree and a large file's index is half the size.
  std::vector<std::uint32_t> m_slots;
  unsigned m_indexBits = 0;
};
