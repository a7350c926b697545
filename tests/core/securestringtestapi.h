// Test access to SecureString's cipher steps, its kept cipher contexts and its secret buffers.
#pragma once

#include <cstddef>
#include <map>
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
  // The next value made or read takes a new context and keys it.
  static void dropKeptContexts() { SecureStringCipher::dropFreeContexts(); }

  // Sees every secret buffer from its allocation to its release (after its wipe) while the test
  // lives.
  class BufferRecorder {
   public:
    struct Release {
      const unsigned char* bytes;
      std::size_t length;
      bool wiped;
    };
    BufferRecorder() {
      SecureStringCipher::s_allocationObserver = &BufferRecorder::allocated;
      SecureStringCipher::s_releaseObserver = &BufferRecorder::released;
      SecureStringCipher::s_observerContext = this;
    }
    ~BufferRecorder() {
      SecureStringCipher::s_allocationObserver = nullptr;
      SecureStringCipher::s_releaseObserver = nullptr;
      SecureStringCipher::s_observerContext = nullptr;
    }
    BufferRecorder(const BufferRecorder&) = delete;
    BufferRecorder& operator=(const BufferRecorder&) = delete;

    std::vector<Release> releases;
    // Buffers allocated while recording and not yet released, by address: their lengths.
    std::map<const unsigned char*, std::size_t> live;
    // Released with a length other than the one allocated, or never allocated while recording.
    std::size_t mismatchedReleases = 0;

   private:
    static void allocated(const unsigned char* bytes, std::size_t length, void* context) {
      static_cast<BufferRecorder*>(context)->live[bytes] = length;
    }
    static void released(const unsigned char* bytes, std::size_t length, void* context) {
      auto& recorder = *static_cast<BufferRecorder*>(context);
      bool wiped = true;
      for (std::size_t i = 0; i < length; ++i) wiped = wiped && bytes[i] == 0;
      recorder.releases.push_back({bytes, length, wiped});
      auto known = recorder.live.find(bytes);
      if (known == recorder.live.end() || known->second != length) {
        ++recorder.mismatchedReleases;
      } else {
        recorder.live.erase(known);
      }
    }
  };
};

}  // namespace ondra
