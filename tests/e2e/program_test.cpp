// quillo-host as a user runs it: the exit status of every sub-command, the options, and a copy
// of the build folder that runs on its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "hostprogram.h"

namespace {

using e2e::runHost;

bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

TEST(Program, EverySubCommandExitsWithItsStatus) {
  const std::string failing = e2e::writeTempFile("failing.txt", "roster\nexpect \"Nobody Here\"\nroster\n");
  const std::string broken = e2e::writeTempFile("broken.txt", "fly away\nroster\n");
  const std::string folder = std::filesystem::temp_directory_path().string();
  const std::string usage = "\nusage: quillo-host [--directory FILE] [--trace] COMMAND\n";
  const struct {
    std::vector<std::string> args;
    std::string input;
    int exitCode;
    std::string printed;
    std::string absent{};  // besides: must not be printed
  } cases[] = {
      {{}, "", 2, "quillo-host: no command given" + usage},
      {{"--help"}, "", 0, "  shell         type scenario lines"},
      {{"--version"}, "", 0, "quillo-host 0."},
      // A bad command line names what was wrong, then the usage.
      {{"fly"}, "", 2, "quillo-host: unknown command \"fly\"" + usage},
      {{"--loud", "demo"}, "", 2, "quillo-host: unknown option --loud" + usage},
      {{"shell", "--directory"}, "", 2, "quillo-host: --directory needs a FILE" + usage},
      {{"run"}, "", 2, "quillo-host: run needs a FILE" + usage},
      {{"run", "tour.txt", "again.txt"},
       "",
       2,
       "quillo-host: run takes one FILE; \"again.txt\" is one too many" + usage},
      {{"demo", "now"}, "", 2, "quillo-host: demo takes nothing; \"now\" is one too many" + usage},
      {{"import"}, "", 2, "quillo-host: import needs a FILE" + usage},
      // A file that cannot be read says why; the usage was not at fault.
      {{"run", "/nonexistent/scenario.txt"},
       "",
       2,
       "quillo-host: cannot read the scenario /nonexistent/scenario.txt: No such file or directory\n",
       "usage:"},
      {{"run", folder},
       "",
       2,
       "quillo-host: cannot read the scenario " + folder + ": Is a directory\n",
       "expects held"},
      {{"run", "tour.txt"}, "", 0, "> render tab\nQuilloHubTabArea\n"},
      {{"run", failing}, "", 1, "FAIL line 2: expected \"Nobody Here\" in the output of the verb before\n"},
      {{"run", failing}, "", 1, "\n0 expects held, 1 failed\n"},
      {{"run", broken}, "", 2, "error line 1: unknown verb \"fly\""},
      {{"shell"}, "help\nquit\nroster\n", 0, "  signin "},
      {{"shell"}, "fly\nroster\n", 0, "group Team (6)"},
      {{"import", e2e::besideProgram("import/contacts.csv")}, "", 0, "3 contacts successfully imported"},
      // Refused before the module is asked: no sign-in, no prompt.
      {{"import", "/nonexistent/contacts.csv"},
       "",
       2,
       "quillo-host: cannot read /nonexistent/contacts.csv: No such file or directory\n",
       "signed in"},
      {{"import", folder}, "", 2, "quillo-host: cannot read " + folder + ": Is a directory\n", "prompt"},
      {{"demo"}, "", 0, "The user signs in.\n"},
      {{"--trace", "demo"}, "", 0, "  host: initPlugin -> 0x00000000\n"},
      {{"--trace", "run", "tour.txt"}, "", 0, "  host: onTabShown -> 0x00000000\n"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    e2e::HostRun run = runHost(c.args, c.input);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_TRUE(has(run.output, c.printed)) << run.output;
    EXPECT_TRUE(c.absent.empty() || !has(run.output, c.absent)) << run.output;
  }
  std::filesystem::remove(failing);
  std::filesystem::remove(broken);
}

TEST(Program, RawResultCodesOnlyWithTrace) {
  e2e::HostRun demo = runHost({"demo"});
  EXPECT_EQ(demo.exitCode, 0) << demo.output;
  EXPECT_FALSE(has(demo.output, "0x")) << demo.output;
  EXPECT_TRUE(has(demo.output, "> import buddylist.xml\n")) << demo.output;
  EXPECT_TRUE(has(demo.output, "\n+ no.group@example.com  No Group\n")) << demo.output;
  EXPECT_TRUE(has(demo.output, "run ScrollToMessage roomId=room-release flag=0\n")) << "a message opened";
  EXPECT_TRUE(has(demo.output, "run AddScrollMessage roomId=room-design flag=0\nopenSpace room-design\n"))
      << "a file opened";
}

TEST(Program, AMissingOrMalformedDirectoryIsAClearErrorWithStatus2) {
  const std::string malformed = e2e::writeTempFile("directory.json", "{ \"people\": [ {\"id\": ");
  const struct {
    std::string file;
    std::string printed;
  } cases[] = {
      {"/nonexistent/directory.json",
       "quillo-host: cannot read the directory /nonexistent/directory.json: No such file or directory\n"},
      {malformed, "quillo-host: directory not loaded: "},
  };
  for (const auto& c : cases) {
    for (const char* command : {"shell", "demo"}) {
      SCOPED_TRACE(c.file + " " + command);
      e2e::HostRun run = runHost({"--directory", c.file, command}, "roster\n");
      EXPECT_EQ(run.exitCode, 2) << run.output;
      EXPECT_TRUE(has(run.output, c.printed)) << run.output;
      EXPECT_FALSE(has(run.output, "group Team")) << run.output;
    }
  }
  std::filesystem::remove(malformed);
  // A directory of the user's own replaces the built-in one.
  const std::string own = e2e::writeTempFile(
      "own.json", "{\"self\": {\"id\": \"me@example.com\", \"displayName\": \"Solo User\"}, \"people\": []}");
  e2e::HostRun run = runHost({"--directory", own, "shell"}, "signin\nroster\nimport contacts.csv\n");
  std::filesystem::remove(own);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(has(run.output, "signed in as Solo User")) << run.output;
  EXPECT_FALSE(has(run.output, "group Team")) << run.output;
  // Into a roster that was empty, every member the import brought is marked as added.
  EXPECT_TRUE(has(run.output, "the roster is empty\n")) << run.output;
  EXPECT_TRUE(has(run.output, "group Imported Contacts (3)\n+ ")) << run.output;
  EXPECT_FALSE(has(run.output, "group Imported Contacts (3)\n  ")) << run.output;
}

// bin/ and lib/ copied elsewhere and run from another folder, with the original build hidden: the
// copy carries its directory, resources, scenarios and samples, and loads its own module and
// libraries. The build folder is hidden under an empty file system in a mount namespace of the
// run's own (the tests running beside it still see it); where the system allows no such
// namespace, the loader's own account of every library it looked for must name the copy only.
TEST(Program, ACopiedBuildFolderRunsWithTheOriginalHidden) {
  namespace fs = std::filesystem;
  fs::path build = fs::path(e2e::hostProgram()).parent_path().parent_path();
  fs::path copy = fs::temp_directory_path() / ("quillo-copied-build-" + std::to_string(getpid()));
  fs::remove_all(copy);
  fs::create_directories(copy / "bin");
  fs::copy(build / "lib", copy / "lib", fs::copy_options::recursive);
  fs::copy_file(build / "bin" / "quillo-host", copy / "bin" / "quillo-host");
  fs::copy(build / "bin" / "scenarios", copy / "bin" / "scenarios", fs::copy_options::recursive);
  fs::copy(build / "bin" / "import", copy / "bin" / "import", fs::copy_options::recursive);

  // The loader lists each library it looks for and every path it tries.
  std::vector<std::string> args = {
      "-u", "LD_LIBRARY_PATH", "LD_DEBUG=libs", (copy / "bin" / "quillo-host").string(), "--trace", "run", "tour.txt"};
  std::string program = "/usr/bin/env";
  const bool canHide = runHost({"-rm", "true"}, "", true, "/usr/bin/unshare").exitCode == 0;
  if (canHide) {
    args.insert(args.begin(),
                {"-rm", "sh", "-c", "mount -t tmpfs none \"$0\" && exec /usr/bin/env \"$@\"", build.string()});
    program = "/usr/bin/unshare";
  }
  fs::path before = fs::current_path();
  // A folder of its own: a tour.txt that something else left in the shared temporary folder
  // would be found first.
  fs::current_path(copy);
  e2e::HostRun run = runHost(args, "", true, program);
  fs::current_path(before);
  fs::remove_all(copy);
  SCOPED_TRACE(canHide ? "the original hidden" : "the original in place, the loader watched");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(has(run.output, "find library=libwin32.so")) << "the loader's account is missing\n" << run.output;
  EXPECT_TRUE(has(run.output, "  host: load " + (copy / "lib" / "libtrovialplugin.so").string() + "\n")) << run.output;
  EXPECT_TRUE(has(run.output, "4 contacts successfully imported")) << run.output;
  EXPECT_FALSE(has(run.output, build.string() + "/")) << run.output;
}

}  // namespace
