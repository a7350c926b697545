/*
 * Holds the live-object count and builds the module object on first use.
 */
#include "core/moduleglobals.h"

ULONG volatile g_liveObjectCount = 0;

ATL::CAtlModule& trovialModule() {
  static ATL::CAtlModule module(reinterpret_cast<const void*>(&trovialModule));
  return module;
}
