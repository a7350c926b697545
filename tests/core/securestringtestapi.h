// Test access to SecureString's cipher steps and secret buffers.
#pragma once

#include <cstddef>
#include <vector>

#include "core/securestringcipher.h"

namespace ondra {

class SecureStringTestApi {
 public:
  // The next call of this step fails as OpenSSL would report it.
  static void failNext(CipherStep step) {
    SecureStringCipher::s_injectedFailures.fetch_or(1u << static_cast<unsigned>(step));
  }
  static void clearInjectedFailures() { SecureStringCipher::s_injectedFailures = 0; }

  // Sees every secret buffer as it is freed, after its wipe, while the test lives.
  class ReleaseRecorder {
   public:
    struct Release {
      const unsigned char* bytes;
      std::size_t length;
      bool wiped;
    };
    ReleaseRecorder() {
      SecureStringCipher::s_releaseObserver = &ReleaseRecorder::observe;
      SecureStringCipher::s_releaseObserverContext = this;
    }
    ~ReleaseRecorder() {
      SecureStringCipher::s_releaseObserver = nullptr;
      SecureStringCipher::s_releaseObserverContext = nullptr;
    }
    ReleaseRecorder(const ReleaseRecorder&) = delete;
    ReleaseRecorder& operator=(const ReleaseRecorder&) = delete;

    std::vector<Release> releases;

   private:
    static void observe(const unsigned char* bytes, std::size_t length, void* context) {
      bool wiped = true;
      for (std::size_t i = 0; i < length; ++i) wiped = wiped && bytes[i] == 0;
      static_cast<ReleaseRecorder*>(context)->releases.push_back({bytes, length, wiped});
    }
  };
};

}  // namespace ondra
