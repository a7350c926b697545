/*
 * Answers a contact search from an in-memory list. Matches and listeners are collected when the
 * search is made, then handed to the framework for delivery, and the recorded search is settled as
 * failed or delivered. An injected error ends the search without calling any listener.
 */
#include "ondra/sim/simvoicemailservice.h"

#include "ondra/sim/simframework.h"
#include "simutil.h"

namespace ondrasim {

using namespace OndraUnified;

void SimVoicemailService::searchVoicemailContacts(const std::string& query, int count) {
  auto framework = m_framework.lock();
  if (!framework) return;
  const std::size_t record = framework->recordSearch({"voicemail", 0, query, count});
  if (framework->takeInjectedError("searchVoicemailContacts")) {
    framework->settleSearch(record, SimFramework::SearchRecord::State::Failed);
    return;
  }
  auto results = makeList<VoicemailContact>();
  for (const auto& c : m_contacts) {
    // A count of zero or less means no limit; with 2, the loop stops once two matches are held.
    if (count > 0 && static_cast<int>(results->size()) >= count) break;
    // An empty query matches nothing, because containsIgnoreCase rejects an empty needle.
    if (containsIgnoreCase(c->getName(), query) || containsIgnoreCase(c->getDetail1(), query)) results->push_back(c);
  }
  auto callbacks = m_callbacks.live();
  std::vector<std::weak_ptr<VoicemailContactSearchCompletionCallback>> weak(callbacks.begin(), callbacks.end());
  std::weak_ptr<SimFramework> weakFramework = framework;
  framework->deliver([weak, weakFramework, results, record] {
    // Settled before the listeners run, so a listener that looks at the record finds the search
    // already delivered.
    if (auto f = weakFramework.lock()) {
      f->settleSearch(record, SimFramework::SearchRecord::State::Delivered, static_cast<int>(results->size()));
    }
    for (const auto& w : weak) {
      if (auto callback = w.lock()) callback->OnVoicemailContactSearchResultsAdded(results);
    }
  });
}

}  // namespace ondrasim
