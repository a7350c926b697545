/*
 * Runs a contact import through the loaded module and turns its effects into text and a verdict. A
 * caller takes rosterEntries() and the number of prompts shown before startImport(); afterwards
 * describeRoster() marks the contacts that are new against that snapshot, and importOutcome()
 * judges only the prompts that came since.
 */
#include "hostsim/importreport.h"

#include <cstdio>

#include "host/importcontactsapi.h"
#include "quilloutils/stringutils.h"

namespace hostsim {

namespace {

std::string text(BSTR s) { return s ? quilloutils::toString(std::wstring(s, SysStringLen(s))) : std::string(); }

// Only spaces count as blank, so a tab character does not; an empty string is blank too.
bool isBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

constexpr int kErrorPromptKind = 3;

}  // namespace

// Keeps a name on one line and unambiguous: a newline becomes \x0A, while a name that really
// contains those four characters comes out as \\x0A because its backslash is doubled. Bytes from
// 0x80 up pass unchanged, which keeps UTF-8 text whole.
std::string printableText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and fall under the 0x20 test
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      // Backslash, x, two hex digits and the terminating null make five.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

std::string promptKindName(int kind) {
  switch (kind) {
    case 1:
      return "warning";
    case 2:
      return "information";
    case 3:
      return "error";
    case 4:
      return "question";
    default:
      return "kind " + std::to_string(kind);
  }
}

std::string describePrompt(const ShownPrompt& prompt) {
  std::string out = "prompt " + promptKindName(prompt.info.option1) + ": " + text(prompt.info.title) + "\n";
  // Blank parts are left out, so a prompt with only a title gives two lines: the title and the
  // answer.
  for (BSTR line : {prompt.info.text, prompt.info.detail, prompt.info.note}) {
    std::string t = text(line);
    if (!isBlank(t)) out += "  " + t + "\n";
  }
  out += "  answer " + std::to_string(prompt.answer) + (prompt.scripted ? " (scripted)\n" : " (default)\n");
  return out;
}

RosterEntries rosterEntries(OndraUnified::ContactService& contacts) {
  RosterEntries entries;
  auto groups = contacts.getContactGroups();
  if (!groups) return entries;
  for (const auto& group : *groups) {
    auto members = group ? group->getContacts() : nullptr;
    if (!members) continue;
    for (const auto& contact : *members) {
      // The pair holds the group as well, so a contact in two groups makes two entries, and one
      // later put into a further group counts as added there.
      if (contact) entries.emplace(group->getId(), contact->getId());
    }
  }
  return entries;
}

std::string describeRoster(OndraUnified::ContactService& contacts, const RosterEntries* before) {
  std::string out;
  auto groups = contacts.getContactGroups();
  if (!groups) return out;
  for (const auto& group : *groups) {
    if (!group) continue;
    auto members = group->getContacts();
    const std::size_t count = members ? members->size() : 0;
    // The group without an id appears only when it has members; a named group is listed even when
    // empty, with (0).
    if (group->getId().empty() && count == 0) continue;
    std::string name = group->getId().empty() ? "(no group)" : printableText(group->getName());
    out += "group " + name + " (" + std::to_string(count) + ")\n";
    if (!members) continue;
    for (const auto& contact : *members) {
      if (!contact) continue;
      // Without a snapshot nothing is marked as added.
      bool added = before && !before->count({group->getId(), contact->getId()});
      out += (added ? "+ " : "  ") + printableText(contact->getId()) + "  " + printableText(contact->getDisplayName()) +
             "\n";
    }
  }
  return out;
}

// True means only that the import was called, not that it succeeded; importOutcome() tells that
// from the prompts.
bool startImport(const ModuleLoader& loader, const std::string& path,
                 const std::shared_ptr<OndraUnified::ContactService>& contacts) {
  auto getInstance =
      reinterpret_cast<ImportContactsFromFile_getInstanceFn>(loader.symbol(kImportContactsFromFileGetInstanceName));
  auto importFile =
      reinterpret_cast<ImportContactsFromFile_importFileFn>(loader.symbol(kImportContactsFromFileImportFileName));
  // The order matters: getInstance() is called only once both exports are known to exist, and a
  // null instance stops the import.
  if (!getInstance || !importFile || !getInstance()) return false;
  // No context of ours: the import works over the plug-in's own.
  importFile(quilloutils::toWideString(path).c_str(), &contacts);
  return true;
}

ImportOutcome importOutcome(const PromptService& prompts, std::size_t shownBefore) {
  const auto& shown = prompts.shown();
  if (shown.size() <= shownBefore) return ImportOutcome::NoPrompt;
  // With 2 prompts before and 4 now, entries 2 and 3 are examined. One error among them decides
  // the outcome, whatever else was shown.
  for (std::size_t i = shownBefore; i < shown.size(); ++i) {
    if (shown[i].info.option1 == kErrorPromptKind) return ImportOutcome::ErrorPrompt;
  }
  return ImportOutcome::Imported;
}

}  // namespace hostsim
