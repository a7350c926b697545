/*
 * Carries usage events to the framework: the caller asks the service for a record, names it with
 * the user-action mark, then submits it under a category. The service is registered and found
 * under this interface's type name.
 */
#pragma once

#include <memory>
#include <string>

#include "ondra/unified.h"

namespace OndraUnified {

class TelemetryEventRecord {
 public:
  virtual ~TelemetryEventRecord() = default;
  // `userAction` marks an event the user caused.
  virtual void setEventName(const std::string& name, bool userAction) = 0;
  virtual std::string getEventName() const = 0;
};

class TelemetryService : public UnifiedService {
 public:
  std::string getServiceTypeName() const override { return serviceTypeName<TelemetryService>(); }
  virtual std::shared_ptr<TelemetryEventRecord> createEventRecord() = 0;
  virtual void submitEvent(const std::string& category, const std::shared_ptr<TelemetryEventRecord>& record) = 0;
};

}  // namespace OndraUnified
