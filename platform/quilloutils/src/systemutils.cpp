#include "quilloutils/systemutils.h"

#include <atomic>

namespace quilloutils {

namespace {
std::atomic<bool> g_networkAvailable{true};
}

bool SystemUtils::isNetworkConnectionAvailable() { return g_networkAvailable.load(); }

void SystemUtils::setNetworkConnectionAvailable(bool available) { g_networkAvailable.store(available); }

}  // namespace quilloutils
