// The process-wide cache of decoded avatars, by pixel size and contact address, shared by every
// list that shows contact pictures. A cached bitmap keeps the byte count of the photo it was made
// from, so a caller can tell whether a newly arrived photo is the one already decoded.
// UI thread in practice; the cache locks anyway.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "win32/imaging.h"

namespace plexa {

class AvatarCache {
 public:
  static AvatarCache* instance();

  // The bitmap held for the size and address, or null.
  std::shared_ptr<CWicBitmap> getAvatar(unsigned size, const std::string& address) const;
  // Holds `bitmap` for the size and address from now on, in place of any earlier one, and answers
  // it (the bitmap to use). A null bitmap changes nothing and answers what is held.
  std::shared_ptr<CWicBitmap> updateAvatar(unsigned size, const std::string& address,
                                           std::shared_ptr<CWicBitmap> bitmap);
  std::size_t count() const;
  // Drops every bitmap (tests; a host signing a user out).
  void clear();

 private:
  mutable std::mutex m_mutex;
  std::map<std::pair<unsigned, std::string>, std::shared_ptr<CWicBitmap>> m_avatars;
};

}  // namespace plexa
