// The sim's telemetry: the events the module submitted.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ondra/ondra.h"

namespace ondrasim {

class SimTelemetryService : public OndraUnified::TelemetryService {
 public:
  std::shared_ptr<OndraUnified::TelemetryEventRecord> createEventRecord() override;
  void submitEvent(const std::string& category,
                   const std::shared_ptr<OndraUnified::TelemetryEventRecord>& record) override;
  // Submitted events as (category, event name).
  const std::vector<std::pair<std::string, std::string>>& submitted() const { return m_submitted; }

 private:
  std::vector<std::pair<std::string, std::string>> m_submitted;
};

}  // namespace ondrasim
