#include "core/plugin/toolbarmanager.h"

// The buttons of the module's own toolbars and the add-contact button on the host's toolbars
// come with the toolbar work; until then every request is answered and its by-value arguments let
// go.

HRESULT ToolbarManager::addToolbarButton(ULONG, BSTR, ULONG, LONG, BSTR, ToolbarButtonInfo,
                                         std::shared_ptr<QuilloSelectionContextStruct>, LONG, LONG) {
  return S_OK;
}

HRESULT ToolbarManager::updateToolbarButton(ULONG, ULONG, BSTR, UINT, HINSTANCE, BYTE, BYTE, BSTR, LONG,
                                            std::shared_ptr<QuilloSelectionContextStruct>) {
  return S_OK;
}

HRESULT ToolbarManager::setToolbarButtonTooltip(ULONG, ULONG, BSTR, LONG) { return E_NOTIMPL; }

HRESULT ToolbarManager::setToolbarButtonImage(ULONG, ULONG, UINT, UINT, HINSTANCE, LONG) { return S_OK; }

HRESULT ToolbarManager::setToolbarButtonEnabled(ULONG, ULONG, LONG, BOOL) { return S_OK; }

HRESULT ToolbarManager::removeToolbarButton(ULONG, ULONG) { return S_OK; }

HRESULT ToolbarManager::onToolbarLoaded(ULONG, std::shared_ptr<QuilloSelectionContextStruct>, LONG, BSTR, LONG) {
  return S_OK;
}

HRESULT ToolbarManager::onToolbarContextChanged(ULONG, BSTR, std::shared_ptr<QuilloSelectionContextStruct>,
                                                std::shared_ptr<QuilloSelectionContextStruct>, LONG) {
  return S_OK;
}

HRESULT ToolbarManager::onToolbarButtonClicked(ULONG, ULONG, std::shared_ptr<QuilloSelectionContextStruct>, LONG, LONG,
                                               LONG, LONG, LPCWSTR, HWND) {
  return S_OK;
}
