// The details pane over a directory of its own: a chat-only contact (type 1) and a contact whose
// one phone entry has only a URI, with URI dialling on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "hostprogram.h"

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(DetailsDirectory, AChatOnlyContactAndAUriOnlyPhoneShowInThePane) {
  const char* source = std::getenv("QUILLO_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::string directory = std::string(source) + "/tests/data/directory/details.json";
  e2e::HostRun run = e2e::runHost({"--directory", directory, "shell"},
                                  "signin\nshow Contacts\nselect helper@chat.quillo.example\nrender details\n"
                                  "select \"Front Desk\"\nrender details\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(has(run.output, "static #3887 \"helper\"")) << run.output;
  EXPECT_TRUE(has(run.output, "edit #3881 \"helper@chat.quillo.example\"")) << run.output;
  EXPECT_TRUE(has(run.output, "edit #3883 \"sip:frontdesk@quillo.example\"")) << run.output;
}

}  // namespace
