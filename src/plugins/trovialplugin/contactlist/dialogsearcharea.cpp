/*
 * Wraps the host's search area for one area id. Obtain has to succeed before the other calls have
 * an effect; after that InsertBox, Populate and Focus pass their work to the held interface, and
 * RemoveBox ends the cycle.
 */
#include "contactlist/dialogsearcharea.h"

#include "win32/scopedbstr.h"

void DialogSearchArea::Obtain(IPluginRuntime* runtime) {
  if (m_searchArea || !runtime) return;
  m_searchArea = win32::comCast<IQuilloSearchArea>(runtime);
}

void DialogSearchArea::InsertBox(HWND host, const wchar_t* areaName, const std::wstring& prompt, LONG areaType) {
  if (!m_searchArea) return;
  // Both strings stay owned here and are released on return; the host gets borrowed pointers.
  win32::ScopedBstr name = win32::ScopedBstr::copyOf(areaName);
  win32::ScopedBstr promptText = win32::ScopedBstr::copyOf(prompt.c_str());
  m_searchArea->InsertSearchBox(m_areaId, host, name.get(), promptText.get(), areaType, TRUE, nullptr, nullptr, nullptr,
                                FALSE);
  m_searchArea->SetSearchBoxPromptText(m_areaId, promptText.get(), std::string());
}

void DialogSearchArea::Populate(std::shared_ptr<QuilloSelectionContextStruct> selection) {
  if (m_searchArea) m_searchArea->populateSearchBox(m_areaId, std::move(selection));
}

void DialogSearchArea::Focus() {
  if (m_searchArea) m_searchArea->SetSearchBoxFocus(m_areaId, TRUE);
}

void DialogSearchArea::RemoveBox() {
  if (!m_searchArea) return;
  m_searchArea->RemoveSearchBox(m_areaId);
  // Released only after the box is removed through it; another InsertBox then needs a new Obtain.
  m_searchArea.Reset();
}
