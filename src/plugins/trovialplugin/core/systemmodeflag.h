// The system service's mode flag as the plug-in found it when the hub loaded. False until then;
// written once on the UI thread at hub load and never cleared. The presence categories read this
// copy, not a fresh answer of the service.
#pragma once

extern bool g_systemModeFlag;
