/*
 * Runs scenario lines, read from text or a stream, as verbs on a session and counts the expects
 * that held and failed. The run loop calls step, which takes one line from the source and passes
 * it to execute, where it is split, matched to a verb and run. The UI loop calls step as well when
 * a modal loop is idle, so later lines can run nested inside the verb that opened the dialog. For
 * that reason m_openOutputs stacks the pending output of verbs still running, and the session's
 * last output is kept for checks to read.
 */
#include "hostsim/shell/scenariorunner.h"

#include <unistd.h>

#include "win32/uiloop.h"

namespace hostsim {

namespace {

std::string trimmed(const std::string& s) {
  std::size_t begin = s.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  std::size_t end = s.find_last_not_of(" \t\r");
  return s.substr(begin, end - begin + 1);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

// Blank lines are kept so that line numbers match the text, but a final newline adds no extra
// line: "a\n\nb\n" gives "a", "" and "b".
LinesSource LinesSource::fromText(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    pos = end + 1;
  }
  return LinesSource(std::move(lines));
}

std::optional<std::string> LinesSource::next() {
  if (m_next >= m_lines.size()) return std::nullopt;
  return m_lines[m_next++];
}

StreamSource::StreamSource(std::FILE* in, std::string prompt, std::function<void(const std::string&)> write)
    : m_in(in), m_prompt(std::move(prompt)), m_write(std::move(write)), m_interactive(isatty(fileno(in)) != 0) {}

std::optional<std::string> StreamSource::next() {
  if (m_interactive) m_write(m_prompt);
  std::string line;
  // An int, because EOF must stay distinct from the byte 0xFF.
  int c = 0;
  while ((c = std::fgetc(m_in)) != EOF && c != '\n') line += static_cast<char>(c);
  // A last line without a newline is still returned; the end of input is reported by the call
  // after it.
  if (c == EOF && line.empty()) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// An empty list means a blank or comment line, while nullopt means a syntax error described in
// error. For example, `say "a b" # note` gives the two words say and a b.
std::optional<std::vector<std::string>> splitLine(const std::string& line, std::string& error) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isSpace(line[i])) ++i;
    // A # starts a comment only where a word would begin, so a#b stays one word.
    if (i >= line.size() || line[i] == '#') break;
    std::string word;
    if (line[i] == '"') {
      // Inside quotes a backslash keeps the next character as it is (\" and \\).
      bool closed = false;
      for (++i; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
          word += line[++i];
        } else if (line[i] == '"') {
          // The closing quote ends the word, so "a"b makes two words, and "" makes an empty one
          // that still counts as an argument.
          closed = true;
          ++i;
          break;
        } else {
          word += line[i];
        }
      }
      if (!closed) {
        error = "unterminated quote";
        return std::nullopt;
      }
    } else {
      while (i < line.size() && !isSpace(line[i])) word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return words;
}

ScenarioRunner::ScenarioRunner(ScenarioSession& session, const VerbTable& verbs, Mode mode,
                               std::function<void(const std::string&)> write)
    : m_session(session), m_verbs(verbs), m_mode(mode), m_write(std::move(write)) {}

int ScenarioRunner::run(LineSource& input) {
  m_input = &input;
  auto& loop = win32::UiLoop::instance();
  // A modal loop with nothing to do asks for the next line; the runner outlives the loop's use.
  loop.setIdleSource([this] { return step(); });
  while (step()) {
  }
  // Detached before returning, because the lambda holds this and the loop is shared by the whole
  // process.
  loop.setIdleSource(nullptr);
  m_input = nullptr;
  if (m_mode == Mode::Run) {
    m_write(std::to_string(m_held) + " expects held, " + std::to_string(m_failed) + " failed\n");
    if (m_error) return kError;
  }
  // Outside Mode::Run an error does not affect the result; only failed expects do.
  return m_failed ? kFailed : kAllHeld;
}

bool ScenarioRunner::step() {
  // The idle source can still call in after a quit or an error, and no further line may be read
  // then.
  if (m_over || !m_input) return false;
  std::optional<std::string> line = m_input->next();
  if (!line) {
    m_over = true;
    return false;
  }
  ++m_lineNumber;
  // A line read inside a modal loop comes after what the verb that opened the loop has printed.
  if (!m_openOutputs.empty()) flush(*m_openOutputs.back());
  execute(*line);
  return !m_over;
}

void ScenarioRunner::report(const std::string& kind, const std::string& message) {
  if (m_mode == Mode::Run) {
    m_write(kind + " line " + std::to_string(m_lineNumber) + ": " + message + "\n");
  } else {
    m_write(kind + ": " + message + "\n");
  }
}

// Writes the pending output followed by the session's new events. When there is nothing to write,
// the last output stays as it was, so a silent verb does not wipe what a check is about to read.
void ScenarioRunner::flush(std::string& out) {
  out += m_session.takeEvents();
  if (out.empty()) return;
  m_write(out);
  // Checks print nothing, so they read the output of the verb before them.
  m_session.setLastOutput(out);
  out.clear();
}

void ScenarioRunner::execute(const std::string& raw) {
  std::string line = trimmed(raw);
  if (line.empty()) return;
  if (m_mode == Mode::Run) m_write("> " + line + "\n");
  std::string error;
  std::optional<std::vector<std::string>> words = splitLine(line, error);
  auto fail = [&](const std::string& message) {
    report("error", message);
    // An error ends the whole run in Mode::Run; otherwise the message is printed and reading goes
    // on.
    m_error = true;
    if (m_mode == Mode::Run) m_over = true;
  };
  if (!words) return fail(error);
  if (words->empty()) return;
  const Verb* verb = m_verbs.find(words->front());
  if (!verb) return fail("unknown verb \"" + words->front() + "\" (help lists the verbs)");
  std::vector<std::string> args(words->begin() + 1, words->end());
  if (args.size() < verb->minArgs || args.size() > verb->maxArgs) {
    return fail(verb->name + ": wrong number of arguments (usage: " + verb->usage + ")");
  }
  std::string out;
  VerbCall call{m_session, m_verbs, args, out};
  // Lines read inside the handler or while settling advance m_lineNumber, so a changed number
  // afterwards shows that nesting took place.
  std::size_t lineBefore = m_lineNumber;
  // Lets a nested step print what this verb has gathered so far before it runs its own line. It
  // points to a local, so it must be popped before this call returns.
  m_openOutputs.push_back(&out);
  VerbResult result = verb->handler(call);
  m_openOutputs.pop_back();
  m_session.settle();
  // When lines ran inside a dialog this verb opened, what the dialog's end printed belongs to the
  // line that ended it, so a check after that line reads both.
  bool linesRanInside = m_lineNumber != lineBefore;
  std::string inside = linesRanInside ? m_session.lastOutput() : std::string();
  out += m_session.takeEvents();
  if (!out.empty() && linesRanInside) {
    m_write(out);
    // Written directly, since flush would replace the last output of the nested line. If that line
    // printed A and the dialog's end prints B, the next check reads AB.
    m_session.setLastOutput(inside + out);
  } else {
    flush(out);
  }
  switch (result.status) {
    case VerbResult::Status::Ok:
      break;
    case VerbResult::Status::BadArguments:
      return fail(verb->name + ": " + result.message + " (usage: " + verb->usage + ")");
    case VerbResult::Status::Failed:
      return fail(verb->name + ": " + result.message);
    case VerbResult::Status::ExpectHeld:
      ++m_held;
      break;
    case VerbResult::Status::ExpectFailed:
      report("FAIL", result.message);
      // A failed expect is only counted, so the lines after it still run.
      ++m_failed;
      break;
  }
  if (call.quit) m_over = true;
}

}  // namespace hostsim
