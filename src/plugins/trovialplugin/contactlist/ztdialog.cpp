/*
 * Gives a dialog window the host's pair of icons and places it over the middle of its owner.
 */
#include "contactlist/ztdialog.h"

#include "rasmo/iconsutils.h"
#include "win32/messages.h"

void setDialogMainIcons(HWND dialog, IPluginRuntime* runtime) {
  if (!dialog || !runtime) return;
  UINT_PTR resource = 0;
  if (FAILED(runtime->getIconResource(L"MainIcon", &resource))) return;
  HICON large = IconsUtils::GetResourceIcon(resource, IconsUtils::kLargeIcon);
  HICON small = IconsUtils::GetResourceIcon(resource, IconsUtils::kSmallIcon);
  if (!large || !small) return;
  SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
  SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

void centerDialogOverOwner(HWND dialog) {
  HWND owner = dialog ? GetParent(dialog) : nullptr;
  RECT own{}, mine{};
  if (!owner || !GetWindowRect(owner, &own) || !GetWindowRect(dialog, &mine)) return;
  int width = mine.right - mine.left;
  int height = mine.bottom - mine.top;
  // Half of the difference in size goes on each side: an owner from 100 to 900 and a dialog 300
  // wide give 100 + (800 - 300) / 2 = 350. For a dialog wider than its owner the offset is
  // negative.
  int x = own.left + ((own.right - own.left) - width) / 2;
  int y = own.top + ((own.bottom - own.top) - height) / 2;
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
