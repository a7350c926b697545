// The module's add-contact button on the host's toolbars: one call each to the host toolbar that
// the given host object (the runtime) gives. Each answers true exactly when the host's call
// succeeded; a null object or a missing interface answers false.
#pragma once

#include <memory>
#include <string>

#include "host/toolbar.h"

struct QuilloSelectionContextStruct;

inline constexpr ULONG kAddContactButtonId = 2;
// The button's tooltip (a message id) and auxiliary value wherever the module shows it.
inline constexpr UINT kAddContactTooltipMessage = 156;
inline constexpr LONG kAddContactAuxValue = 0xFFFFFF;

bool insertAddContactButton(IUnknown* host, ULONG toolbarId, BSTR toolbarName, BSTR buttonName, BSTR tooltip,
                            UINT pictureId, HINSTANCE resourceModule,
                            std::shared_ptr<QuilloSelectionContextStruct> context, BYTE enabled, BYTE auxFlag,
                            BSTR auxText, LONG auxValue, LONG trailing);
// The module's own button, "AddContactButton", enabled, with the given tooltip text and the
// button's auxiliary value, as the toolbar manager and the list put it on a host toolbar. A text
// that cannot be copied throws std::bad_alloc (the callers' guards answer it).
bool insertModuleAddContactButton(IUnknown* host, ULONG toolbarId, BSTR toolbarName, const std::wstring& tooltip,
                                  UINT pictureId, HINSTANCE resourceModule,
                                  std::shared_ptr<QuilloSelectionContextStruct> context, LONG trailing);
bool updateAddContactButton(IUnknown* host, ULONG toolbarId, BSTR tooltip, UINT pictureId, HINSTANCE resourceModule,
                            std::shared_ptr<QuilloSelectionContextStruct> context, BYTE auxFlag, BYTE enabled,
                            BSTR auxText, LONG auxValue);
bool removeAddContactButton(IUnknown* host, ULONG toolbarId);
