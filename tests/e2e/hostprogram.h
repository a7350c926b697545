// Runs the quillo-host program built beside the test and captures what it prints.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct HostRun {
  int exitCode = -1;
  std::string output;
};

// quillo-host in the test program's folder.
std::string hostProgram();
// A file beside the program (import/ and scenarios/ ship there).
std::string besideProgram(const std::string& relative);
// Runs `program` with the arguments (each quoted for the shell), `input` on its standard input;
// standard error joins the output when `withErrors`.
HostRun runHost(const std::vector<std::string>& args, const std::string& input = "", bool withErrors = true,
                const std::string& program = hostProgram());
// A file of the test's own under the temporary folder, holding `text`; answers its path.
std::string writeTempFile(const std::string& name, const std::string& text);

}  // namespace e2e
