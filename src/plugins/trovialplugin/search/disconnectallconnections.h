// Disconnects every notification connection of a range of weak handles that can still be reached
// and is connected; the range itself stays as it is.
#pragma once

#include <memory>

#include "ondra/notifier.h"

template <class Iterator>
void disconnectAllConnections(Iterator first, Iterator last) {
  for (; first != last; ++first) {
    if (std::shared_ptr<OndraUnified::Connection> connection = first->lock(); connection && connection->isConnected())
      connection->disconnect();
  }
}
