// A framework connection owned by its listener: disconnected once when the owner ends, is reset
// or is assigned another connection. It holds the handle weakly, as the notifier owns the
// connection: a connection its notifier already dropped is not touched again.
#pragma once

#include <memory>
#include <utility>

#include "ondra/notifier.h"

namespace OndraUnified {

class ScopedConnection {
 public:
  ScopedConnection() = default;
  explicit ScopedConnection(const std::shared_ptr<Connection>& connection) : m_connection(connection) {}
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ScopedConnection(ScopedConnection&& other) noexcept : m_connection(std::exchange(other.m_connection, {})) {}
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) reset(std::exchange(other.m_connection, {}).lock());
    return *this;
  }
  ~ScopedConnection() { reset(); }

  // Disconnects the connection held, then holds `connection`.
  void reset(const std::shared_ptr<Connection>& connection = nullptr) {
    std::weak_ptr<Connection> old = std::exchange(m_connection, connection);
    if (auto held = old.lock()) held->disconnect();
  }
  // Gives the connection up without disconnecting it.
  std::weak_ptr<Connection> release() { return std::exchange(m_connection, {}); }

  bool isConnected() const {
    auto held = m_connection.lock();
    return held && held->isConnected();
  }

 private:
  std::weak_ptr<Connection> m_connection;
};

}  // namespace OndraUnified
