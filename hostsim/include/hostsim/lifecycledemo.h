// The built-in scenario of quillo-host: the module's whole life in the simulated host, printed
// step by step with what the host saw, then the module's log.
#pragma once

namespace hostsim {

// 0 when every step answered as it should and the module could be unloaded at the end.
int runLifeCycleDemo();

}  // namespace hostsim
