// The simulated prompt service. A prompt runs a nested modal loop (posted work and timers keep
// running) and ends with the next scripted answer, or with 0 when no answer was scripted (never
// 1 or 3, so an unscripted prompt never confirms anything); the unscripted case is reported.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "host/prompt.h"
#include "hostsim/comobject.h"

namespace hostsim {

struct ShownPrompt {
  HWND parent = nullptr;
  PromptInfo info;
  LONG flag = 0;
  int answer = 0;
  bool scripted = false;
};

class PromptService : public IQuilloPrompt {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
  ULONG AddRef() override { return m_refs.add(); }
  ULONG Release() override { return m_refs.release(); }

  HRESULT showPrompt(LONG reserved, HWND parent, PromptInfo info, LONG flag, int* answer, LONG reserved2) override;

  void scriptAnswer(int answer) { m_script.push_back(answer); }
  // Where unscripted prompts are reported (the runtime's log by default).
  void setReporter(std::function<void(const std::wstring&)> reporter) { m_reporter = std::move(reporter); }
  // Told of each prompt as it appears, before the user answers it.
  void setObserver(std::function<void(const ShownPrompt&)> observer) { m_observer = std::move(observer); }
  const std::vector<ShownPrompt>& shown() const { return m_shown; }
  void clear() {
    m_shown.clear();
    m_script.clear();
  }
  ULONG refCount() const { return m_refs.count(); }

 private:
  HostRefCount m_refs;
  std::deque<int> m_script;
  std::vector<ShownPrompt> m_shown;
  std::function<void(const std::wstring&)> m_reporter;
  std::function<void(const ShownPrompt&)> m_observer;
};

}  // namespace hostsim
