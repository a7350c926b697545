// The first half of `quillo-host demo`: the module's whole life in the simulated host, told step
// by step in words (with `trace`, the host's calls and their raw results too), then the module's
// log.
#pragma once

#include <string>

namespace hostsim {

// 0 when every step answered as it should and the module could be unloaded at the end; 1 when
// not; kDirectoryNotLoaded when the directory is not valid.
inline constexpr int kDirectoryNotLoaded = 2;
int runLifeCycleDemo(const std::string& directoryJson, bool trace);

}  // namespace hostsim
