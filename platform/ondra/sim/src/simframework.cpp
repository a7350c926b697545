/*
 * Wires the simulated services together and stands between them and the client: it looks services
 * up by type name, queues injected failures, tracks the session and logs searches. Services hold a
 * weak pointer back to the framework, so ownership runs one way. Their answers go through deliver,
 * which hands them to the UI loop and drops those of an ended session. An operation first logs
 * itself, then asks takeInjectedError whether to fail, and later settles its log entry by index.
 */
#include "ondra/sim/simframework.h"

#include "ondra/sim/simservices.h"
#include "win32/uiloop.h"

namespace ondrasim {

using namespace OndraUnified;

std::shared_ptr<SimFramework> SimFramework::create() {
  std::shared_ptr<SimFramework> framework(new SimFramework());
  // init must wait until a shared_ptr owns the object: inside the constructor weak_from_this would
  // still be empty, and services would get a dead link.
  framework->init();
  return framework;
}

SimFramework::SimFramework() = default;
SimFramework::~SimFramework() = default;

void SimFramework::init() {
  std::weak_ptr<SimFramework> self = weak_from_this();
  m_contactService = std::make_shared<SimContactService>(self);
  m_presenceService = std::make_shared<SimPresenceService>(self);
  m_configService = std::make_shared<SimConfigService>();
  m_systemService = std::make_shared<SimSystemService>(self);
  m_imService = std::make_shared<SimInstantMessageService>(self);
  m_conversationService = std::make_shared<SimConversationService>();
  m_telephonyService = std::make_shared<SimTelephonyService>();
  m_voicemailService = std::make_shared<SimVoicemailService>(self);
  m_telemetryService = std::make_shared<SimTelemetryService>();
  // signIn and signOut change the status of server 10, so it is added here, before either can run.
  m_systemService->addServer(10, 1);
}

std::shared_ptr<UnifiedService> SimFramework::getService(const std::string& typeName) {
  // Missing wins over an override, and an override wins over the built-in service.
  if (m_missing.count(typeName)) return nullptr;
  if (auto it = m_overrides.find(typeName); it != m_overrides.end()) return it->second;
  const std::shared_ptr<UnifiedService> services[] = {m_contactService,   m_presenceService,  m_configService,
                                                      m_systemService,    m_imService,        m_conversationService,
                                                      m_telephonyService, m_voicemailService, m_telemetryService};
  for (const auto& service : services) {
    if (service->getServiceTypeName() == typeName) return service;
  }
  return nullptr;
}

void SimFramework::setServiceMissing(const std::string& typeName, bool missing) {
  if (missing) {
    m_missing.insert(typeName);
  } else {
    m_missing.erase(typeName);
  }
}

void SimFramework::overrideService(const std::string& typeName, std::shared_ptr<UnifiedService> service) {
  if (service) {
    m_overrides[typeName] = std::move(service);
  } else {
    m_overrides.erase(typeName);
  }
}

void SimFramework::injectError(const std::string& operation, InjectedError error) {
  if (error.count <= 0) return;
  m_errors[operation].push_back(std::move(error));
}

bool SimFramework::takeInjectedError(const std::string& operation) {
  auto it = m_errors.find(operation);
  // A used-up queue stays in the map as an empty vector, so both cases mean no error. With counts
  // 2 and 1 queued, three calls return true and the fourth false.
  if (it == m_errors.end() || it->second.empty()) return false;
  InjectedError& front = it->second.front();
  // Copied because the erase below may destroy the front entry before its event is raised.
  const InjectedError error = front;
  if (--front.count <= 0) it->second.erase(it->second.begin());
  if (error.errorCode != 0) raiseServiceEvent(error.errorCode, error.serviceId, error.errorText);
  return true;
}

void SimFramework::signIn() {
  if (m_signedIn) return;
  m_signedIn = true;
  m_contactService->setAvailable(true);
  m_systemService->setServerStatus(10, 1);
}

void SimFramework::signOut() {
  if (!m_signedIn) return;
  m_signedIn = false;
  // Answers of the ended session are dropped when they come due.
  ++m_session;
  // The session number has already moved on, so an answer queued from here on belongs to the new
  // session and is not dropped with the old ones.
  m_contactService->setAvailable(false);
  m_contactService->forgetMigrationCallback();
  m_systemService->setServerStatus(10, 0);
}

void SimFramework::forgetClientCallbacks() { m_contactService->forgetMigrationCallback(); }

void SimFramework::raiseServiceEvent(int errorCode, int serviceId, const std::wstring& errorText) {
  auto event = std::make_shared<ServiceEvent>(errorCode, serviceId, errorText);
  auto system = m_systemService;
  deliver([system, event] { system->publishServiceEvent(event); });
}

void SimFramework::deliver(std::function<void()> answer) {
  ++m_pendingAnswers;
  std::weak_ptr<SimFramework> weak = weak_from_this();
  const std::uint64_t session = m_session;
  auto run = [weak, session, answer = std::move(answer)] {
    auto self = weak.lock();
    if (!self) return;
    // Counted down before the session check, so dropped answers do not stay pending.
    --self->m_pendingAnswers;
    // The override flag is read when the answer comes due, not when it was queued.
    if (session != self->m_session && !self->m_deliverAfterSignOut) return;
    answer();
  };
  if (m_answerDelayMs == 0) {
    win32::UiLoop::instance().post(std::move(run));
  } else {
    win32::UiLoop::instance().startTimer(m_answerDelayMs, std::move(run));
  }
}

std::size_t SimFramework::recordSearch(SearchRecord record) {
  m_searchLog.push_back(std::move(record));
  return m_searchLog.size() - 1;
}

void SimFramework::settleSearch(std::size_t index, SearchRecord::State state, int results) {
  if (index >= m_searchLog.size()) return;
  m_searchLog[index].state = state;
  m_searchLog[index].results = results;
}

}  // namespace ondrasim
