/*
 * Defines the module's one toolbar map, whose entries keep their contacts alive.
 */
#include "core/constants.h"

std::map<std::uint32_t, std::shared_ptr<OndraUnified::Contact>> g_toolbarContactMap;
