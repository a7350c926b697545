// The import manager's exported entry points; their contract is host/importcontactsapi.h.
#pragma once

#include "import/importexport.h"
// After importexport.h, so that the declarations carry the export attribute.
#include "host/importcontactsapi.h"
