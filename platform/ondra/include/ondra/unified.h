// The framework's plumbing: shared lists, the common bases of services, callbacks and
// observers, and the service factory that finds a service by its type name.
//
// Contract: calls come from the UI thread and answer at once; long work answers later, through a
// notifier or a callback object, on the UI thread. Texts are UTF-8; configuration keys and
// values are wide. Objects are handed out by shared reference and compared by identity.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace OndraUnified {

// Lists are shared lists of shared objects; an absent list (null) reads as empty.
template <class T>
using SharedList = std::shared_ptr<std::vector<std::shared_ptr<T>>>;

template <class T>
SharedList<T> makeList(std::vector<std::shared_ptr<T>> items = {}) {
  return std::make_shared<std::vector<std::shared_ptr<T>>>(std::move(items));
}

using StringList = std::shared_ptr<std::vector<std::string>>;
using IdList = std::shared_ptr<std::vector<int>>;

// The fully qualified class name as run-time type information spells it, demangled
// ("OndraUnified::ContactService"). Services are registered and looked up under this name.
std::string qualifiedTypeName(const std::type_info& type);

template <class T>
std::string serviceTypeName() {
  return qualifiedTypeName(typeid(T));
}

// Every callback object handed to the framework answers its type name.
class UnifiedCallback {
 public:
  virtual ~UnifiedCallback() = default;
  virtual std::string getTypeName() const = 0;
};

class UnifiedBusinessObjectObserver {
 public:
  virtual ~UnifiedBusinessObjectObserver() = default;
  virtual std::string getTypeName() const { return "UnifiedBusinessObjectObserver"; }
};

class UnifiedServiceObserver {
 public:
  virtual ~UnifiedServiceObserver() = default;
  virtual std::string getTypeName() const { return "UnifiedServiceObserver"; }
};

class UnifiedService {
 public:
  virtual ~UnifiedService() = default;
  // The name the service is registered under (serviceTypeName of its interface).
  virtual std::string getServiceTypeName() const = 0;
};

class ServiceFactory {
 public:
  virtual ~ServiceFactory() = default;
  // The service registered under the type name, or empty.
  virtual std::shared_ptr<UnifiedService> getService(const std::string& typeName) = 0;
};

}  // namespace OndraUnified
