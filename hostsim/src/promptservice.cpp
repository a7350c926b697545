#include "hostsim/promptservice.h"

#include "win32/uiloop.h"

namespace hostsim {

HRESULT PromptService::QueryInterface(REFIID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IQuilloPrompt) {
    *ppvObject = static_cast<IQuilloPrompt*>(this);
    AddRef();
    return S_OK;
  }
  *ppvObject = nullptr;
  return E_NOINTERFACE;
}

HRESULT PromptService::showPrompt(LONG /*reserved*/, HWND parent, PromptInfo info, LONG flag, int* answer,
                                  LONG /*reserved2*/) {
  ShownPrompt shown{parent, info, flag, 0, !m_script.empty()};
  if (shown.scripted) {
    shown.answer = m_script.front();
    m_script.pop_front();
  } else if (m_reporter) {
    m_reporter(L"unscripted prompt \"" + std::wstring(info.text ? info.text : L"") + L"\" answered 0");
  }
  if (m_observer) m_observer(shown);
  // The prompt is modal: work posted before it and its timers run until the user answers.
  win32::ModalLoop modal;
  int result = shown.answer;
  win32::UiLoop::instance().post([&modal, result] { modal.end(result); });  // the loop outlives this frame
  win32::UiLoop::instance().runModal(modal, L"prompt");
  m_shown.push_back(shown);
  if (answer) *answer = shown.answer;
  return S_OK;
}

}  // namespace hostsim
