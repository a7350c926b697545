// Sending e-mail to a selection through a "mailto:" link opened by the shell, and the prompt
// about selected items without an e-mail address.
#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>

struct QuilloSelectionContextStruct;
class IContactListPanel;
class ZTContext;

// The longest link the mail programs take; a longer one is still opened after a warning.
inline constexpr std::size_t kMaxMailLinkLength = 2083;

// Information prompt naming the item (one name) or counting the items (more) that have no
// address. `panel` may be empty.
void showNoEmailAddressPrompt(const std::set<std::wstring>& names, const std::shared_ptr<ZTContext>& context,
                              const std::shared_ptr<IContactListPanel>& panel);

// Opens the mail program with every distinct address of the selection, in text order, and then
// names the items without an address in a prompt. The shell is called on a later turn of the UI
// loop, after the caller has returned.
void sendEmailToSelection(const std::shared_ptr<QuilloSelectionContextStruct>& selection,
                          const std::shared_ptr<ZTContext>& context, const std::shared_ptr<IContactListPanel>& panel);

// "mailto:" and each address percent-encoded for the URI, each followed by ";". An address can
// thus add neither a recipient nor a header field ("?", "&", ",", "%" and ";" are encoded).
std::wstring buildMailLink(const std::set<std::wstring>& addresses);

// Hands the URL to the shell's "open" (no owner, parameters or directory; shown normally).
void openUrlInShell(const std::wstring& url);
