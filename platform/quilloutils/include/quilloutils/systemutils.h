// What the host's utility library knows of the machine: whether a network connection is up.
// Nobody's network is measured here: the answer is a switch that tests and the host set (on at
// start).
#pragma once

namespace quilloutils {

class SystemUtils {
 public:
  static bool isNetworkConnectionAvailable();
  // Test and host control.
  static void setNetworkConnectionAvailable(bool available);
};

}  // namespace quilloutils
