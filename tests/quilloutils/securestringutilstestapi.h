// Test access to the secure-string key store of quilloutils.
#pragma once

#include "quilloutils/hostsettings.h"
#include "quilloutils/securestringutils.h"

namespace quilloutils {

class SecureStringUtilsTestApi {
 public:
  // The next use reads the key setting again.
  static void forgetKey() { SecureStringUtils::forgetSecureStringKey(); }
};

// Installs a settings reader for one test and leaves no reader and no key read behind it.
class ScopedHostSettings {
 public:
  explicit ScopedHostSettings(HostSettingsReader reader) {
    installHostSettingsReader(std::move(reader));
    SecureStringUtilsTestApi::forgetKey();
  }
  ~ScopedHostSettings() {
    installHostSettingsReader({});
    SecureStringUtilsTestApi::forgetKey();
  }
  ScopedHostSettings(const ScopedHostSettings&) = delete;
  ScopedHostSettings& operator=(const ScopedHostSettings&) = delete;
};

}  // namespace quilloutils
