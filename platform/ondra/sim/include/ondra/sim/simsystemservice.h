// The sim's system service: the product mode, server health and feature sets.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ondra/ondra.h"

namespace ondrasim {

// A forward declaration is enough here because the classes below hold the framework only through
// weak_ptr; code that locks the pointer and uses it needs the full type.
class SimFramework;

// One server's health entry. The kind is fixed at construction, while the status can be changed
// later by the sim side through setStatus, which is not part of the overridden interface.
class SimServerHealth : public OndraUnified::ServerHealthInformation {
 public:
  SimServerHealth(int kind, int status)
      : m_kind(kind), m_status(status), m_notifiers(std::make_shared<OndraUnified::ServerHealthNotifiers>()) {}
  int getServerKind() const override { return m_kind; }
  int getHealthStatus() const override { return m_status; }
  std::shared_ptr<OndraUnified::ServerHealthNotifiers> getNotifiers() const override { return m_notifiers; }
  // Stores the status before notifying, so a listener that calls getHealthStatus from the
  // notification reads the new value. Setting the current status again notifies nobody.
  void setStatus(int status) {
    if (status == m_status) return;
    m_status = status;
    m_notifiers->changed.notify();
  }

 private:
  int m_kind;
  int m_status;
  std::shared_ptr<OndraUnified::ServerHealthNotifiers> m_notifiers;
};

class SimFeatureSetManager : public OndraUnified::FeatureSetManager {
 public:
  // The framework is held weakly, so this manager does not keep it alive; lock the pointer and
  // check it before use.
  explicit SimFeatureSetManager(std::weak_ptr<SimFramework> framework) : m_framework(std::move(framework)) {}
  void registerFeatureSets(const OndraUnified::IdList& ids,
                           const std::shared_ptr<OndraUnified::FeatureSetLifecycleCallback>& callback) override;
  void unregisterFeatureSets(const OndraUnified::IdList& ids,
                             const std::shared_ptr<OndraUnified::FeatureSetLifecycleCallback>& callback) override;
  // Every call in order: (true for register, the ids).
  const std::vector<std::pair<bool, std::vector<int>>>& calls() const { return m_calls; }
  const std::multiset<int>& registered() const { return m_registered; }

 private:
  std::weak_ptr<SimFramework> m_framework;
  std::vector<std::pair<bool, std::vector<int>>> m_calls;
  // A multiset can hold the same id more than once, so repeated ids are not folded into one as a
  // plain set would do.
  std::multiset<int> m_registered;
};

class SimSystemService : public OndraUnified::SystemService {
 public:
  explicit SimSystemService(std::weak_ptr<SimFramework> framework);
  bool getModeFlag() const override { return m_modeFlag; }
  std::string getModeText() const override { return m_modeText; }
  OndraUnified::SharedList<OndraUnified::ServerHealthInformation> getServerHealthInformation() override;
  // Hands out the same object as featureSets(), there under its sim type, so a test can read what
  // the module asked of this one.
  std::shared_ptr<OndraUnified::FeatureSetManager> getFeatureSetManager() override { return m_featureSets; }
  std::shared_ptr<OndraUnified::SystemServiceNotifiers> getNotifiers() override { return m_notifiers; }

  // --- Sim controls -------------------------------------------------------------------------
  void setModeFlag(bool flag);
  void setModeText(const std::string& text);
  // Adds a server entry (notifier 5 at once); answers it.
  std::shared_ptr<SimServerHealth> addServer(int kind, int status);
  std::shared_ptr<SimServerHealth> server(int kind) const;
  void setServerStatus(int kind, int status);
  std::shared_ptr<SimFeatureSetManager> featureSets() const { return m_featureSets; }
  // Notifier 6 at once (the framework's raiseServiceEvent defers it).
  void publishServiceEvent(const std::shared_ptr<OndraUnified::ServiceEvent>& event);

 private:
  std::weak_ptr<SimFramework> m_framework;
  // False, with an empty text, until set; each successful directory load overwrites both.
  bool m_modeFlag = false;
  std::string m_modeText;
  // Kept by sim type so that setStatus can be reached.
  std::vector<std::shared_ptr<SimServerHealth>> m_servers;
  OndraUnified::SharedList<OndraUnified::ServerHealthInformation> m_serverList;
  std::shared_ptr<SimFeatureSetManager> m_featureSets;
  std::shared_ptr<OndraUnified::SystemServiceNotifiers> m_notifiers;
};

}  // namespace ondrasim
