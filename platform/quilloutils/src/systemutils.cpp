/*
 * Sounds are not played here but queued by name under one lock; taking them hands over the whole
 * queue, oldest first, and leaves it empty.
 */
#include "quilloutils/systemutils.h"

#include <mutex>

namespace quilloutils {

namespace {

std::mutex g_soundsLock;
std::vector<std::wstring> g_playedSounds;

}  // namespace

void SystemUtils::playSystemSound(const std::wstring& eventName) {
  std::lock_guard lock(g_soundsLock);
  g_playedSounds.push_back(eventName);
}

std::vector<std::wstring> SystemUtils::takePlayedSounds() {
  std::lock_guard lock(g_soundsLock);
  std::vector<std::wstring> played;
  played.swap(g_playedSounds);
  return played;
}

}  // namespace quilloutils
