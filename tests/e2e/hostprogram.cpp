/*
 * Builds one shell command from quoted arguments, feeds it input from a temporary file and
 * collects its output through a pipe until it closes.
 */
#include "hostprogram.h"

#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace e2e {

namespace {

std::string shellQuoted(const std::string& arg) {
  std::string out = "'";
  // A single quote closes the quoting, adds an escaped quote and opens it again: it's becomes
  // 'it'\''s'.
  for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

std::string hostProgram() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "quillo-host").string();
}

std::string besideProgram(const std::string& relative) {
  return (std::filesystem::path(hostProgram()).parent_path() / relative).string();
}

std::string writeTempFile(const std::string& name, const std::string& text) {
  // The process id keeps tests running at the same time apart; the same name within one process
  // overwrites the earlier file.
  auto path = std::filesystem::temp_directory_path() / ("quillo-e2e-" + std::to_string(getpid()) + "-" + name);
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

HostRun runHost(const std::vector<std::string>& args, const std::string& input, bool withErrors,
                const std::string& program) {
  HostRun run;
  std::string inputFile = writeTempFile("stdin", input);
  std::string command = shellQuoted(program);
  for (const auto& arg : args) command += " " + shellQuoted(arg);
  command += " <" + shellQuoted(inputFile) + (withErrors ? " 2>&1" : " 2>/dev/null");
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe) {
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof(buffer), pipe)) run.output.append(buffer, n);
    int status = pclose(pipe);
    // The exit code stays -1 when the pipe cannot be opened or the command did not exit normally.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::filesystem::remove(inputFile);
  return run;
}

}  // namespace e2e
