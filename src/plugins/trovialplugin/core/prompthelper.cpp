#include "core/prompthelper.h"

#include "core/ztcontext.h"

std::wstring getProductName(const std::shared_ptr<ZTContext>& context) {
  IPluginRuntime* runtime = context ? context->getPluginRuntime() : nullptr;
  if (!runtime) return {};
  BSTR name = nullptr;
  std::wstring out;
  if (SUCCEEDED(runtime->getProductName(&name)) && name) out.assign(name, SysStringLen(name));
  SysFreeString(name);
  return out;
}

void setPromptText(BSTR& field, const std::wstring& text) {
  SysFreeString(field);
  field = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

PromptInfo makePromptInfo(const std::shared_ptr<ZTContext>& context, UINT titleMessageId) {
  PromptInfo info;
  if (context) setPromptText(info.title, context->loadWString(titleMessageId, {getProductName(context)}));
  return info;
}

int showPromptOn(IQuilloPrompt& prompt, const std::shared_ptr<ZTContext>& context, const PromptInfo& info, LONG flag,
                 int answer) {
  HWND hub = context ? context->getHubWindow() : nullptr;
  prompt.showPrompt(0, hub, info, flag, &answer, 0);
  return answer;
}

std::optional<int> showHostPrompt(const std::shared_ptr<ZTContext>& context, const PromptInfo& info, LONG flag,
                                  int answer) {
  IPluginRuntime* runtime = context ? context->getPluginRuntime() : nullptr;
  if (!runtime) return std::nullopt;
  IQuilloPrompt* prompt = nullptr;
  if (FAILED(runtime->QueryInterface(IID_IQuilloPrompt, reinterpret_cast<void**>(&prompt))) || !prompt) {
    return std::nullopt;
  }
  int result = showPromptOn(*prompt, context, info, flag, answer);
  prompt->Release();
  return result;
}
