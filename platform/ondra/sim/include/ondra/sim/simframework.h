// The in-memory client-services framework: a service factory over a directory of people and the
// user's roster, seeded from a directory file (JSON), with the controls tests and hostsim use to
// raise events and inject faults.
//
// Answers that the real framework gives later (searches, group and membership changes, photos,
// migration, alerts) are posted to the UI loop and arrive on a later turn, or after a delay when
// a slow answer is injected. Answers still pending when the user signs out are dropped, unless
// "answers after sign-out" are injected.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ondra/ondra.h"

namespace ondrasim {

class SimContact;
class SimContactGroup;
class SimContactService;
class SimPresenceService;
class SimConfigService;
class SimSystemService;
class SimInstantMessageService;
class SimConversationService;
class SimTelephonyService;
class SimVoicemailService;
class SimTelemetryService;

// One injected failure: the next `count` calls of the operation fail; a non-zero error code is
// also raised as a service event (system service notifier 6).
struct InjectedError {
  int errorCode = 0;
  int serviceId = 1100;
  std::wstring errorText;
  int count = 1;
};

class SimFramework : public OndraUnified::ServiceFactory, public std::enable_shared_from_this<SimFramework> {
 public:
  // An empty framework (no people, no groups), signed in, every service present.
  static std::shared_ptr<SimFramework> create();
  ~SimFramework() override;

  // Seeding. Replaces the directory, roster, configuration seeds and spaces. On bad input answers
  // false with a message in `error` and leaves the framework as it was.
  bool loadDirectoryJson(const std::string& jsonText, std::string* error = nullptr);
  bool loadDirectoryFile(const std::string& path, std::string* error = nullptr);

  // ServiceFactory.
  std::shared_ptr<OndraUnified::UnifiedService> getService(const std::string& typeName) override;

  // Typed access to the sim services (present even while "missing" for the factory).
  std::shared_ptr<SimContactService> contactService() const { return m_contactService; }
  std::shared_ptr<SimPresenceService> presenceService() const { return m_presenceService; }
  std::shared_ptr<SimConfigService> configService() const { return m_configService; }
  std::shared_ptr<SimSystemService> systemService() const { return m_systemService; }
  std::shared_ptr<SimInstantMessageService> instantMessageService() const { return m_imService; }
  std::shared_ptr<SimConversationService> conversationService() const { return m_conversationService; }
  std::shared_ptr<SimTelephonyService> telephonyService() const { return m_telephonyService; }
  std::shared_ptr<SimVoicemailService> voicemailService() const { return m_voicemailService; }
  std::shared_ptr<SimTelemetryService> telemetryService() const { return m_telemetryService; }

  // Faults: a missing service; any object registered under a type name (a wrong type, say).
  void setServiceMissing(const std::string& typeName, bool missing = true);
  template <class T>
  void setServiceMissing(bool missing = true) {
    setServiceMissing(OndraUnified::serviceTypeName<T>(), missing);
  }
  void overrideService(const std::string& typeName, std::shared_ptr<OndraUnified::UnifiedService> service);

  // Faults: the next calls of an operation ("createContactGroup", "addContacts", "removeContact",
  // "moveContact", "renameGroup", "removeContactGroup", "addDirectoryGroup", "searchContacts",
  // "searchDirectoryGroups", "searchVoicemailContacts", "searchConversations", "searchMoreConversations",
  // "searchMoreContacts", "requestPhoto",
  // "commitEdit", "CommitChanges", "startContactMigration") fail.
  void injectError(const std::string& operation, InjectedError error);
  // Consumes one injected failure of the operation; raises its event. False when none is pending.
  bool takeInjectedError(const std::string& operation);

  // Faults: answers arrive `delayMs` later (0: on the next turn of the loop).
  void setAnswerDelay(std::uint32_t delayMs) { m_answerDelayMs = delayMs; }
  std::uint32_t answerDelay() const { return m_answerDelayMs; }
  // Faults: answers pending at sign-out are still delivered.
  void setDeliverAnswersAfterSignOut(bool deliver) { m_deliverAfterSignOut = deliver; }

  // Session: signed in means the presence service's state is 2, the contact service is available
  // and the kind-10 server entry is healthy (1). Signing out drops pending answers.
  void signIn();
  void signOut();
  // Drops every callback a client handed over and that the sim keeps (its module is about to be
  // unloaded).
  void forgetClientCallbacks();
  bool isSignedIn() const { return m_signedIn; }

  // Raises a service event on system service notifier 6 (on a later turn).
  void raiseServiceEvent(int errorCode, int serviceId = 1100, const std::wstring& errorText = {});

  // Queues an answer for a later turn of the UI loop (or after the injected delay). The answer
  // is dropped when the framework has ended, or when the user signed out meanwhile (unless
  // answers after sign-out are injected).
  void deliver(std::function<void()> answer);
  // How many answers are queued and not yet delivered or dropped.
  std::size_t pendingAnswers() const { return m_pendingAnswers; }

  // Every search asked of the sim, in order, with what became of its answer. A new search of a
  // kind drops that kind's answer still undelivered.
  struct SearchRecord {
    enum class State { Pending, Delivered, Dropped, Failed };
    // "contacts", "more contacts", "directorygroups", "voicemail", "conversations", "more conversations"
    std::string operation;
    int kind = 0;
    std::string query;
    int count = 0;
    State state = State::Pending;
    int results = 0;  // contacts, groups or voicemail contacts delivered
  };
  std::size_t recordSearch(SearchRecord record);
  void settleSearch(std::size_t index, SearchRecord::State state, int results = 0);
  const std::vector<SearchRecord>& searchLog() const { return m_searchLog; }
  // Answers hold at least this many matches whatever page size was asked (0: as asked), so
  // that a bench can make large answers from a small directory query.
  void setMinimumAnswerSize(int size) { m_minimumAnswerSize = size; }
  int minimumAnswerSize() const { return m_minimumAnswerSize; }

  // The representation of the default photo (a small grey PNG).
  static const std::vector<std::uint8_t>& defaultPhotoBytes();
  // A solid-colour square PNG (or JPEG), as the directory file's "photo" colour gives.
  static std::vector<std::uint8_t> solidPhotoBytes(
      std::uint32_t rgb, int size = 32,
      OndraUnified::PhotoFileTypeEnum::PhotoFileType format = OndraUnified::PhotoFileTypeEnum::Png);
  // The file type the bytes announce (PNG, JPEG, GIF, BMP); Raw for others, Unknown for none.
  static OndraUnified::PhotoFileTypeEnum::PhotoFileType photoFileTypeOf(const std::vector<std::uint8_t>& bytes);

 private:
  SimFramework();
  void init();

  std::shared_ptr<SimContactService> m_contactService;
  std::shared_ptr<SimPresenceService> m_presenceService;
  std::shared_ptr<SimConfigService> m_configService;
  std::shared_ptr<SimSystemService> m_systemService;
  std::shared_ptr<SimInstantMessageService> m_imService;
  std::shared_ptr<SimConversationService> m_conversationService;
  std::shared_ptr<SimTelephonyService> m_telephonyService;
  std::shared_ptr<SimVoicemailService> m_voicemailService;
  std::shared_ptr<SimTelemetryService> m_telemetryService;

  std::set<std::string> m_missing;
  std::map<std::string, std::shared_ptr<OndraUnified::UnifiedService>> m_overrides;
  std::map<std::string, std::vector<InjectedError>> m_errors;
  std::uint32_t m_answerDelayMs = 0;
  bool m_deliverAfterSignOut = false;
  bool m_signedIn = true;
  std::uint64_t m_session = 1;
  std::size_t m_pendingAnswers = 0;
  std::vector<SearchRecord> m_searchLog;
  int m_minimumAnswerSize = 0;
};

}  // namespace ondrasim
