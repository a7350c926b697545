/*
 * Fetches one icon resource from the host runtime and sends it to a dialog in two sizes.
 */
#include "core/dialogicons.h"

#include "host/pluginruntime.h"
#include "rasmo/iconsutils.h"
#include "win32/messages.h"
#include "win32/window.h"

void setDialogMainIcons(HWND dialog, IPluginRuntime* runtime) {
  if (!dialog || !runtime) return;
  UINT_PTR resource = 0;
  if (FAILED(runtime->getIconResource(L"MainIcon", &resource))) return;
  HICON large = IconsUtils::GetResourceIcon(resource, IconsUtils::kLargeIcon);
  HICON small = IconsUtils::GetResourceIcon(resource, IconsUtils::kSmallIcon);
  // Both sizes are loaded before either is sent, so a failed load leaves the dialog's icons as
  // they were.
  if (!large || !small) return;
  SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
  SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}
