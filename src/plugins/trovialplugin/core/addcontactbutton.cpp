/*
 * Puts the add-contact button on a host toolbar, updates it there and takes it off again. Each
 * function asks the given host object for its toolbar interface, then makes one call under the
 * same fixed button id, so an update or removal reaches the button that an insertion with the same
 * toolbar id made. The module's own insertion fills in the fixed name, flags and auxiliary value,
 * then goes through the general one.
 */
#include "core/addcontactbutton.h"

#include <new>

#include "core/bstrtext.h"
#include "host/selectioncontext.h"
#include "win32/comptr.h"

bool insertAddContactButton(IUnknown* host, ULONG toolbarId, BSTR toolbarName, BSTR buttonName, BSTR tooltip,
                            UINT pictureId, HINSTANCE resourceModule,
                            std::shared_ptr<QuilloSelectionContextStruct> context, BYTE enabled, BYTE auxFlag,
                            BSTR auxText, LONG auxValue, LONG trailing) {
  auto toolbar = win32::comCast<IQuilloToolbar>(host);
  if (!toolbar) return false;
  ToolbarButtonInfo info;
  // The record takes copies: the host frees the two texts of the copy it receives.
  info.tooltip = tooltip ? SysAllocStringLen(tooltip, SysStringLen(tooltip)) : nullptr;
  info.pictureId = pictureId;
  info.compactPictureId = 0;
  info.resourceModule = resourceModule;
  info.auxFlag = auxFlag;
  info.enabled = enabled;
  info.auxText = auxText ? SysAllocStringLen(auxText, SysStringLen(auxText)) : nullptr;
  info.auxValue = auxValue;
  info.auxIndex = -1;
  // The auxiliary value travels twice, in the record and as an argument of its own; both come from
  // the same parameter.
  return SUCCEEDED(toolbar->addToolbarButton(toolbarId, toolbarName, kAddContactButtonId, 12, buttonName, info,
                                             std::move(context), auxValue, trailing));
}

bool insertModuleAddContactButton(IUnknown* host, ULONG toolbarId, BSTR toolbarName, const std::wstring& tooltip,
                                  UINT pictureId, HINSTANCE resourceModule,
                                  std::shared_ptr<QuilloSelectionContextStruct> context, LONG trailing) {
  // These three texts belong to this function and are freed when it returns. That doesn't clash
  // with the host freeing the record's texts, because insertAddContactButton copies the tooltip
  // and auxiliary text again.
  win32::ScopedBstr tip = bstrCopy(tooltip);
  win32::ScopedBstr name = bstrCopy(L"AddContactButton");
  win32::ScopedBstr empty = bstrCopy(L"");
  if (!tip || !name || !empty) throw std::bad_alloc();
  return insertAddContactButton(host, toolbarId, toolbarName, name.get(), tip.get(), pictureId, resourceModule,
                                std::move(context), 1, 0, empty.get(), kAddContactAuxValue, trailing);
}

// Here auxFlag comes before enabled, the reverse of insertAddContactButton; both are BYTE, so
// swapped arguments would still compile. The caller's texts are passed on as they are, without the
// copies an insertion makes.
bool updateAddContactButton(IUnknown* host, ULONG toolbarId, BSTR tooltip, UINT pictureId, HINSTANCE resourceModule,
                            std::shared_ptr<QuilloSelectionContextStruct> context, BYTE auxFlag, BYTE enabled,
                            BSTR auxText, LONG auxValue) {
  auto toolbar = win32::comCast<IQuilloToolbar>(host);
  return toolbar &&
         SUCCEEDED(toolbar->updateToolbarButton(toolbarId, kAddContactButtonId, tooltip, pictureId, resourceModule,
                                                auxFlag, enabled, auxText, auxValue, std::move(context)));
}

bool removeAddContactButton(IUnknown* host, ULONG toolbarId) {
  auto toolbar = win32::comCast<IQuilloToolbar>(host);
  return toolbar && SUCCEEDED(toolbar->removeToolbarButton(toolbarId, kAddContactButtonId));
}
