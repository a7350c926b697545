// GDI+ start-up and shutdown. Each successful start hands out a token; shutting down with it
// ends that start. Text measuring and drawing need a live start. The stand-in keeps the live
// tokens so that tests can see a component start and end GDI+, and tells an observer at each
// shutdown (to check what still exists at that moment).
#pragma once

#include <cstddef>
#include <functional>

#include "win32/types.h"

namespace Gdiplus {

// GdiplusNotInitialized: any use before GdiplusStartup or after the last GdiplusShutdown.
enum Status { Ok = 0, GenericError = 1, InvalidParameter = 2, GdiplusNotInitialized = 18 };

using DebugEventProc = void (*)(int level, char* message);

struct GdiplusStartupInput {
  UINT GdiplusVersion = 1;
  DebugEventProc DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};

struct GdiplusStartupOutput {
  void* NotificationHook = nullptr;
  void* NotificationUnhook = nullptr;
};

// Ok with a fresh non-zero token; InvalidParameter without a token, input or a version other
// than 1.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
// Ends the start of `token`; an unknown token (0 included) is ignored.
void GdiplusShutdown(ULONG_PTR token);

}  // namespace Gdiplus

namespace win32 {
// Starts not yet shut down.
std::size_t gdiplusLiveStarts();
// Called at every shutdown of a live token, before it ends (empty to remove).
void setGdiplusShutdownObserver(std::function<void(ULONG_PTR token)> observer);
}  // namespace win32
