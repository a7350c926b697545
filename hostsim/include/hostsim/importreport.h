// Prompts, the roster and an import through the module, as plain text (UTF-8): what the
// scenario runner and `quillo-host import` print.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hostsim/moduleloader.h"
#include "hostsim/promptservice.h"
#include "ondra/contactservice.h"

namespace hostsim {

// Outside text as one printable line: a control character (NUL, ESC, CR, LF...) as \xHH, a
// backslash doubled; everything else (UTF-8 included) as it stands.
std::string printableText(const std::string& text);

// "information", "warning", "error", "question", else "kind N".
std::string promptKindName(int kind);

// "prompt KIND: TITLE\n  TEXT\n  DETAIL\n  answer N (scripted|default)\n" (a blank text is
// left out; KIND is information, warning, error, question).
std::string describePrompt(const ShownPrompt& prompt);

// Roster members by group id and contact id.
using RosterEntries = std::set<std::pair<std::string, std::string>>;
RosterEntries rosterEntries(OndraUnified::ContactService& contacts);

// One line per roster group ("group NAME (N)"), then one per member ("  ADDRESS  DISPLAY NAME",
// or "+ ADDRESS  DISPLAY NAME" for a member not in `before` when it is given, even empty), in the
// service's order; contacts without a group are listed as "(no group)". Names and addresses are
// printableText.
std::string describeRoster(OndraUnified::ContactService& contacts, const RosterEntries* before = nullptr);

enum class ImportOutcome {
  Imported,     // the module's result prompt was not an error
  ErrorPrompt,  // the module showed an error prompt
  NoPrompt,     // the import is still waiting for the framework's answers
  NoInterface,  // the module does not export the import interface
};

// Calls the module's exported import interface for `path` (over the live plug-in's context).
// The caller lets the framework's answers arrive, then asks importOutcome with the number of
// prompts shown before.
bool startImport(const ModuleLoader& loader, const std::string& path,
                 const std::shared_ptr<OndraUnified::ContactService>& contacts);
ImportOutcome importOutcome(const PromptService& prompts, std::size_t shownBefore);

}  // namespace hostsim
