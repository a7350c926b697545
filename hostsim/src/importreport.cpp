#include "hostsim/importreport.h"

#include "quilloutils/stringutils.h"

namespace hostsim {

namespace {

std::string text(BSTR s) { return s ? quilloutils::toString(std::wstring(s, SysStringLen(s))) : std::string(); }

bool isBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

}  // namespace

std::string describePrompts(const std::vector<ShownPrompt>& prompts) {
  std::string out;
  for (const auto& prompt : prompts) {
    out += "prompt [kind " + std::to_string(prompt.info.option1) + "]: " + text(prompt.info.title) + "\n";
    out += "  " + text(prompt.info.text) + "\n";
    std::string detail = text(prompt.info.detail);
    if (!isBlank(detail)) out += "  " + detail + "\n";
  }
  return out;
}

std::string describeRoster(OndraUnified::ContactService& contacts) {
  std::string out;
  auto groups = contacts.getContactGroups();
  if (!groups) return out;
  for (const auto& group : *groups) {
    if (!group) continue;
    auto members = group->getContacts();
    const std::size_t count = members ? members->size() : 0;
    if (group->getId().empty() && count == 0) continue;
    std::string name = group->getId().empty() ? "(no group)" : group->getName();
    out += "group " + name + " (" + std::to_string(count) + ")\n";
    if (!members) continue;
    for (const auto& contact : *members) {
      if (contact) out += "  " + contact->getId() + "  " + contact->getDisplayName() + "\n";
    }
  }
  return out;
}

}  // namespace hostsim
