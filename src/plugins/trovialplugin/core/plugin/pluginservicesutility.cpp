/*
 * Tells the framework which feature sets the plug-in uses, and takes them back again. Both
 * directions ask the SystemService for the feature-set manager and quietly do nothing when the
 * factory, the service or the manager is missing.
 */
#include "core/plugin/pluginservicesutility.h"

#include "core/servicefactorywrapper.h"
#include "ondra/configservice.h"
#include "ondra/systemservice.h"
#include "quilloutils/configutils.h"

namespace {

std::shared_ptr<OndraUnified::FeatureSetManager> featureSetManager(OndraUnified::ServiceFactory* factory) {
  auto system = ApiWrappers::getService<OndraUnified::SystemService>(factory);
  return system ? system->getFeatureSetManager() : nullptr;
}

OndraUnified::IdList ids(std::initializer_list<int> values) { return std::make_shared<std::vector<int>>(values); }

}  // namespace

void PluginServicesUtility::registerFeatureSets(OndraUnified::ServiceFactory* factory) {
  if (!factory) return;
  auto manager = featureSetManager(factory);
  if (!manager) return;
  // The object must already be owned by a shared_ptr, or shared_from_this throws
  // std::bad_weak_ptr.
  std::shared_ptr<PluginServicesUtility> self = shared_from_this();
  manager->registerFeatureSets(ids({1300}), self);
  auto config = ApiWrappers::getService<OndraUnified::ConfigService>(factory);
  // Stays empty without a config service or a "ProductMode" value; the converter then decides from
  // the empty text.
  std::wstring mode;
  if (config) {
    if (auto value = config->getConfigValue(L"ProductMode")) mode = value->getValue();
  }
  if (quilloutils::ConfigUtils::ProductMode::Converter(mode) != quilloutils::QuilloProductModePhone) {
    manager->registerFeatureSets(ids({1200, 1202}), self);
  }
}

void PluginServicesUtility::unregisterFeatureSets(OndraUnified::ServiceFactory* factory) {
  if (!factory) return;
  // Names the sets of both registrations, so the product mode need not be read again.
  if (auto manager = featureSetManager(factory))
    manager->unregisterFeatureSets(ids({1200, 1202, 1300}), shared_from_this());
}
