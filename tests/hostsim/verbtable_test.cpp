// The scenario language without a module: the verb table against its reference in
// docs/SCENARIOS.md, how lines split into words, and the presence names.
#include "hostsim/shell/verbtable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "hostsim/presencenames.h"
#include "hostsim/shell/scenariorunner.h"
#include "ondra/presence.h"

namespace {

// Returns the whole reference, or an empty string when the variable is unset or the file cannot be
// opened. The caller takes empty as a failure, so the test needs QUILLO_SOURCE_DIR to be set.
std::string readReference() {
  const char* source = std::getenv("QUILLO_SOURCE_DIR");
  if (!source) return {};
  std::ifstream in(std::string(source) + "/docs/SCENARIOS.md");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Checks both directions: each table entry must stand in the document word for word, and each verb
// listed in its Verbs section must be in the table.
TEST(VerbTable, TheReferenceListsEveryVerbAsTheTableHasIt) {
  std::string reference = readReference();
  ASSERT_FALSE(reference.empty()) << "docs/SCENARIOS.md not found";
  const auto& verbs = hostsim::VerbTable::standard().verbs();
  std::set<std::string> names;
  for (const auto& verb : verbs) {
    names.insert(verb.name);
    // The line breaks on both sides make the entry fill a whole line, so extra words after the
    // help text count as a difference. The escape is the long dash between usage and help.
    EXPECT_NE(reference.find("\n- `" + verb.usage + "` \u2014 " + verb.help + "\n"), std::string::npos)
        << "docs/SCENARIOS.md lacks or differs on: " << verb.usage;
    // The usage has to begin with the name, because the loop below reads names back out of the
    // documented usages.
    EXPECT_EQ(verb.usage.rfind(verb.name, 0), 0u) << verb.usage;
    EXPECT_FALSE(verb.help.empty()) << verb.name;
  }
  // Nothing documented that the table lacks.
  std::size_t section = reference.find("\n## Verbs\n");
  ASSERT_NE(section, std::string::npos);
  // The section ends at the next heading of the same level, searched from one past its own. If it
  // is the last section, find gives npos, the length becomes huge and substr stops at the end of
  // the text.
  std::istringstream lines(reference.substr(section, reference.find("\n## ", section + 1) - section));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("- `", 0) != 0) continue;
    // Skips the three characters before the name and stops at a space or the closing backquote.
    // For "- `wave HAND`" the space is at 7, so 7 - 3 = 4 characters give "wave".
    std::string name = line.substr(3, line.find_first_of(" `", 3) - 3);
    EXPECT_TRUE(names.count(name)) << "documented but not in the table: " << name;
  }
}

// The replacement takes over the earlier entry's position, so wave stays at index 0 ahead of nod
// and the table keeps two verbs.
TEST(VerbTable, ALaterVerbOfTheSameNameReplacesTheEarlier) {
  hostsim::VerbTable table;
  table.add({"wave", "wave", "first", 0, 0, nullptr});
  table.add({"nod", "nod", "other", 0, 0, nullptr});
  table.add({"wave", "wave HAND", "second", 1, 1, nullptr});
  ASSERT_EQ(table.verbs().size(), 2u);
  EXPECT_EQ(table.find("wave")->help, "second");
  EXPECT_EQ(table.verbs()[0].name, "wave");
  EXPECT_EQ(table.find("bow"), nullptr);
}

// Blanks, tabs and a trailing CR separate words, and # starts a comment outside quotes. Quotes
// keep spaces and # and can give an empty word; inside them a backslash escapes a quote or a
// backslash. A line without words succeeds with an empty list, which differs from the missing
// value of a failed split.
TEST(ScenarioLine, SplitsIntoWords) {
  const struct {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"", {}},
      {"   # only a comment", {}},
      {"roster", {"roster"}},
      {"  add  a@b.example   to Team  ", {"add", "a@b.example", "to", "Team"}},
      {"person a@b.example \"Zed  Zorn\" busy", {"person", "a@b.example", "Zed  Zorn", "busy"}},
      {"expect \"\"", {"expect", ""}},
      {"expect \"say \\\"hi\\\" \\\\ bye\"", {"expect", "say \"hi\" \\ bye"}},
      {"config key value # why", {"config", "key", "value"}},
      {"expect \"# not a comment\"", {"expect", "# not a comment"}},
      {"tab\tseparated\r", {"tab", "separated"}},
  };
  for (const auto& c : cases) {
    std::string error;
    auto words = hostsim::splitLine(c.line, error);
    ASSERT_TRUE(words.has_value()) << c.line << ": " << error;
    EXPECT_EQ(*words, c.words) << c.line;
  }
  // In the second line the backslash escapes the last quote, so that quote does not close the
  // word.
  for (const char* open : {"expect \"never closed", "expect \"ends in a backslash\\\""}) {
    std::string error;
    EXPECT_FALSE(hostsim::splitLine(open, error).has_value()) << open;
    EXPECT_EQ(error, "unterminated quote");
  }
}

// CR LF counts as one line end, not two. The blank line between two and three is kept, and the
// last line needs no line end.
TEST(ScenarioLine, TextSplitsIntoLinesOnEitherLineEnd) {
  hostsim::LinesSource lines = hostsim::LinesSource::fromText("one\r\ntwo\n\nthree");
  std::vector<std::string> got;
  while (auto line = lines.next()) got.push_back(*line);
  EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "", "three"}));
}

TEST(PresenceNames, NamesAndNumbersMeanTheFrameworkStates) {
  namespace P = OndraUnified::PresenceStateEnum;
  // Capitals are accepted, dnd is a second name for Busy, and digits are taken as the state's
  // number. Negative, empty and far too large input gives no state.
  const struct {
    const char* text;
    std::optional<int> state;
  } cases[] = {
      {"available", P::Available},
      {"away", P::Away},
      {"busy", P::Busy},
      {"offline", P::Offline},
      {"dnd", P::Busy},
      {"meeting", P::InMeeting},
      {"4", 4},
      {"0", 0},
      {"Away", P::Away},
      {"-1", std::nullopt},
      {"", std::nullopt},
      {"9999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(hostsim::presenceStateFromName(c.text), c.state) << c.text;
  // A state's name must lead back to the same state. The reverse cannot hold for each name, since
  // busy and dnd share one state.
  for (int state : {int(P::Available), int(P::Away), int(P::Busy), int(P::Offline)}) {
    EXPECT_EQ(hostsim::presenceStateFromName(hostsim::presenceStateName(state)), state);
  }
  // A number without a name is written as its digits.
  EXPECT_EQ(hostsim::presenceStateName(77), "77");
  // The numbering the module reads: 0 available, 1 away, 2 busy, 3 offline.
  EXPECT_EQ(hostsim::presenceStateFromName("available"), 0);
  EXPECT_EQ(hostsim::presenceStateFromName("away"), 1);
  EXPECT_EQ(hostsim::presenceStateFromName("busy"), 2);
  EXPECT_EQ(hostsim::presenceStateFromName("offline"), 3);
}

}  // namespace
