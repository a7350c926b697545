// quillo-host: the simulated host program (see usage() below).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hostsim/lifecycledemo.h"
#include "hostsim/programfiles.h"
#include "hostsim/shell/importrun.h"
#include "hostsim/shell/scenariorunner.h"
#include "hostsim/shell/scenariosession.h"
#include "hostsim/simhost.h"

namespace {

constexpr int kOk = 0;
constexpr int kUsage = 2;

const char kUsageText[] =
    "usage: quillo-host [--directory FILE] [--trace] COMMAND\n"
    "commands:\n"
    "  demo          the module's life told in words, then the tour scenario\n"
    "  run FILE      run a scenario file (a name under scenarios/ beside the program serves too);\n"
    "                exit 0 when every expect held, 1 after a FAIL, 2 after an error line\n"
    "  shell         type scenario lines at a prompt; help lists the verbs, quit leaves\n"
    "  import FILE   sign in and import a contacts file; exit 0 when imported, 1 when the\n"
    "                module showed an error prompt, 2 on bad usage\n"
    "options:\n"
    "  --directory FILE  seed the framework from FILE instead of the built-in directory\n"
    "  --trace           print the host's calls into the module with their results\n"
    "  --help            print this text\n"
    "  --version         print the program's version\n";

struct Options {
  std::string directoryFile;
  bool trace = false;
  std::vector<std::string> command;
};

void write(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  return !in.bad();
}

// The directory JSON the session starts on; false with a message printed when it cannot be had.
bool directoryJson(const Options& options, std::string& json) {
  if (options.directoryFile.empty()) {
    json = hostsim::SimHost::embeddedDirectoryJson();
    return true;
  }
  if (!readFile(options.directoryFile, json)) {
    std::fprintf(stderr, "quillo-host: cannot read the directory %s\n", options.directoryFile.c_str());
    return false;
  }
  return true;
}

// A session on the options' directory, ready for its first line; null with the reason printed.
std::unique_ptr<hostsim::ScenarioSession> startSession(const Options& options) {
  hostsim::SessionOptions sessionOptions;
  if (!directoryJson(options, sessionOptions.directoryJson)) return nullptr;
  sessionOptions.trace = options.trace;
  auto session = std::make_unique<hostsim::ScenarioSession>();
  std::string error;
  if (!session->start(sessionOptions, error)) {
    std::fprintf(stderr, "quillo-host: %s\n", error.c_str());
    return nullptr;
  }
  write(session->takeEvents());
  return session;
}

int runLines(const Options& options, hostsim::LineSource& lines, hostsim::ScenarioRunner::Mode mode) {
  auto session = startSession(options);
  if (!session) return kUsage;
  hostsim::ScenarioRunner runner(*session, hostsim::VerbTable::standard(), mode, write);
  int status = runner.run(lines);
  session.reset();
  return status;
}

int runScenario(const Options& options, const std::string& file) {
  std::string path = hostsim::findProgramFile(file, "scenarios");
  std::string text;
  if (!readFile(path, text)) {
    std::fprintf(stderr, "quillo-host: cannot read the scenario %s\n", file.c_str());
    return kUsage;
  }
  hostsim::LinesSource lines = hostsim::LinesSource::fromText(text);
  return runLines(options, lines, hostsim::ScenarioRunner::Mode::Run);
}

int runShell(const Options& options) {
  hostsim::StreamSource lines(stdin, "quillo> ", write);
  return runLines(options, lines, hostsim::ScenarioRunner::Mode::Shell);
}

int runImport(const Options& options, const std::string& file) {
  auto session = startSession(options);
  if (!session) return kUsage;
  std::string out;
  hostsim::LinesSource signIn({"signin"});
  hostsim::ScenarioRunner(*session, hostsim::VerbTable::standard(), hostsim::ScenarioRunner::Mode::Shell, write)
      .run(signIn);
  if (!session->signedIn()) return 1;
  hostsim::ImportOutcome outcome = hostsim::importContacts(*session, file, out);
  write(out);
  return outcome == hostsim::ImportOutcome::Imported ? kOk : 1;
}

int runDemo(const Options& options) {
  std::string json;
  if (!directoryJson(options, json)) return kUsage;
  int lifeCycle = hostsim::runLifeCycleDemo(json, options.trace);
  if (lifeCycle == hostsim::kDirectoryNotLoaded) return kUsage;
  write("\nThe tour (scenarios/tour.txt):\n");
  int tour = runScenario(options, "tour.txt");
  return lifeCycle == 0 && tour == 0 ? kOk : 1;
}

// False with a message printed on bad usage.
bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--directory") {
      if (i + 1 >= argc) return false;
      options.directoryFile = argv[++i];
    } else if (arg.rfind("--", 0) == 0 && arg != "--help" && arg != "--version") {
      std::fprintf(stderr, "quillo-host: unknown option %s\n", arg.c_str());
      return false;
    } else {
      options.command.push_back(arg);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options) || options.command.empty()) {
    write(kUsageText);
    return kUsage;
  }
  const std::vector<std::string>& c = options.command;
  if (c[0] == "--help") {
    write(kUsageText);
    return kOk;
  }
  if (c[0] == "--version") {
    write(std::string("quillo-host ") + QUILLO_HOST_VERSION + "\n");
    return kOk;
  }
  if (c[0] == "demo" && c.size() == 1) return runDemo(options);
  if (c[0] == "shell" && c.size() == 1) return runShell(options);
  if (c[0] == "run" && c.size() == 2) return runScenario(options, c[1]);
  if (c[0] == "import" && c.size() == 2) return runImport(options, c[1]);
  std::fprintf(stderr, "quillo-host: bad usage\n");
  write(kUsageText);
  return kUsage;
}
