// The host's search area that a dialog asks for a picking search box of the module's: obtained
// once from the runtime, the box placed under a host window, focused, filled, and removed with
// the interface released. Without the host's interface every call does nothing.
#pragma once

#include <memory>
#include <string>

#include "host/pluginruntime.h"
#include "host/searcharea.h"
#include "win32/comptr.h"

struct QuilloSelectionContextStruct;

class DialogSearchArea {
 public:
  explicit DialogSearchArea(ULONG areaId) : m_areaId(areaId) {}

  ULONG areaId() const { return m_areaId; }
  explicit operator bool() const { return static_cast<bool>(m_searchArea); }
  // Asks the runtime for the host's IQuilloSearchArea unless it was obtained already.
  void Obtain(IPluginRuntime* runtime);
  // InsertSearchBox (area, host window, name, prompt, type, true, no filter, three zeros), then
  // SetSearchBoxPromptText with the prompt.
  void InsertBox(HWND host, const wchar_t* areaName, const std::wstring& prompt, LONG areaType);
  void Populate(std::shared_ptr<QuilloSelectionContextStruct> selection);
  void Focus();
  // RemoveSearchBox, and the interface released.
  void RemoveBox();

 private:
  ULONG m_areaId;
  win32::ComPtr<IQuilloSearchArea> m_searchArea;
};
