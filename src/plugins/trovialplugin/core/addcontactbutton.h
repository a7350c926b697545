// The module's add-contact button on the host's toolbars: one call each to the host toolbar that
// the given host object (the runtime) gives. Each answers true exactly when the host's call
// succeeded; a null object or a missing interface answers false.
#pragma once

#include <memory>

#include "host/toolbar.h"

struct QuilloSelectionContextStruct;

inline constexpr ULONG kAddContactButtonId = 2;

bool insertAddContactButton(IUnknown* host, ULONG toolbarId, BSTR toolbarName, BSTR buttonName, BSTR tooltip,
                            UINT pictureId, HINSTANCE resourceModule,
                            std::shared_ptr<QuilloSelectionContextStruct> context, BYTE enabled, BYTE auxFlag,
                            BSTR auxText, LONG auxValue, LONG trailing);
bool updateAddContactButton(IUnknown* host, ULONG toolbarId, BSTR tooltip, UINT pictureId, HINSTANCE resourceModule,
                            std::shared_ptr<QuilloSelectionContextStruct> context, BYTE auxFlag, BYTE enabled,
                            BSTR auxText, LONG auxValue);
bool removeAddContactButton(IUnknown* host, ULONG toolbarId);
