// ContactListPanel: the contact service's error events turned into prompts by their code.
#include "contactlist/contactlistpanel.h"
#include "contactlist/icontacttree.h"
#include "core/prompthelper.h"
#include "core/safecallbacks.h"
#include "core/serviceaccessors.h"
#include "core/ztcontext.h"
#include "ondra/contactservice.h"
#include "ondra/systemservice.h"
#include "plexa/log.h"

namespace {
constexpr int kContactServiceId = 1100;
constexpr UINT kErrorTitle = 170;
constexpr UINT kCredentialsText = 172;
constexpr UINT kBlankNote = 173;
constexpr UINT kDeleteContactsText = 212;
constexpr UINT kGroupFullText = 213;
constexpr UINT kDeleteOtherContactsText = 215;
constexpr UINT kUpdateCredentialsText = 308;

// True while a guarded prompt is open, across every panel of the process.
bool s_isGuardedPromptOpen = false;

// Every "%s" becomes `value`; the text is never used as a format.
std::wstring replacePlaceholders(std::wstring text, const std::wstring& value) {
  // The search resumes behind the inserted value, so a value that itself holds "%s" is not
  // expanded again and the loop ends. With "Max %s, now %s" and "100", the first hit is at 4, the
  // search goes on from 7, and the second hit is replaced the same way.
  static const std::wstring placeholder = L"%s";
  for (std::size_t at = text.find(placeholder); at != std::wstring::npos; at = text.find(placeholder, at)) {
    text.replace(at, placeholder.size(), value);
    at += value.size();
  }
  return text;
}

// Without a contact service the limit is given as 0, so the placeholder still disappears from the
// text.
std::wstring withContactLimit(const std::wstring& text, const std::shared_ptr<OndraUnified::ContactService>& service) {
  return replacePlaceholders(text, std::to_wstring(service ? service->getContactLimit() : 0));
}

// The third and fourth texts land in the detail and note fields. Only the first prompt number
// varies between callers: 3 for the plain prompt, 1 for the guarded one.
PromptInfo errorPrompt(const std::wstring& title, const std::wstring& text, const std::wstring& third,
                       const std::wstring& fourth, LONG first) {
  PromptInfo info;
  setPromptText(info.title, title);
  setPromptText(info.text, text);
  setPromptText(info.detail, third);
  setPromptText(info.note, fourth);
  setPromptNumbers(info, first, 0, 1);
  return info;
}
}  // namespace

// Without a context, system service or notifiers this returns quietly and no error event reaches
// the panel. The handler is bound through a weak pointer, so the connection does not keep the
// panel alive.
void ContactListPanel::SubscribeServiceErrors() {
  auto system = m_context ? ApiWrappers::getSystemService(m_context) : nullptr;
  auto notifiers = system ? system->getNotifiers() : nullptr;
  if (!notifiers) return;
  m_serviceConnections.emplace_back(
      notifiers->serviceEvents.connect(bindWeakMember(weak_from_this(), &ContactListPanel::OnErrorsChanged)));
}

// Only newly added events are looked at; the removed ones are ignored. Each event of the contact
// service is logged with its code before the switch decides whether the user sees a prompt.
void ContactListPanel::OnErrorsChanged(bool, const ServiceEvents& added, const ServiceEvents&) {
  if (!added) return;
  PLEXA_LOG_DETAIL(m_runtime, L"ContactListPanel::OnErrorsChanged", L"OnErrorsChanged");
  if (!m_context) return;
  for (const auto& event : *added) {
    if (!event || event->getServiceId() != kContactServiceId) continue;
    auto service = ApiWrappers::getContactService(m_context);
    const int code = event->getErrorCode();
    PLEXA_LOG_DETAIL(
        m_runtime, L"ContactListPanel::OnErrorsChanged",
        L"Contact Service Error " << static_cast<unsigned>(code) << L" received - " << event->getErrorText());
    const std::wstring title = m_context->loadWString(kErrorTitle, {getProductName(m_context)});
    const std::wstring& text = event->getErrorText();
    switch (code) {
      // The texts of codes 7 and 9 take the contact limit in place of "%s"; the other codes show
      // their text without that step.
      case 7:
        ShowServiceErrorPrompt(title, withContactLimit(text, service), kBlankNote, kGroupFullText);
        break;
      case 8:
        // The guarded prompt takes its third text already loaded, unlike the plain one, which
        // takes resource ids.
        ShowGuardedServiceErrorPrompt(title, text, kBlankNote, m_context->loadWString(kDeleteContactsText));
        break;
      case 9:
        ShowServiceErrorPrompt(title, withContactLimit(text, service), kBlankNote, kDeleteOtherContactsText);
        break;
      // These codes leave a log entry and nothing on screen.
      case 10:
      case 27:
      case 28:
      case 29:
      case 31:
      case -1:
        break;
      case 514:
        // Once while the plug-in is loaded, whatever the log-ins.
        if (m_canShowCredentialsPrompt) {
          // Cleared before the prompt is shown, so another 514 handled while it is up finds the
          // flag already false.
          m_canShowCredentialsPrompt = false;
          PLEXA_LOG_DETAIL(m_runtime, L"ContactListPanel::OnErrorsChanged",
                           L"Pop out update credentials messsage only once.");
          ShowServiceErrorPrompt(title, m_context->loadWString(kUpdateCredentialsText), kBlankNote, kCredentialsText);
        }
        break;
      default:
        ShowServiceErrorPrompt(title, text, kBlankNote, kCredentialsText);
        break;
    }
  }
}

// Mind the order: messageB becomes the detail and messageA the note, so callers pass the blank
// note first.
void ContactListPanel::ShowServiceErrorPrompt(std::wstring title, std::wstring text, UINT messageA, UINT messageB) {
  if (!m_context) return;
  const std::wstring a = m_context->loadWString(messageA);
  const std::wstring b = m_context->loadWString(messageB);
  showHostPrompt(m_context, errorPrompt(title, text, b, a, 3), 0, 2);
  m_treeWindow.SetFocus();
}

void ContactListPanel::ShowGuardedServiceErrorPrompt(std::wstring title, std::wstring text, UINT messageA,
                                                     std::wstring third) {
  // A second such prompt is not stacked on an open one.
  if (s_isGuardedPromptOpen || !m_context) return;
  const std::wstring a = m_context->loadWString(messageA);
  // The flag covers exactly the span of the host call. A guarded error that arrives in between is
  // dropped, not queued.
  s_isGuardedPromptOpen = true;
  showHostPrompt(m_context, errorPrompt(title, text, third, a, 1), 0, 2);
  s_isGuardedPromptOpen = false;
}
