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
  const struct {
    std::vector<std::string> args;
    std::string input;
    int exitCode;
    std::string printed;
  } cases[] = {
      {{}, "", 2, "usage: quillo-host [--directory FILE] [--trace] COMMAND\n"},
      {{"--help"}, "", 0, "  shell         type scenario lines"},
      {{"--version"}, "", 0, "quillo-host 0."},
      {{"fly"}, "", 2, "quillo-host: bad usage"},
      {{"--loud", "demo"}, "", 2, "quillo-host: unknown option --loud"},
      {{"run"}, "", 2, "usage: quillo-host"},
      {{"run", "/nonexistent/scenario.txt"}, "", 2, "cannot read the scenario /nonexistent/scenario.txt"},
      {{"run", "tour.txt"}, "", 0, "> render tab\nQuilloHubTabArea\n"},
      {{"run", failing}, "", 1, "FAIL line 2: expected \"Nobody Here\""},
      {{"run", broken}, "", 2, "error line 1: unknown verb \"fly\""},
      {{"shell"}, "help\nquit\nroster\n", 0, "  signin "},
      {{"shell"}, "fly\nroster\n", 0, "group Team (6)"},
      {{"import", e2e::besideProgram("import/contacts.csv")}, "", 0, "3 contacts successfully imported"},
      {{"import", "/nonexistent/contacts.csv"}, "", 1, "prompt error: Quillo"},
      {{"import"}, "", 2, "usage: quillo-host"},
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
}

TEST(Program, AMissingOrMalformedDirectoryIsAClearErrorWithStatus2) {
  const std::string malformed = e2e::writeTempFile("directory.json", "{ \"people\": [ {\"id\": ");
  const struct {
    std::string file;
    std::string printed;
  } cases[] = {
      {"/nonexistent/directory.json", "quillo-host: cannot read the directory /nonexistent/directory.json\n"},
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
  e2e::HostRun run = runHost({"--directory", own, "shell"}, "signin\nroster\n");
  std::filesystem::remove(own);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(has(run.output, "signed in as Solo User")) << run.output;
  EXPECT_FALSE(has(run.output, "group Team")) << run.output;
}

// bin/ and lib/ copied elsewhere and run from another folder: the copy carries its directory,
// resources, scenarios and samples, and loads its own module.
TEST(Program, ACopiedBuildFolderRunsOnItsOwn) {
  namespace fs = std::filesystem;
  fs::path build = fs::path(e2e::hostProgram()).parent_path().parent_path();
  fs::path copy = fs::temp_directory_path() / ("quillo-copied-build-" + std::to_string(getpid()));
  fs::remove_all(copy);
  fs::create_directories(copy / "bin");
  fs::copy(build / "lib", copy / "lib", fs::copy_options::recursive);
  fs::copy_file(build / "bin" / "quillo-host", copy / "bin" / "quillo-host");
  fs::copy(build / "bin" / "scenarios", copy / "bin" / "scenarios", fs::copy_options::recursive);
  fs::copy(build / "bin" / "import", copy / "bin" / "import", fs::copy_options::recursive);

  fs::path before = fs::current_path();
  // A folder of its own: a tour.txt that something else left in the shared temporary folder
  // would be found first.
  fs::current_path(copy);
  e2e::HostRun run = runHost({"--trace", "run", "tour.txt"}, "", true, (copy / "bin" / "quillo-host").string());
  fs::current_path(before);
  fs::remove_all(copy);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(has(run.output, "  host: load " + (copy / "lib" / "libtrovialplugin.so").string() + "\n")) << run.output;
  EXPECT_TRUE(has(run.output, "4 contacts successfully imported")) << run.output;
  EXPECT_FALSE(has(run.output, build.string())) << run.output;
}

}  // namespace
