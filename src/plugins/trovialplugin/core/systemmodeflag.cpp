/*
 * Holds the one definition behind the header's extern declaration.
 */
#include "core/systemmodeflag.h"

bool g_systemModeFlag = false;
