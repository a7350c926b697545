/*
 * Hands out event records and, on submission, logs the category with the name the record has at
 * that moment. A null record is ignored.
 */
#include "ondra/sim/simtelemetryservice.h"

namespace ondrasim {

using namespace OndraUnified;

namespace {
class SimTelemetryEventRecord : public TelemetryEventRecord {
 public:
  // The flag has no effect here; a later call replaces the earlier name.
  void setEventName(const std::string& name, bool) override { m_name = name; }
  std::string getEventName() const override { return m_name; }

 private:
  std::string m_name;
};
}  // namespace

std::shared_ptr<TelemetryEventRecord> SimTelemetryService::createEventRecord() {
  return std::make_shared<SimTelemetryEventRecord>();
}

void SimTelemetryService::submitEvent(const std::string& category,
                                      const std::shared_ptr<TelemetryEventRecord>& record) {
  if (record) m_submitted.emplace_back(category, record->getEventName());
}

}  // namespace ondrasim
