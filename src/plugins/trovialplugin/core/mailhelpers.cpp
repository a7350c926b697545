/*
 * Splits a selection into addresses and the names of items without one, queues the opening of a
 * single link for all addresses, and then prompts about the names. Both collections are sets,
 * which drops duplicates and fixes the order. Prompts need the context for their texts, but
 * opening the link does not.
 */
#include "core/mailhelpers.h"

#include "core/bstrtext.h"
#include "core/prompthelper.h"
#include "core/ztcontext.h"
#include "host/selectioncontext.h"
#include "quilloutils/stringutils.h"
#include "quilloutils/windowsmessagequeuehelper.h"
#include "win32/shell.h"

namespace {

constexpr INT kShowNormal = 1;

bool isPlainMailCharacter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '@' || c == '+';
}

// Percent-encodes the UTF-8 form of an address; letters, digits and "-._~@+" stay.
void appendEncodedAddress(std::wstring& link, const std::wstring& address) {
  static const wchar_t kHex[] = L"0123456789ABCDEF";
  // The byte must be unsigned: a negative value would index outside the hex digits. "é" is C3 A9
  // in UTF-8 and becomes "%C3%A9".
  for (unsigned char c : quilloutils::toString(address)) {
    if (isPlainMailCharacter(c)) {
      link += static_cast<wchar_t>(c);
    } else {
      link += L'%';
      link += kHex[c >> 4];
      link += kHex[c & 0x0F];
    }
  }
}

}  // namespace

std::wstring buildMailLink(const std::set<std::wstring>& addresses) {
  std::wstring link = L"mailto:";
  for (const auto& address : addresses) {
    appendEncodedAddress(link, address);
    link += L';';
  }
  return link;
}

void openUrlInShell(const std::wstring& url) {
  ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, kShowNormal);
}

void showNoEmailAddressPrompt(const std::set<std::wstring>& names, const std::shared_ptr<ZTContext>& context,
                              const std::shared_ptr<IContactListPanel>& /*panel*/) {
  if (!context) return;
  PromptInfo info = makePromptInfo(context, 232);
  // The set counts distinct names, so two items with the same name get the one-name text.
  if (names.size() == 1) {
    const std::wstring& name = *names.begin();
    setPromptText(info.text, context->loadWString(233, {name}));
    setPromptText(info.detail, context->loadWString(235, {name}));
  } else if (names.size() > 1) {
    setPromptText(info.text, context->loadWString(234, {std::to_wstring(names.size())}));
    setPromptText(info.detail, context->loadWString(236));
  } else {
    setPromptText(info.text, L"");
    setPromptText(info.detail, L"");
  }
  info.option1 = 1;
  info.option2 = 0;
  info.option3 = 1;
  showHostPrompt(context, info, 1, 1);
}

void sendEmailToSelection(const std::shared_ptr<QuilloSelectionContextStruct>& selection,
                          const std::shared_ptr<ZTContext>& context, const std::shared_ptr<IContactListPanel>& panel) {
  if (!selection) return;
  std::set<std::wstring> addresses;
  std::set<std::wstring> names;
  for (const auto& entry : selection->entries) {
    std::wstring email = bstrText(entry->email);
    if (!email.empty()) {
      addresses.insert(std::move(email));
    } else {
      names.insert(bstrText(entry->name));
    }
  }
  if (!addresses.empty()) {
    std::wstring link = buildMailLink(addresses);
    // The length is that of the encoded link, prefix included; exactly 2083 characters pass
    // without a warning. Without a context the warning is left out and the link is still opened.
    if (link.size() > kMaxMailLinkLength && context) {
      PromptInfo info = makePromptInfo(context, 232);
      setPromptText(info.text, context->loadWString(288));
      setPromptText(info.detail, context->loadWString(289, {std::to_wstring(kMaxMailLinkLength)}));
      info.option1 = 1;
      info.option3 = 1;
      showHostPrompt(context, info, 1, 1);
    }
    // The task takes over the link text, because it runs after this function's locals are gone.
    quilloutils::WindowsMessageQueueHelper::dispatchForExecution([link = std::move(link)] { openUrlInShell(link); });
  }
  // Not an alternative to the link: a mixed selection gets both the mail and the prompt.
  if (!names.empty()) showNoEmailAddressPrompt(names, context, panel);
}
