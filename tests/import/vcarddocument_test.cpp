/*
 * Checks the way from vCard text to imported contacts in three stages. The VCardModel tests parse
 * a card and look up its properties, parameters and components; the VCardSplit tests cut a text
 * into single cards; the VCardContacts test sends whole texts through readVCardContacts and
 * compares the dump from describe. Lookups that return text give "" for a property that is absent,
 * so tests that care about presence also check a count or a pointer. Splitting and parsing must
 * agree on where an embedded card ends, which is why similar AGENT inputs appear in all three
 * groups.
 */
#include "import/vcarddocument.h"

#include <gtest/gtest.h>

#include "import/vcardreader.h"
#include "importtestsupport.h"

using importtest::describe;
using importtest::testRules;

namespace {

VCardDocumentPtr parse(const std::string& text) { return parseVCard(text.data(), text.size()); }

// The bar keeps items that contain a comma or semicolon readable. An empty list and a list holding
// one empty item both come out as "", so tests that need the difference check empty() or size()
// themselves.
std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "|" : "") + items[i];
  return out;
}

// The values of a property's parameter joined, or "(none)".
std::string parameterOf(const VCardProperty* property, const char* name) {
  // A null property and a missing parameter both end as "(none)", while a parameter present with
  // an empty value gives "".
  const std::vector<std::string>* values = property ? property->parameter(name) : nullptr;
  return values ? joined(*values) : "(none)";
}

// Empty input has no items, yet a lone separator has two empty ones. A backslash is removed just
// in front of the separator in use: splitting at a comma turns "\," into "," but leaves "\;", "\n"
// and a trailing backslash for a later step.
TEST(VCardModel, SplitEscaped) {
  EXPECT_TRUE(splitEscaped("", ',').empty());
  EXPECT_EQ(joined(splitEscaped("a", ',')), "a");
  EXPECT_EQ(joined(splitEscaped("a,b,,c", ',')), "a|b||c");
  EXPECT_EQ(joined(splitEscaped(",", ',')), "|");
  EXPECT_EQ(joined(splitEscaped("a\\,b", ',')), "a,b");
  EXPECT_EQ(joined(splitEscaped("a\\;b\\n", ',')), "a\\;b\\n");
  EXPECT_EQ(joined(splitEscaped("a\\", ',')), "a\\");
}

// A bare parameter word is filed under the parameter it implies: PREF goes to TYPE, URL to VALUE
// and QUOTED-PRINTABLE to ENCODING. Values are split into components at semicolons, and each
// component into items at commas.
TEST(VCardModel, ParametersAndComponents) {
  auto card = parse(
      "BEGIN:VCARD\n"
      "TEL;TYPE=WORK, HOME;PREF;type=x:+1 555\n"
      "ADR;HOME:;;Main St\\; 5;Town,Shire;;\n"
      "PHOTO;URL:http://x/p.png\n"
      "LOGO;ENCODING=BASE64:YSxiO2M=\n"
      "NOTE;QUOTED-PRINTABLE;CHARSET=UTF-8:a=3Bb\n"
      "END:VCARD\n");
  ASSERT_TRUE(card);
  const VCardProperty* tel = findProperty(*card, "TEL", "", {});
  ASSERT_TRUE(tel);
  // Whitespace inside a parameter value disappears; a later bare value joins the TYPE list, and
  // so does a parameter name in another case.
  EXPECT_EQ(parameterOf(tel, "TYPE"), "WORK|HOME|PREF|x");
  // parameter() compares names exactly, although the parser merged "type=x" into TYPE.
  // findProperty, by contrast, ignores the case of a parameter name.
  EXPECT_EQ(tel->parameter("type"), nullptr);
  const VCardProperty* adr = findProperty(*card, "ADR", "", {});
  ASSERT_TRUE(adr);
  // Five unescaped semicolons make six components, the empty ones included, so the street keeps
  // its index 2. The escaped semicolon in "Main St\; 5" does not count and loses its backslash.
  ASSERT_EQ(adr->components().size(), 6u);
  EXPECT_EQ(joined(adr->components()[2]), "Main St; 5");
  EXPECT_EQ(joined(adr->components()[3]), "Town|Shire");
  EXPECT_TRUE(adr->components()[0].empty());
  EXPECT_EQ(parameterOf(findProperty(*card, "PHOTO", "", {}), "VALUE"), "URL");
  // A BASE64 value is one item, never split.
  const VCardProperty* logo = findProperty(*card, "LOGO", "", {});
  ASSERT_TRUE(logo && logo->isBase64());
  ASSERT_EQ(logo->components().size(), 1u);
  EXPECT_EQ(joined(logo->components()[0]), "a,b;c");
  const VCardProperty* note = findProperty(*card, "NOTE", "", {});
  EXPECT_EQ(parameterOf(note, "ENCODING"), "QUOTED-PRINTABLE");
  EXPECT_EQ(note->components().size(), 2u);  // the decoded ";" splits
}

// An embedded card is skipped whole whether it starts on a line of its own after "AGENT:" or on
// the AGENT line itself; the outer card's properties after it are kept.
TEST(VCardModel, EmbeddedAgentCardSkippedInEitherForm) {
  const struct {
    const char* what;
    std::string agent;
  } cases[] = {
      {"own line", "AGENT:\r\nBEGIN:VCARD\r\n"},
      {"on the AGENT line", "AGENT:BEGIN:VCARD\r\n"},
      {"on the AGENT line, any case, a group and a parameter", "item2.agent;VALUE=x:begin:vcard\r\n"},
  };
  for (const auto& c : cases) {
    auto card = parse("BEGIN:VCARD\r\nFN:Outer\r\n" + c.agent +
                      "FN:Inner\r\nEMAIL:inner@x.org\r\nEND:VCARD\r\nEMAIL:outer@x.org\r\nEND:VCARD\r\n");
    ASSERT_TRUE(card) << c.what;
    EXPECT_EQ(getPropertyValue(*card, "EMAIL", 0), "outer@x.org") << c.what;
    EXPECT_EQ(getFormattedName(*card), "Outer") << c.what;
    EXPECT_EQ(card->count("EMAIL"), 1u) << c.what;
    EXPECT_EQ(getPropertyValue(*card, "AGENT", 0), "") << c.what;
  }
  // An agent of the agent, on its AGENT line, nests one deeper.
  auto deep = parse(
      "BEGIN:VCARD\nAGENT:BEGIN:VCARD\nAGENT:BEGIN:VCARD\nEMAIL:deep@x.org\nEND:VCARD\nEMAIL:inner@x.org\n"
      "END:VCARD\nEMAIL:outer@x.org\nEND:VCARD\n");
  ASSERT_TRUE(deep);
  EXPECT_EQ(getPropertyValue(*deep, "EMAIL", 0), "outer@x.org");
  // An AGENT value that only mentions a card is text, and so is a 3.0 agent's whole card written
  // into the value with escaped line breaks: the outer card's properties after it are kept.
  for (const std::string value : {"see BEGIN:VCARD", "BEGIN:VCARD\\nFN:Susan\\nEMAIL:s@x.org\\nEND:VCARD\\n"}) {
    // The "\\n" in these literals is a backslash and an n, not a line break, so the whole agent
    // card is one line to the lexer. The value comes back with those escapes unchanged.
    auto text = parse("BEGIN:VCARD\nAGENT:" + value + "\nEMAIL:a@x.org\nEND:VCARD\n");
    ASSERT_TRUE(text) << value;
    EXPECT_EQ(getPropertyValue(*text, "AGENT", 0), value) << value;
    EXPECT_EQ(getPropertyValue(*text, "EMAIL", 0), "a@x.org") << value;
  }
}

// A parameter written as "X-LABEL=" exists and holds one empty string, which differs from a
// missing parameter and from an empty list.
TEST(VCardModel, EmptyParameterValueIsEmptyText) {
  auto card = parse("BEGIN:VCARD\nEMAIL;X-LABEL=;TYPE=WORK:a@x.org\nADR;LABEL=:;;Main St\nEND:VCARD\n");
  ASSERT_TRUE(card);
  const VCardProperty* email = findProperty(*card, "EMAIL", "X-LABEL", {});
  ASSERT_TRUE(email);
  ASSERT_EQ(email->parameter("X-LABEL")->size(), 1u);
  EXPECT_EQ(email->parameter("X-LABEL")->front(), "");
  EXPECT_EQ(parameterOf(email, "TYPE"), "WORK");
  EXPECT_EQ(getPropertyValue(*card, "EMAIL", 0), "a@x.org");
  // Asking for the value "" matches the empty LABEL. Component 2 is the text after the second
  // semicolon of ";;Main St".
  EXPECT_EQ(getPropertyComponent(*card, "ADR", "LABEL", {""}, 2), "Main St");
}

TEST(VCardModel, LookupByParameterValues) {
  auto card = parse(
      "BEGIN:VCARD\n"
      "EMAIL;TYPE=HOME:home@x.org\n"
      "EMAIL;TYPE=WORK,PREF:work@x.org\n"
      "EMAIL;TYPE=WORK:other@x.org\n"
      "email:lower@x.org\n"
      "END:VCARD\n");
  ASSERT_TRUE(card);
  struct Case {
    std::string parameter;
    std::vector<std::string> wanted;
    std::string value;
  };
  // The first property that fits wins. With no wanted values the parameter merely has to exist, so
  // CHARSET finds nothing; with several, one property must carry them all, so PREF plus HOME fails
  // although two different EMAILs have one each. Parameter values are compared with case, hence no
  // match for "work".
  const Case cases[] = {
      {"", {}, "home@x.org"},
      {"TYPE", {}, "home@x.org"},
      {"TYPE", {"WORK"}, "work@x.org"},
      {"TYPE", {"WORK", "PREF"}, "work@x.org"},
      {"TYPE", {"PREF", "HOME"}, ""},
      {"TYPE", {"work"}, ""},
      {"CHARSET", {}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(getPropertyComponent(*card, "EMAIL", c.parameter, c.wanted, 0), c.value);
  // Property names match ignoring case: "email" is one more EMAIL, after the others.
  EXPECT_EQ(getPropertyValue(*card, "email", 0), "home@x.org");
  // Three EMAIL lines and one "email" line count as the same property.
  EXPECT_EQ(card->count("Email"), 4u);
  // The number does not choose among the four EMAILs: 1 gives "" although a second address exists.
  EXPECT_EQ(getPropertyValue(*card, "EMAIL", 1), "");
  EXPECT_EQ(getPropertyValue(*card, "NOPE", 0), "");
  EXPECT_EQ(getFormattedName(*card), "");
}

// Reading starts at BEGIN and stops at END, so the FN before, the FN after and the trailing EMAIL
// leave no trace.
TEST(VCardModel, PropertiesOutsideTheCardAreDropped) {
  auto card = parse("FN:Before\nBEGIN:VCARD\nFN:Inside\nEND:VCARD\nFN:After\nEMAIL:a@x.org\n");
  ASSERT_TRUE(card);
  ASSERT_EQ(card->count("FN"), 1u);
  EXPECT_EQ(getFormattedName(*card), "Inside");
  EXPECT_EQ(card->count("EMAIL"), 0u);
}

// "FN;:x" has a semicolon with no parameter after it, which costs the whole card and gives a null
// document. Empty input is no error and gives a document that is not null, so callers can't take a
// non-null result to mean that a card was found.
TEST(VCardModel, LexerErrorRejectsTheCard) {
  EXPECT_FALSE(parse("BEGIN:VCARD\nFN;:x\nEND:VCARD\n"));
  EXPECT_TRUE(parse(""));
}

// Unlike a lexer error, a bad BASE64 value costs just its own property. "AAAAA" has five
// characters, which is no multiple of four, and "*" is outside the alphabet. The EMAIL between the
// two shows that parsing goes on after a failure.
TEST(VCardModel, UndecodableValueDropsOnlyItsProperty) {
  auto card = parse("BEGIN:VCARD\nFN:Ann\nPHOTO;BASE64:AAAAA\nEMAIL:a@x.org\nLOGO;BASE64:*\nEND:VCARD\n");
  ASSERT_TRUE(card);
  EXPECT_EQ(card->count("PHOTO"), 0u);
  EXPECT_EQ(card->count("LOGO"), 0u);
  EXPECT_EQ(getPropertyValue(*card, "EMAIL", 0), "a@x.org");
  EXPECT_EQ(getFormattedName(*card), "Ann");
}

TEST(VCardModel, NamesIgnoreCaseAndGroupPrefixes) {
  auto card = parse("begin:vcard\nitem1.email;type=INTERNET:a@x.org\nFn:Ann\nEnd:VCard\n");
  ASSERT_TRUE(card);
  const VCardProperty* email = findProperty(*card, "EMAIL", "TYPE", {"INTERNET"});
  ASSERT_TRUE(email);
  // name() returns the spelling of the input, prefix included, so it can't be compared directly
  // with "EMAIL"; lookups ignore both the prefix and the case.
  EXPECT_EQ(email->name(), "item1.email");
  EXPECT_EQ(findProperty(*card, "email", "type", {"INTERNET"}), email);
  EXPECT_EQ(getFormattedName(*card), "Ann");
}

// Values with a known CHARSET come out as UTF-8. Quoted-printable is undone first and the
// character set applied to the resulting bytes: "=F6" becomes the byte F6, which ISO-8859-1 turns
// into C3 B6. An invalid UTF-8 byte becomes the replacement character EF BF BD. With an unknown
// set or none, the byte F6 passes through, so such a name need not be valid UTF-8.
TEST(VCardModel, CharsetOfTheValue) {
  struct Case {
    const char* what;
    std::string line;
    std::string name;
  };
  const Case cases[] = {
      {"ISO-8859-1 8-bit", "FN;CHARSET=ISO-8859-1:J\xF6rg", "J\xC3\xB6rg"},
      {"ISO-8859-1 quoted-printable", "FN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:J=F6rg", "J\xC3\xB6rg"},
      {"windows-1252 euro sign", "FN;CHARSET=windows-1252:\x80 5", "\xE2\x82\xAC 5"},
      {"UTF-8", "FN;CHARSET=UTF-8;QUOTED-PRINTABLE:J=C3=B6rg", "J\xC3\xB6rg"},
      {"UTF-8 with an invalid byte",
       "FN;CHARSET=utf-8:a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"unknown set leaves the bytes", "FN;CHARSET=X-NOSUCH:J\xF6rg", "J\xF6rg"},
      {"no set leaves the bytes", "FN:J\xF6rg", "J\xF6rg"},
  };
  for (const auto& c : cases) {
    auto card = parse("BEGIN:VCARD\n" + c.line + "\nEND:VCARD\n");
    ASSERT_TRUE(card) << c.what;
    EXPECT_EQ(getFormattedName(*card), c.name) << c.what;
  }
}

// A cut card runs from BEGIN to END:VCARD plus one following character, if there is one. Here the
// first card takes its line feed and the second, at the end of the text, takes nothing.
TEST(VCardSplit, CardsAndTheCharacterAfterEach) {
  auto cards = splitVCards("junk BEGIN:VCARD\nA:1\nEND:VCARD\nmore BEGIN:VCARD\nB:2\nEND:VCARD");
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0], "BEGIN:VCARD\nA:1\nEND:VCARD\n");
  EXPECT_EQ(cards[1], "BEGIN:VCARD\nB:2\nEND:VCARD");
  // A BEGIN whose END is missing yields no card, so just the first of the two is returned. In the
  // reversed text further down, the END comes before anything is open and the BEGIN then stays
  // unclosed.
  EXPECT_EQ(splitVCards("BEGIN:VCARD\nA:1\nEND:VCARD\nBEGIN:VCARD\nB:2\n").size(), 1u);
  EXPECT_EQ(splitVCards("begin:vcard\nend:vcard\n").size(), 1u);
  EXPECT_TRUE(splitVCards("END:VCARD BEGIN:VCARD").empty());
  // An embedded card stays inside the outer one.
  const std::string nested = "BEGIN:VCARD\nAGENT:\nBEGIN:VCARD\nFN:In\nEND:VCARD\nFN:Out\nEND:VCARD\n";
  // Doubling the text shows that the nesting depth is back at zero after the outer END; otherwise
  // the second copy would be cut wrongly or merged into the first.
  EXPECT_EQ(splitVCards(nested + nested), (std::vector<std::string>{nested, nested}));
  // A card that never closes ends at its first END: the cards after it are kept.
  EXPECT_EQ(
      splitVCards("BEGIN:VCARD\nAGENT:\nBEGIN:VCARD\nEND:VCARD\nBEGIN:VCARD\nFN:B\nEND:VCARD\n"),
      (std::vector<std::string>{"BEGIN:VCARD\nAGENT:\nBEGIN:VCARD\nEND:VCARD\n", "BEGIN:VCARD\nFN:B\nEND:VCARD\n"}));
}

// Inside a card, a marker in the middle of a line or on a folded line, which starts with a space
// or tab, is plain text. The exception is a BEGIN that forms the whole value of an AGENT property,
// with its prefix, parameters and case ignored.
TEST(VCardSplit, MarkersCountAtALineStartOrAsAnAgentValue) {
  const std::string sameLineAgent = "BEGIN:VCARD\nitem1.Agent;VALUE=x:BEGIN:VCARD\nFN:In\nEND:VCARD\nEND:VCARD\n";
  EXPECT_EQ(splitVCards(sameLineAgent + sameLineAgent), (std::vector<std::string>{sameLineAgent, sameLineAgent}));
  for (const std::string value : {"NOTE:see BEGIN:VCARD here", "NOTE:BEGIN:VCARD", "NOTE:x\n  begin:vcard folded",
                                  "NOTE:x\r\n\tEND:VCARD folded", "NOTE:end:vcard"}) {
    const std::string card = "BEGIN:VCARD\n" + value + "\nEND:VCARD\n";
    // A BEGIN wrongly counted in the NOTE would join the two copies, and an END wrongly counted
    // would cut the first one short.
    EXPECT_EQ(splitVCards(card + card), (std::vector<std::string>{card, card})) << value;
  }
  // A 3.0 agent's card written into the value opens nothing: a stray END further on does not
  // pull the next card into this one.
  const std::string inlineAgent = "BEGIN:VCARD\nAGENT:BEGIN:VCARD\\nFN:In\\nEND:VCARD\\n\nEND:VCARD\n";
  const std::string next = "BEGIN:VCARD\nFN:B\nEND:VCARD\n";
  // If the BEGIN in the agent's value opened a card, the depth would be 2, then 1 after the card's
  // own END, 2 and 1 again across `next`, and 0 at the stray END: one card instead of two.
  EXPECT_EQ(splitVCards(inlineAgent + next + "END:VCARD\n"), (std::vector<std::string>{inlineAgent, next}));
}

// After a quoted-printable value's soft line break (a line ending in "=") the next line is a
// property of its own, as the lexer reads it: an END there closes the card, a BEGIN there opens
// no card, neither nested nor after the card it cut.
TEST(VCardSplit, ABeginAfterASoftLineBreakOpensNoCard) {
  // The text ends in a bare line feed because a cut card keeps one character after END:VCARD. With
  // CR LF there, the expected card would have to end at the CR.
  auto card = [](const std::string& name, const std::string& body) {
    return "BEGIN:VCARD\r\nFN:" + name + "\r\n" + body + "END:VCARD\n";
  };
  const std::string next = card("B", "EMAIL:b@x.org\r\n");
  // In the first case the BEGIN after "x=" opens nothing, so a single END closes the card. In the
  // second, "END:VCARD=" closes the card and keeps "=" as its one extra character; that line is
  // itself a soft break, so the BEGIN after it opens nothing and its EMAIL and END are dropped.
  // The last two show what is no soft break: an "=" ending a value that isn't quoted-printable,
  // and one on a line with no colon, where it belongs to a parameter. There the following BEGIN
  // opens a card as usual.
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> cards;
  } cases[] = {
      {"a BEGIN inside the card",
       card("A", "NOTE;QUOTED-PRINTABLE:x=\r\nBEGIN:VCARD\r\n") + next + next,
       {card("A", "NOTE;QUOTED-PRINTABLE:x=\r\nBEGIN:VCARD\r\n"), next, next}},
      {"a BEGIN after an END that cut the card",
       "BEGIN:VCARD\r\nNOTE;ENCODING=QUOTED-PRINTABLE:=\r\nEND:VCARD=\r\nBEGIN:VCARD\r\nEMAIL:x@x.org\r\n"
       "END:VCARD\r\n" +
           next,
       {"BEGIN:VCARD\r\nNOTE;ENCODING=QUOTED-PRINTABLE:=\r\nEND:VCARD=", next}},
      {"any case, a group prefix, a run of soft breaks",
       "BEGIN:VCARD\nitem1.NOTE;CHARSET=UTF-8;quoted-printable:=\r\n=41=\r\nEND:VCARD=\n=\r\nbegin:vcard\nEND:VCARD\n" +
           next,
       {"BEGIN:VCARD\nitem1.NOTE;CHARSET=UTF-8;quoted-printable:=\r\n=41=\r\nEND:VCARD=", next}},
      {"a soft break in a plain value is none",
       "BEGIN:VCARD\nNOTE:x=\nEND:VCARD\nNOTE:=\nBEGIN:VCARD\nEND:VCARD\n" + next,
       {"BEGIN:VCARD\nNOTE:x=\nEND:VCARD\n", "BEGIN:VCARD\nEND:VCARD\n", next}},
      {"nor one in a parameter",
       "BEGIN:VCARD\nX;TYPE=quoted-printable=\nEND:VCARD\nX;quoted-printable=\nBEGIN:VCARD\nEND:VCARD\n",
       {"BEGIN:VCARD\nX;TYPE=quoted-printable=\nEND:VCARD\n", "BEGIN:VCARD\nEND:VCARD\n"}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitVCards(c.text), c.cards) << c.what;
}

// `contacts` is the full expected dump from describe. It is "" when nothing was imported, because
// the group line appears only along with a contact.
struct CardsCase {
  const char* what;
  std::string text;
  std::string contacts;
};

TEST(VCardContacts, WholeCards) {
  // The group name has to match defaultGroupName in testRules.
  const std::string g = "group Imported Contacts\n";
  auto card = [](const std::string& body) { return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + body + "END:VCARD\r\n"; };
  const CardsCase cases[] = {
      {"two cards, group listed once", card("FN:Ann\r\nEMAIL:a@x.org\r\n") + card("FN:Bob\r\nEMAIL:b@x.org\r\n"),
       g + "contact a@x.org\tAnn\tImported Contacts\ncontact b@x.org\tBob\tImported Contacts\n"},
      {"first EMAIL only", card("EMAIL:not valid\r\nEMAIL:a@x.org\r\n"), ""},
      {"first of several EMAIL", card("EMAIL:a@x.org\r\nEMAIL:b@x.org\r\n"),
       g + "contact a@x.org\t\tImported Contacts\n"},
      {"lower-case names found", card("fn:Ann\r\nemail:a@x.org\r\n"), g + "contact a@x.org\tAnn\tImported Contacts\n"},
      {"group prefix ignored", card("item1.EMAIL:a@x.org\r\n"), g + "contact a@x.org\t\tImported Contacts\n"},
      {"unescaped comma stays in the name", card("FN:Mustermann, Heiko\r\nEMAIL:a@x.org\r\n"),
       g + "contact a@x.org\tMustermann, Heiko\tImported Contacts\n"},
      {"quoted parameter value with colon and semicolon", card("EMAIL;TYPE=\"a:b;c\";PREF=1:a@x.org\r\nFN:Ann\r\n"),
       g + "contact a@x.org\tAnn\tImported Contacts\n"},
      {"embedded agent card skipped as one value",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Outer\r\nAGENT:\r\nBEGIN:VCARD\r\nFN:Inner\r\nEMAIL:inner@x.org\r\n"
       "END:VCARD\r\nEMAIL:outer@x.org\r\nEND:VCARD\r\n",
       g + "contact outer@x.org\tOuter\tImported Contacts\n"},
      {"embedded agent card on the AGENT line skipped",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Outer\r\nAGENT:BEGIN:VCARD\r\nFN:Inner\r\nEMAIL:inner@x.org\r\n"
       "END:VCARD\r\nEMAIL:outer@x.org\r\nEND:VCARD\r\n",
       g + "contact outer@x.org\tOuter\tImported Contacts\n"},
      {"an outer card without an address is not read under its agent's",
       "BEGIN:VCARD\r\nFN:Outer\r\nAGENT:BEGIN:VCARD\r\nEMAIL:inner@x.org\r\nEND:VCARD\r\nEND:VCARD\r\n" +
           card("FN:Next\r\nEMAIL:next@x.org\r\n"),
       g + "contact next@x.org\tNext\tImported Contacts\n"},
      {"a 3.0 agent's card in its value leaves the outer address",
       card("FN:Outer\r\nAGENT:BEGIN:VCARD\\nFN:In\\nEMAIL\\;INTERNET:in@x.org\\nEND:VCARD\\n\r\nEMAIL:outer@x."
            "org\r\n") +
           card("FN:Next\r\nEMAIL:next@x.org\r\n"),
       g + "contact outer@x.org\tOuter\tImported Contacts\ncontact next@x.org\tNext\tImported Contacts\n"},
      {"empty parameter value keeps the card", card("EMAIL;X-LABEL=:a@x.org\r\nFN;LANGUAGE=;X-A=:Ann\r\n"),
       g + "contact a@x.org\tAnn\tImported Contacts\n"},
      {"bad photo keeps the contact",
       card("PHOTO;ENCODING=b:AAAAA\r\nPHOTO;BASE64:Zm9v=\r\n FN:x\r\nEMAIL:a@x.org\r\n"),
       g + "contact a@x.org\t\tImported Contacts\n"},
      {"address trimmed", card("EMAIL: \ta@x.org \t\r\n"), g + "contact a@x.org\t\tImported Contacts\n"},
      {"addresses differing in case are one contact",
       card("FN:One\r\nEMAIL:Ann@X.org\r\n") + card("FN:Two\r\nEMAIL:ann@x.ORG\r\n"),
       g + "contact Ann@X.org\tOne\tImported Contacts\n"},
      {"escaped comma stays", card("FN:Berg\\, Ann\r\nEMAIL:a@x.org\r\n"),
       g + "contact a@x.org\tBerg, Ann\tImported Contacts\n"},
      {"quoted-printable name decoded", card("FN;ENCODING=QUOTED-PRINTABLE:J=C3=B6rg\r\nEMAIL:j@x.org\r\n"),
       g + "contact j@x.org\tJ\xC3\xB6rg\tImported Contacts\n"},
      {"bare quoted-printable", card("FN;QUOTED-PRINTABLE:J=C3=B6rg\r\nEMAIL:j@x.org\r\n"),
       g + "contact j@x.org\tJ\xC3\xB6rg\tImported Contacts\n"},
      {"same address twice keeps the first name",
       card("FN:First\r\nEMAIL:a@x.org\r\n") + card("FN:Second\r\nEMAIL:a@x.org\r\n"),
       g + "contact a@x.org\tFirst\tImported Contacts\n"},
      {"rejected card skipped, next one read", card("FN;:x\r\nEMAIL:a@x.org\r\n") + card("EMAIL:b@x.org\r\n"),
       g + "contact b@x.org\t\tImported Contacts\n"},
      {"begin without end stops", card("EMAIL:a@x.org\r\n") + "BEGIN:VCARD\r\nEMAIL:b@x.org\r\n",
       g + "contact a@x.org\t\tImported Contacts\n"},
      {"blank CR LF lines between properties", "BEGIN:VCARD\r\n\r\nFN:Ann\r\n\r\nEMAIL:a@x.org\r\n\r\nEND:VCARD\r\n",
       g + "contact a@x.org\tAnn\tImported Contacts\n"},
      {"folded address", card("EMAIL:a@x.\r\n org\r\n"), g + "contact a@x.org\t\tImported Contacts\n"},
      {"folded name joins without a space", card("FN:Smi\r\n th\r\nEMAIL:a@x.org\r\n"),
       g + "contact a@x.org\tSmith\tImported Contacts\n"},
      {"text outside cards ignored", "FN:x\r\nEMAIL:z@x.org\r\n" + card("EMAIL:a@x.org\r\n"),
       g + "contact a@x.org\t\tImported Contacts\n"},
  };
  for (const auto& c : cases) {
    // A fresh container for each case keeps addresses from an earlier one from counting as
    // duplicates.
    ImportContacts contacts;
    readVCardContacts(c.text, testRules(), contacts);
    EXPECT_EQ(describe(contacts), c.contacts) << c.what;
  }
}

}  // namespace
