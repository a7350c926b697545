// The plug-in's declaration of the framework feature sets it uses: registered at log-in,
// withdrawn at log-out. Registers itself, by shared reference, as the sets' lifecycle callback.
#pragma once

#include <memory>
#include <string>

#include "ondra/callbacks.h"
#include "ondra/unified.h"

class PluginServicesUtility : public OndraUnified::FeatureSetLifecycleCallback,
                              public std::enable_shared_from_this<PluginServicesUtility> {
 public:
  ~PluginServicesUtility() override = default;
  std::string getTypeName() const override { return "FeatureSetLifecycleCallback"; }
  void OnFeatureSetsRegistered(const OndraUnified::IdList&) override {}
  void OnFeatureSetsChanged(const OndraUnified::IdList&, const OndraUnified::IdList&) override {}
  void OnFeatureSetsUnregistered(const OndraUnified::IdList&) override {}

  // {1300}, then {1200, 1202} unless the configured product mode is phone mode (2).
  void registerFeatureSets(OndraUnified::ServiceFactory* factory);
  // {1200, 1202, 1300} in every product mode.
  void unregisterFeatureSets(OndraUnified::ServiceFactory* factory);
};
