// The host's toolbar events as the hover tests read them: every context change and button
// click with its contexts, and an optional answer to a context change (the host adding its
// buttons). ContactTreePanelTestApi puts it in place of the host's own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contactlist/contacttreepanel.h"
#include "host/selectioncontext.h"
#include "host/toolbar.h"
#include "win32/comptr.h"

class RecordingToolbarEvents : public IQuilloToolbarEvents {
 public:
  using Context = std::shared_ptr<QuilloSelectionContextStruct>;
  struct Change {
    ULONG toolbarId;
    std::wstring name;
    Context previous, current;
  };
  struct Click {
    ULONG buttonId, toolbarId;
    Context context;
    RECT rect;
    HWND window;
  };

  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (riid != IID_IUnknown && riid != IID_IQuilloToolbarEvents) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = this;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT onToolbarLoaded(ULONG, Context, LONG, BSTR name, LONG) override {
    loaded.push_back(name ? name : L"");
    return S_OK;
  }
  HRESULT reservedToolbarEvent1(LONG) override { return S_OK; }
  HRESULT onToolbarContextChanged(ULONG toolbarId, BSTR name, Context previous, Context current, LONG) override {
    changes.push_back({toolbarId, name ? name : L"", previous, current});
    if (answer) answer(current);
    return S_OK;
  }
  HRESULT onToolbarButtonClicked(ULONG buttonId, ULONG toolbarId, Context context, LONG left, LONG top, LONG right,
                                 LONG bottom, LPCWSTR, HWND window) override {
    clicks.push_back({buttonId, toolbarId, context, RECT{left, top, right, bottom}, window});
    if (clickAnswer) clickAnswer();
    return S_OK;
  }
  HRESULT reservedToolbarEvent2(LONG, LONG, LONG) override { return S_OK; }
  HRESULT reservedToolbarEvent3(LONG, LONG, LONG, LONG, LONG) override { return S_OK; }
  HRESULT reservedToolbarEvent4(LONG, LONG, LONG, LONG, LONG, LONG) override { return S_OK; }
  HRESULT reservedToolbarEvent5(LONG, LONG, LONG) override { return S_OK; }

  ULONG refs = 0;
  std::vector<std::wstring> loaded;
  std::vector<Change> changes;
  std::vector<Click> clicks;
  std::function<void(const Context&)> answer;
  // What the host does inside its button-click handler.
  std::function<void()> clickAnswer;
};

class ContactTreePanelTestApi {
 public:
  static void setToolbarEvents(ContactTreePanel& panel, IQuilloToolbarEvents* events) {
    panel.m_toolbarEvents = win32::ComPtr<IQuilloToolbarEvents>(events);
  }
  static void showAlertIcons(ContactTreePanel& panel) { panel.m_showAlertIcon = true; }
};

// A context property as text, "<none>" when missing.
inline std::wstring propertyOf(const std::shared_ptr<QuilloSelectionContextStruct>& context, const wchar_t* key) {
  BSTR value = context ? context->GetProperty(key) : nullptr;  // owned by the context
  return value ? std::wstring(value, SysStringLen(value)) : L"<none>";
}

// The host's side of a button: picture, tooltip and name, as the toolbar manager hands them on.
inline void defineButton(ContactTreePanel& panel, ULONG id, const wchar_t* name, UINT picture = 0,
                         HINSTANCE module = nullptr, const wchar_t* tooltip = L"") {
  BSTR nameText = name ? SysAllocString(name) : nullptr;
  BSTR tip = SysAllocString(tooltip);
  panel.SetToolbarButtonState(id, picture, module);
  panel.SetToolbarButtonAccText(id, tip);
  panel.SetToolbarButtonName(id, nameText);
  SysFreeString(nameText);
  SysFreeString(tip);
}
