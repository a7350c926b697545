// Small helpers the verb files share.
#pragma once

#include <optional>
#include <string>

#include "win32/types.h"

namespace hostsim {
class ScenarioSession;
class HostToolbar;
}  // namespace hostsim

namespace hostsim::verbs {

// A window by the name `windows` lists it under (hub, tab, list, details, dialog, KIND-N); null
// when none is open (windowverbs.cpp).
HWND namedWindow(ScenarioSession& session, const std::string& name);

std::string narrow(const std::wstring& s);
// The newest open profile window; null with none (profileverbs.cpp).
HWND newestProfileWindow();
// The edit of a search box by the name `searchbox` (the hub's) or `searchbox-AREA`; null when
// that box is not open (searchverbs.cpp).
HWND searchBoxEdit(ScenarioSession& session, const std::string& name);
// The tree of the hub search's `people` or `bots` list while the Spaces page shows it; null
// otherwise (hubsearchverbs.cpp).
HWND hubSectionTree(ScenarioSession& session, const std::string& section);
// A plug-in toolbar's line as `toolbars` prints it: "NAME: BUTTON "TOOLTIP", ..." (toolbarverbs.cpp).
std::string toolbarLine(const HostToolbar& toolbar, ULONG toolbarId);
std::string hex(HRESULT h);
bool equalsIgnoringCase(const std::string& a, const std::string& b);
// A decimal number of at most `digits` digits (a leading "-" when `allowNegative`).
std::optional<long long> parseNumber(const std::string& text, std::size_t digits = 9, bool allowNegative = false);

}  // namespace hostsim::verbs
