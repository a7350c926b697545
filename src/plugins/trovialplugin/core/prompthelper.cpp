/*
 * Builds prompt records and shows them through the host. A record starts in makePromptInfo, gets
 * its texts and numbers from the setters, and goes to showHostPrompt, or to showPromptOn when the
 * caller already holds a prompt service.
 */
#include "core/prompthelper.h"

#include "core/bstrtext.h"
#include "core/ztcontext.h"
#include "win32/comptr.h"

std::wstring getProductName(const std::shared_ptr<ZTContext>& context) {
  IPluginRuntime* runtime = context ? context->getPluginRuntime() : nullptr;
  if (!runtime) return {};
  return receiveBstrText([runtime](BSTR* name) { return runtime->getProductName(name); });
}

void setPromptText(BSTR& field, const std::wstring& text) { assignBstrText(field, text); }

void setPromptNumbers(PromptInfo& info, LONG first, LONG second, LONG third) {
  info.flags = 0;
  info.option1 = first;
  info.option2 = second;
  info.option3 = third;
}

PromptInfo makePromptInfo(const std::shared_ptr<ZTContext>& context, UINT titleMessageId) {
  PromptInfo info;
  // Without a context the title stays as PromptInfo initialises it.
  if (context) setPromptText(info.title, context->loadWString(titleMessageId, {getProductName(context)}));
  return info;
}

int showPromptOn(IQuilloPrompt& prompt, const std::shared_ptr<ZTContext>& context, const PromptInfo& info, LONG flag,
                 int answer) {
  HWND hub = context ? context->getHubWindow() : nullptr;
  // The host gets the address of the local copy, so if it writes nothing the starting answer is
  // returned.
  prompt.showPrompt(0, hub, info, flag, &answer, 0);
  return answer;
}

std::optional<int> showHostPrompt(const std::shared_ptr<ZTContext>& context, const PromptInfo& info, LONG flag,
                                  int answer) {
  IPluginRuntime* runtime = context ? context->getPluginRuntime() : nullptr;
  // The empty optional keeps "no prompt service to ask" apart from every int answer.
  if (!runtime) return std::nullopt;
  win32::ComPtr<IQuilloPrompt> prompt = win32::comCast<IQuilloPrompt>(runtime);
  if (!prompt) return std::nullopt;
  return showPromptOn(*prompt, context, info, flag, answer);
}
