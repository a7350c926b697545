/*
 * Keeps avatar bitmaps in one process-wide map keyed by size and address, so one address at two
 * sizes is two entries. Every access takes the mutex, and bitmaps leave as shared pointers that
 * stay valid after clear.
 */
#include "plexa/avatarcache.h"

namespace plexa {

AvatarCache* AvatarCache::instance() {
  static AvatarCache cache;
  return &cache;
}

std::shared_ptr<CWicBitmap> AvatarCache::getAvatar(unsigned size, const std::string& address) const {
  std::lock_guard lock(m_mutex);
  auto it = m_avatars.find({size, address});
  return it == m_avatars.end() ? nullptr : it->second;
}

std::shared_ptr<CWicBitmap> AvatarCache::updateAvatar(unsigned size, const std::string& address,
                                                      std::shared_ptr<CWicBitmap> bitmap) {
  std::lock_guard lock(m_mutex);
  auto key = std::make_pair(size, address);
  // A null bitmap never erases an entry: the caller gets the one already held, or null.
  if (!bitmap) {
    auto it = m_avatars.find(key);
    return it == m_avatars.end() ? nullptr : it->second;
  }
  m_avatars[key] = bitmap;
  return bitmap;
}

std::size_t AvatarCache::count() const {
  std::lock_guard lock(m_mutex);
  return m_avatars.size();
}

void AvatarCache::clear() {
  std::lock_guard lock(m_mutex);
  m_avatars.clear();
}

}  // namespace plexa
