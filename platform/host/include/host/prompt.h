// The host's prompt service: modal message boxes with a title, texts and buttons. Obtained from
// the runtime with QueryInterface(IID_IQuilloPrompt) for each prompt and released afterwards.
// showPrompt returns when the user has closed the prompt and writes the answer (the chosen
// option) through `answer`.
#pragma once

#include "win32/com.h"
#include "win32/oleauto.h"

// {A4E6C0B1-72D8-4F3A-9B15-6C0D8E2F41A7}
inline constexpr IID IID_IQuilloPrompt = {0xa4e6c0b1, 0x72d8, 0x4f3a, {0x9b, 0x15, 0x6c, 0x0d, 0x8e, 0x2f, 0x41, 0xa7}};

// The prompt record. Owns its BSTRs: copying copies them, destruction frees them.
struct PromptInfo {
  BSTR title = nullptr;
  BSTR text = nullptr;
  BSTR detail = nullptr;
  BSTR note = nullptr;
  USHORT flags = 0;
  INT option1 = 0;
  INT option2 = 0;
  INT option3 = 0;
  BSTR buttonTexts[4] = {nullptr, nullptr, nullptr, nullptr};

  PromptInfo() = default;
  PromptInfo(const PromptInfo& other) { copyFrom(other); }
  PromptInfo& operator=(const PromptInfo& other) {
    if (this != &other) {
      clear();
      copyFrom(other);
    }
    return *this;
  }
  ~PromptInfo() { clear(); }

 private:
  static BSTR copyOf(BSTR s) { return s ? SysAllocStringLen(s, SysStringLen(s)) : nullptr; }
  void copyFrom(const PromptInfo& o) {
    title = copyOf(o.title);
    text = copyOf(o.text);
    detail = copyOf(o.detail);
    note = copyOf(o.note);
    flags = o.flags;
    option1 = o.option1;
    option2 = o.option2;
    option3 = o.option3;
    for (int i = 0; i < 4; ++i) buttonTexts[i] = copyOf(o.buttonTexts[i]);
  }
  void clear() {
    for (BSTR* s :
         {&title, &text, &detail, &note, &buttonTexts[0], &buttonTexts[1], &buttonTexts[2], &buttonTexts[3]}) {
      SysFreeString(*s);
      *s = nullptr;
    }
  }
};

struct IQuilloPrompt : IUnknown {
  virtual HRESULT showPrompt(LONG reserved, HWND parent, PromptInfo info, LONG flag, int* answer, LONG reserved2) = 0;

 protected:
  ~IQuilloPrompt() = default;
};

WIN32_DECLARE_IID(IQuilloPrompt, IID_IQuilloPrompt);
