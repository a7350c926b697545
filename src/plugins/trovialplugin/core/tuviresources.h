// Where the toolkit finds the module's resources (markup, text tables, pictures).
#pragma once

#include "win32/types.h"

// Registers the module's resource folder with the toolkit for `module` (the module instance).
void registerTuviResources(HINSTANCE module);
