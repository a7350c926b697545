// The host's main icon on a dialog window: "MainIcon" of the host runtime, loaded large and small
// from the host's resources and set on the window; nothing when either is missing.
#pragma once

#include "win32/types.h"

struct IPluginRuntime;

void setDialogMainIcons(HWND dialog, IPluginRuntime* runtime);
