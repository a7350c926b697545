#include "hostsim/promptservice.h"

#include "win32/interfacetable.h"
#include "win32/uiloop.h"

namespace hostsim {

HRESULT PromptService::QueryInterface(REFIID riid, void** ppvObject) {
  return win32::InterfaceTable<IQuilloPrompt>::answer(*this, riid, ppvObject);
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
