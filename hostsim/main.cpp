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

// 1, for work that was started but failed, is returned as a plain literal; kUsage also stands for
// a session that did not start and for input that cannot be read.
constexpr int kOk = 0;
constexpr int kUsage = 2;

const char kUsageText[] =
    "usage: quillo-host [--directory FILE] [--trace] COMMAND\n"
    "commands:\n"
    "  demo          the module's life told in words, then the tour and the hub search scenarios\n"
    "  run FILE      run a scenario file (a name under scenarios/ beside the program serves too);\n"
    "                exit 0 when every expect held, 1 after a FAIL, 2 after an error line or\n"
    "                when the file cannot be read\n"
    "  shell         type scenario lines at a prompt; help lists the verbs, quit leaves\n"
    "  import FILE   sign in and import a contacts file; exit 0 when imported, 1 when the\n"
    "                module showed an error prompt, 2 on bad usage or a file that cannot be read\n"
    "options:\n"
    "  --directory FILE  seed the framework from FILE instead of the built-in directory\n"
    "  --trace           print the host's calls into the module with their results\n"
    "  --help            print this text\n"
    "  --version         print the program's version\n";

// parse() puts each argument it does not consume itself into command, so command[0] is the command
// word, or --help or --version, and the operands follow it.
struct Options {
  std::string directoryFile;
  bool trace = false;
  std::vector<std::string> command;
};

// fwrite: outside text may hold a NUL, which must not end the printout.
void write(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Flushed each time so that output keeps its order with the complaints on stderr, and a text
  // without a newline shows at once.
  std::fflush(stdout);
}

void complain(const std::string& message) { std::fprintf(stderr, "quillo-host: %s\n", message.c_str()); }

// The file's bytes; false with `reason` set when it cannot be read.
bool readFile(const std::string& path, std::string& text, std::string& reason) {
  reason = hostsim::unreadableReason(path);
  if (!reason.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  if (in.bad()) reason = "read error";
  return reason.empty();
}

// The directory JSON the session starts on; false with a message printed when it cannot be had.
bool directoryJson(const Options& options, std::string& json) {
  if (options.directoryFile.empty()) {
    json = hostsim::SimHost::embeddedDirectoryJson();
    return true;
  }
  std::string reason;
  if (!readFile(options.directoryFile, json, reason)) {
    complain("cannot read the directory " + options.directoryFile + ": " + reason);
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
    complain(error);
    return nullptr;
  }
  // Starting may already have left events behind, such as the host's calls when tracing; printed
  // here, they come before the output of the first line.
  write(session->takeEvents());
  return session;
}

int runLines(const Options& options, hostsim::LineSource& lines, hostsim::ScenarioRunner::Mode mode) {
  auto session = startSession(options);
  if (!session) return kUsage;
  hostsim::ScenarioRunner runner(*session, hostsim::VerbTable::standard(), mode, write);
  int status = runner.run(lines);
  // The runner was built on *session, so its status is taken first and it must not be used after
  // the reset. runDemo relies on the session ending here, before its next scenario starts one.
  session.reset();
  return status;
}

int runScenario(const Options& options, const std::string& file) {
  // The scenario is read before a session is started, so a wrong name costs no start-up; the
  // complaint names the file as typed, not the path it resolved to.
  std::string path = hostsim::findProgramFile(file, "scenarios");
  std::string text, reason;
  if (!readFile(path, text, reason)) {
    complain("cannot read the scenario " + file + ": " + reason);
    return kUsage;
  }
  hostsim::LinesSource lines = hostsim::LinesSource::fromText(text);
  return runLines(options, lines, hostsim::ScenarioRunner::Mode::Run);
}

int runShell(const Options& options) {
  hostsim::StreamSource lines(stdin, "quillo> ", write);
  return runLines(options, lines, hostsim::ScenarioRunner::Mode::Shell);
}

// A file that cannot be read is refused before the module is asked; the module's own prompts are
// for files it read.
int runImport(const Options& options, const std::string& file) {
  if (std::string reason = hostsim::unreadableReason(hostsim::findProgramFile(file, "import")); !reason.empty()) {
    complain("cannot read " + file + ": " + reason);
    return kUsage;
  }
  auto session = startSession(options);
  if (!session) return kUsage;
  std::string out;
  // Signs in as a scenario line would, through a one-line source. The runner's status is dropped:
  // signedIn() alone decides whether the import goes ahead.
  hostsim::LinesSource signIn({"signin"});
  hostsim::ScenarioRunner(*session, hostsim::VerbTable::standard(), hostsim::ScenarioRunner::Mode::Shell, write)
      .run(signIn);
  if (!session->signedIn()) return 1;
  hostsim::ImportOutcome outcome = hostsim::importContacts(*session, file, out);
  write(out);
  return outcome == hostsim::ImportOutcome::Imported ? kOk : 1;
}

// Reads the directory up front, though each scenario reads it again for a session of its own. A
// failing scenario does not stop the later ones, and a nonzero status becomes 1: after a tour that
// ends with 2 the hub search scenarios still run, and the demo returns 1. Only a directory that
// cannot be had ends it early, with kUsage.
int runDemo(const Options& options) {
  std::string json;
  if (!directoryJson(options, json)) return kUsage;
  int lifeCycle = hostsim::runLifeCycleDemo(json, options.trace);
  if (lifeCycle == hostsim::kDirectoryNotLoaded) return kUsage;
  write("\nThe tour (scenarios/tour.txt):\n");
  int tour = runScenario(options, "tour.txt");
  // The hub search of team messaging needs a host that starts in that mode.
  write("\nThe hub search of team messaging (scenarios/hubsearch-spaces.txt):\n");
  int hubSearch = runScenario(options, "hubsearch-spaces.txt");
  write("\nThe hub search's Messages tab (scenarios/hubsearch-messages.txt):\n");
  int messages = runScenario(options, "hubsearch-messages.txt");
  write("\nThe hub search's Files tab (scenarios/hubsearch-files.txt):\n");
  int files = runScenario(options, "hubsearch-files.txt");
  return lifeCycle == 0 && tour == 0 && hubSearch == 0 && messages == 0 && files == 0 ? kOk : 1;
}

// The operands each command takes.
struct CommandShape {
  const char* name;
  const char* operand;  // null: none
};
constexpr CommandShape kCommands[] = {{"demo", nullptr}, {"shell", nullptr}, {"run", "FILE"}, {"import", "FILE"}};

// What is wrong with the command line, or empty when nothing is.
std::string commandLineFault(const std::vector<std::string>& c) {
  if (c.empty()) return "no command given";
  for (const auto& shape : kCommands) {
    if (c[0] != shape.name) continue;
    // The count includes the command word, so c[wanted] is the first surplus argument. For "run
    // a.txt b.txt" wanted is 2 and the size 3, which gives: run takes one FILE; "b.txt" is one too
    // many.
    const std::size_t wanted = shape.operand ? 2 : 1;
    if (c.size() == wanted) return {};
    // c is not empty, so too few words can only happen where wanted is 2; operand is therefore not
    // null here.
    if (c.size() < wanted) return c[0] + " needs a " + shape.operand;
    return c[0] + (shape.operand ? std::string(" takes one ") + shape.operand : std::string(" takes nothing")) +
           "; \"" + c[wanted] + "\" is one too many";
  }
  return "unknown command \"" + c[0] + "\"";
}

// False with the fault printed on bad usage.
bool parse(int argc, char** argv, Options& options) {
  // Options may stand anywhere, so "run tour.txt --trace" and "--trace run tour.txt" mean the
  // same.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--directory") {
      if (i + 1 >= argc) {
        complain("--directory needs a FILE");
        return false;
      }
      // Takes the next argument whatever it looks like and steps over it; a second --directory
      // replaces the first.
      options.directoryFile = argv[++i];
    } else if (arg.rfind("--", 0) == 0 && arg != "--help" && arg != "--version") {
      complain("unknown option " + arg);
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
  if (!parse(argc, argv, options)) {
    write(kUsageText);
    return kUsage;
  }
  const std::vector<std::string>& c = options.command;
  // Looked at before commandLineFault, which knows only the names in kCommands and would refuse
  // both as unknown commands.
  if (!c.empty() && c[0] == "--help") {
    write(kUsageText);
    return kOk;
  }
  if (!c.empty() && c[0] == "--version") {
    write(std::string("quillo-host ") + QUILLO_HOST_VERSION + "\n");
    return kOk;
  }
  if (std::string fault = commandLineFault(c); !fault.empty()) {
    complain(fault);
    write(kUsageText);
    return kUsage;
  }
  // commandLineFault has passed, so c[0] is a name in kCommands and c[1] exists for run and
  // import. Import is what remains at the end: a name added to kCommands needs a branch of its own
  // here, or it would run as an import.
  if (c[0] == "demo") return runDemo(options);
  if (c[0] == "shell") return runShell(options);
  if (c[0] == "run") return runScenario(options, c[1]);
  return runImport(options, c[1]);
}
