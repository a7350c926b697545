/*
 * Holds the sim's mode and server-health state in memory and reports changes through one set of
 * notifiers. Setters store the new value before they notify, so a listener that reads back sees
 * it. Feature-set requests are logged and applied at once, while the registration callback goes
 * through the framework's deliver.
 */
#include "ondra/sim/simsystemservice.h"

#include "ondra/sim/simframework.h"
#include "simutil.h"

namespace ondrasim {

using namespace OndraUnified;

SimSystemService::SimSystemService(std::weak_ptr<SimFramework> framework)
    : m_framework(framework),
      m_featureSets(std::make_shared<SimFeatureSetManager>(framework)),
      m_notifiers(std::make_shared<SystemServiceNotifiers>()) {}

SharedList<ServerHealthInformation> SimSystemService::getServerHealthInformation() {
  // Built on first use and kept until addServer drops it, so repeated calls in between return the
  // same list.
  if (!m_serverList) {
    m_serverList = makeList<ServerHealthInformation>();
    for (const auto& s : m_servers) m_serverList->push_back(s);
  }
  return m_serverList;
}

void SimSystemService::setModeFlag(bool flag) {
  // Setting the value already held notifies nobody.
  if (flag == m_modeFlag) return;
  m_modeFlag = flag;
  m_notifiers->modeFlag.notify();
}

void SimSystemService::setModeText(const std::string& text) {
  if (text == m_modeText) return;
  m_modeText = text;
  m_notifiers->modeText.notify();
}

std::shared_ptr<SimServerHealth> SimSystemService::addServer(int kind, int status) {
  auto server = std::make_shared<SimServerHealth>(kind, status);
  m_servers.push_back(server);
  // Dropped before the notification, so a listener that asks for the list from its handler gets
  // one that includes the new server.
  m_serverList.reset();
  m_notifiers->serverHealth.notify(false, makeList<ServerHealthInformation>({server}), nullptr);
  return server;
}

// The first match wins: of two servers added with one kind, the earlier is returned.
std::shared_ptr<SimServerHealth> SimSystemService::server(int kind) const {
  for (const auto& s : m_servers) {
    if (s->getServerKind() == kind) return s;
  }
  return nullptr;
}

// An unknown kind is added, which fires serverHealth from addServer; for a known kind this method
// only passes the status on.
void SimSystemService::setServerStatus(int kind, int status) {
  if (auto s = server(kind)) {
    s->setStatus(status);
  } else {
    addServer(kind, status);
  }
}

void SimSystemService::publishServiceEvent(const std::shared_ptr<ServiceEvent>& event) {
  m_notifiers->serviceEvents.notify(false, makeList<ServiceEvent>({event}), nullptr);
}

void SimFeatureSetManager::registerFeatureSets(const IdList& ids,
                                               const std::shared_ptr<FeatureSetLifecycleCallback>& callback) {
  // A null list counts as empty, and the call is still logged.
  std::vector<int> list = ids ? *ids : std::vector<int>();
  m_calls.emplace_back(true, list);
  for (int id : list) m_registered.insert(id);
  auto framework = m_framework.lock();
  if (!framework || !callback) return;
  // Held weakly, so a callback that ends before delivery is skipped and not kept alive by the
  // queued call.
  std::weak_ptr<FeatureSetLifecycleCallback> weak = callback;
  framework->deliver([weak, ids] {
    if (auto callback = weak.lock()) callback->OnFeatureSetsRegistered(ids);
  });
}

void SimFeatureSetManager::unregisterFeatureSets(const IdList& ids,
                                                 const std::shared_ptr<FeatureSetLifecycleCallback>&) {
  std::vector<int> list = ids ? *ids : std::vector<int>();
  m_calls.emplace_back(false, list);
  for (int id : list) {
    // Erasing through the iterator removes a single entry; an id that is not registered is passed
    // over.
    if (auto it = m_registered.find(id); it != m_registered.end()) m_registered.erase(it);
  }
}

}  // namespace ondrasim
