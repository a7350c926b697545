// How the toolkit finds the module's resources (markup, text tables, pictures): in its binary.
#pragma once

#include "win32/types.h"

// Hands the toolkit the resources built into the module, for `module` (the module instance).
void registerTuviResources(HINSTANCE module);
