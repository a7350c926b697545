// The import's entity loader is process-wide while it parses: other threads' parses must still
// reach the loader that was there before, and their contexts must stay untouched.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <atomic>
#include <string>
#include <thread>

#include "import/xmlcontactsreader.h"
#include "importtestsupport.h"

namespace {

std::atomic<int> g_otherLoads{0};

// Returning null tells libxml2 that the entity could not be loaded; the test needs only the count
// of calls.
xmlParserInputPtr countLoad(const char*, const char*, xmlParserCtxtPtr) {
  ++g_otherLoads;
  return nullptr;
}

TEST(XmlEntityLoader, OtherThreadsParsesReachTheLoaderInPlaceBeforeTheImport) {
  const xmlExternalEntityLoader saved = xmlGetExternalEntityLoader();
  xmlSetExternalEntityLoader(countLoad);
  std::atomic<bool> done{false};
  std::thread imports([&] {
    const std::string text =
        "<buddylist><group><gname>G</gname><user><uname>a@x.org</uname></user></group></buddylist>";
    // Imports repeat until the main thread has finished, so that they overlap with its parses.
    while (!done) {
      ImportContacts contacts;
      readXmlContacts(text, importtest::testRules(), contacts);
    }
  });
  const std::string doc = "<!DOCTYPE a [<!ENTITY e SYSTEM \"other.ent\">]><a>&e;</a>";
  constexpr int kParses = 400;
  int untouched = 0;
  for (int i = 0; i < kParses; ++i) {
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    ASSERT_NE(context, nullptr);
    std::string mine = "not the import's";
    // The marker sits where an import could keep its own data; a loader that took this context for
    // its own could overwrite it.
    context->_private = &mine;
    // XML_PARSE_NOENT makes libxml2 substitute &e;, which is what calls the external entity
    // loader.
    xmlDocPtr parsed = xmlCtxtReadMemory(context, doc.data(), static_cast<int>(doc.size()), nullptr, nullptr,
                                         XML_PARSE_NOENT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (parsed) xmlFreeDoc(parsed);
    xmlFreeParserCtxt(context);
    if (mine == "not the import's") ++untouched;
  }
  // Must be set before the join, or the import loop would never end.
  done = true;
  imports.join();
  xmlSetExternalEntityLoader(saved);
  // Each document refers to its external entity once, so 400 parses must give 400 calls.
  EXPECT_EQ(g_otherLoads.load(), kParses);
  EXPECT_EQ(untouched, kParses);
}

}  // namespace
