// Everything of the Win32 stand-in in one include.
#pragma once

#include "win32/com.h"
#include "win32/debug.h"
#include "win32/guid.h"
#include "win32/hooks.h"
#include "win32/messages.h"
#include "win32/module.h"
#include "win32/oleauto.h"
#include "win32/sync.h"
#include "win32/types.h"
#include "win32/uiloop.h"
#include "win32/window.h"
