/*
 * Answers file-browse requests from a queue of prepared paths, without opening a dialog, and
 * records each request with the answer it got. Answers must be queued before the request and are
 * used up in order, one per request. Queue and record share one mutex, and a reset clears both.
 */
#include "plexa/windowutils.h"

#include <deque>
#include <mutex>

#include "quilloutils/stringutils.h"

namespace plexa {

namespace {

struct Dialogs {
  std::mutex mutex;
  std::deque<std::optional<std::wstring>> answers;
  std::vector<WindowUtils::FileBrowseDialog> shown;
};
Dialogs& dialogs() {
  static Dialogs d;
  return d;
}

}  // namespace

std::wstring WindowUtils::CreateFileBrowseDialog(HWND owner, const std::wstring& startFolder,
                                                 const std::wstring& filter) {
  auto& d = dialogs();
  std::lock_guard lock(d.mutex);
  std::wstring answer;
  if (!d.answers.empty()) {
    // A queued nullopt gives an empty path but still uses its turn: after queuing "a" and nullopt,
    // three requests return "a", "" and "", the last because the queue is empty.
    answer = d.answers.front().value_or(std::wstring());
    d.answers.pop_front();
  }
  d.shown.push_back({owner, startFolder, filter, answer});
  return answer;
}

std::string WindowUtils::GetImagePathExplorerDialog(HWND owner, const std::wstring& filter) {
  // The mutex is not recursive and the called function takes it, so it must not be held here.
  return quilloutils::toString(CreateFileBrowseDialog(owner, std::wstring(), filter));
}

void WindowUtils::queueFileBrowseAnswer(std::optional<std::wstring> path) {
  std::lock_guard lock(dialogs().mutex);
  dialogs().answers.push_back(std::move(path));
}

std::vector<WindowUtils::FileBrowseDialog> WindowUtils::fileBrowseDialogs() {
  std::lock_guard lock(dialogs().mutex);
  return dialogs().shown;
}

void WindowUtils::resetFileBrowseDialogs() {
  std::lock_guard lock(dialogs().mutex);
  dialogs().answers.clear();
  dialogs().shown.clear();
}

}  // namespace plexa
