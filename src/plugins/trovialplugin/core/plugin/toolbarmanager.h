// The plug-in's toolbar mix-in: the host fills the toolbars the module draws itself (the list
// rows' hover toolbars, the search overlays' and the contact cards' toolbars) through
// IQuilloToolbar, and tells the module about its own toolbars through IQuilloToolbarEvents, where
// the module contributes its add-contact button. Both interfaces are virtual bases, shared with
// the plug-in object.
#pragma once

#include <memory>

#include "core/ztcontext.h"
#include "host/toolbar.h"

class ContactListPanel;
class ContactTreePanel;

class ToolbarManager : public virtual IQuilloToolbar,
                       public virtual IQuilloToolbarEvents,
                       public virtual ZTContextGetter {
 public:
  ToolbarManager() = default;
  virtual ~ToolbarManager() = default;

  // IQuilloToolbar
  HRESULT addToolbarButton(ULONG toolbarId, BSTR toolbarName, ULONG buttonId, LONG reserved, BSTR buttonName,
                           ToolbarButtonInfo info, std::shared_ptr<QuilloSelectionContextStruct> context,
                           LONG reserved2, LONG reserved3) override;
  HRESULT updateToolbarButton(ULONG toolbarId, ULONG buttonId, BSTR tooltip, UINT pictureId, HINSTANCE resourceModule,
                              BYTE auxFlag, BYTE enabled, BSTR auxText, LONG auxValue,
                              std::shared_ptr<QuilloSelectionContextStruct> context) override;
  HRESULT setToolbarButtonTooltip(ULONG toolbarId, ULONG buttonId, BSTR tooltip, LONG reserved) override;
  HRESULT setToolbarButtonImage(ULONG toolbarId, ULONG buttonId, UINT pictureId, UINT compactPictureId,
                                HINSTANCE resourceModule, LONG reserved) override;
  HRESULT setToolbarButtonEnabled(ULONG toolbarId, ULONG buttonId, LONG reserved, BOOL enabled) override;
  HRESULT removeToolbarButton(ULONG toolbarId, ULONG buttonId) override;
  HRESULT reservedToolbarOperation1(LONG, LONG, LONG) override { return S_OK; }
  HRESULT reservedToolbarOperation2(LONG, LONG, LONG) override { return S_OK; }
  HRESULT reservedToolbarOperation3(LONG, LONG, LONG, LONG, LONG) override { return S_OK; }
  HRESULT reservedToolbarOperation4(LONG, LONG) override { return S_OK; }

  // IQuilloToolbarEvents
  HRESULT onToolbarLoaded(ULONG toolbarId, std::shared_ptr<QuilloSelectionContextStruct> context, LONG toolbarType,
                          BSTR toolbarName, LONG reserved) override;
  HRESULT reservedToolbarEvent1(LONG) override { return S_OK; }
  HRESULT onToolbarContextChanged(ULONG toolbarId, BSTR toolbarName,
                                  std::shared_ptr<QuilloSelectionContextStruct> previous,
                                  std::shared_ptr<QuilloSelectionContextStruct> current, LONG reserved) override;
  HRESULT onToolbarButtonClicked(ULONG buttonId, ULONG toolbarId, std::shared_ptr<QuilloSelectionContextStruct> context,
                                 LONG left, LONG top, LONG right, LONG bottom, LPCWSTR text, HWND window) override;
  HRESULT reservedToolbarEvent2(LONG, LONG, LONG) override { return S_OK; }
  HRESULT reservedToolbarEvent3(LONG, LONG, LONG, LONG, LONG) override { return S_OK; }
  HRESULT reservedToolbarEvent4(LONG, LONG, LONG, LONG, LONG, LONG) override { return S_OK; }
  HRESULT reservedToolbarEvent5(LONG, LONG, LONG) override { return S_OK; }

  void SetContactListPanel(std::weak_ptr<ContactListPanel> panel) { m_contactListPanel = std::move(panel); }
  std::shared_ptr<ContactListPanel> GetContactListPanel() const { return m_contactListPanel.lock(); }

  // False for the host toolbars that never get the add-contact button.
  static bool isAddContactToolbar(BSTR toolbarName);
  // 4107 on "IMWindowActionToolbar", 5073 elsewhere.
  static UINT getAddContactButtonPicture(BSTR toolbarName);

 private:
  // The overlay panel (or second list) of a live search box whose toolbar id this is.
  std::shared_ptr<ContactTreePanel> findOverlayPanelForToolbar(ULONG toolbarId);
  // The module's own toolbar with this id: the list panel's, or an overlay's.
  std::shared_ptr<ContactTreePanel> findPanelForToolbar(ULONG toolbarId, bool& isListPanel);
  void showAddContactButton(ULONG toolbarId, BSTR toolbarName, std::shared_ptr<QuilloSelectionContextStruct> context,
                            LONG trailing);

  std::weak_ptr<ContactListPanel> m_contactListPanel;
};
