// Class ids of the plug-in modules the host loads. The host knows them from its own
// configuration; the module compares them in full in DllGetClassObject.
#pragma once

#include "win32/guid.h"

// {6B1D3C52-9A47-4E0B-8C1F-2D7E5A90B314}
inline constexpr CLSID CLSID_TrovialPlugin = {
    0x6b1d3c52, 0x9a47, 0x4e0b, {0x8c, 0x1f, 0x2d, 0x7e, 0x5a, 0x90, 0xb3, 0x14}};
