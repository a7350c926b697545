// Runs scenario lines against a session: one action per line, "#" starts a comment, double
// quotes keep an argument with spaces together (a backslash in quotes keeps the next character).
// In a run every line is echoed as "> LINE"; an unknown verb or a bad argument prints
// "error line N: ..." with the verb's usage and stops the run; a check that does not hold prints
// "FAIL line N: ..." and the run goes on; a run ends with "N expects held, M failed". In the
// shell the session goes on after an error. While
// it runs, the runner is the UI loop's idle source: a line read while a modal dialog runs acts
// inside that dialog.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hostsim/shell/scenariosession.h"
#include "hostsim/shell/verbtable.h"

namespace hostsim {

// Where lines come from: a file's lines, a terminal, a test's list.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line, without its line end; nullopt at the end of input.
  virtual std::optional<std::string> next() = 0;
};

class LinesSource : public LineSource {
 public:
  explicit LinesSource(std::vector<std::string> lines) : m_lines(std::move(lines)) {}
  // The lines of a text ("\n" or "\r\n" ends a line).
  static LinesSource fromText(const std::string& text);
  std::optional<std::string> next() override;

 private:
  std::vector<std::string> m_lines;
  std::size_t m_next = 0;
};

// Reads a stream; prints `prompt` before each line when the stream is a terminal.
class StreamSource : public LineSource {
 public:
  StreamSource(std::FILE* in, std::string prompt, std::function<void(const std::string&)> write);
  std::optional<std::string> next() override;

 private:
  std::FILE* m_in;
  std::string m_prompt;
  std::function<void(const std::string&)> m_write;
  bool m_interactive;
};

// Splits a line into words; nullopt with `error` set for an unterminated quote.
std::optional<std::vector<std::string>> splitLine(const std::string& line, std::string& error);

class ScenarioRunner {
 public:
  enum class Mode { Run, Shell };
  // Exit statuses of a run.
  static constexpr int kAllHeld = 0;
  static constexpr int kFailed = 1;
  static constexpr int kError = 2;

  ScenarioRunner(ScenarioSession& session, const VerbTable& verbs, Mode mode,
                 std::function<void(const std::string&)> write);

  // Runs every line of `input` (until an error line in a run, or quit); answers the exit status.
  int run(LineSource& input);

 private:
  // Reads and acts on one line; false when the input ended or the session is over.
  bool step();
  void execute(const std::string& line);
  void report(const std::string& kind, const std::string& message);
  // Prints `out` and the session's pending events, keeps them as the last output, empties `out`.
  void flush(std::string& out);

  ScenarioSession& m_session;
  const VerbTable& m_verbs;
  Mode m_mode;
  std::function<void(const std::string&)> m_write;
  LineSource* m_input = nullptr;
  std::size_t m_lineNumber = 0;
  bool m_over = false;
  bool m_error = false;
  std::size_t m_held = 0;
  std::size_t m_failed = 0;
  // The output of the verbs whose modal loops are running, innermost last.
  std::vector<std::string*> m_openOutputs;
};

}  // namespace hostsim
