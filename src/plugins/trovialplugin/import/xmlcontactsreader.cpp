#include "import/xmlcontactsreader.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "import/contactsfile.h"

namespace {

const xmlChar* xmlName(const char* name) { return reinterpret_cast<const xmlChar*>(name); }

// One group as the document gives it: its first gname's text and where its users are in the
// run's list of users (a group's users are one run of it, in order).
struct GroupRead {
  std::string name;
  std::size_t firstUser = 0;
};

struct UserRead {
  std::string address;      // uname
  std::string displayName;  // fname
};

// What one parse collects. The reader follows the elements as libxml2 meets them and builds no
// tree: buddylist > group > (gname | user > (uname | fname)), the direct text of each.
struct ParseRun {
  std::vector<std::string>* errors = nullptr;
  bool refused = false;

  int depth = 0;  // of the element being read; 1 is the root
  bool rootIsBuddyList = false;
  bool inGroup = false;
  bool groupNamed = false;  // its first gname has begun
  bool inUser = false;
  std::string* text = nullptr;  // where the direct text of the element at textDepth goes
  int textDepth = 0;
  GroupRead group;
  std::string userName;
  std::string displayName;
  std::vector<GroupRead> groups;
  // Every user of every group, in document order; sized once from the text (below).
  std::vector<UserRead> users;

  void note(std::string message) {
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    if (errors && !message.empty()) errors->push_back(std::move(message));
  }
};

#if LIBXML_VERSION >= 21200
using XmlErrorArg = const xmlError*;
#else
using XmlErrorArg = xmlErrorPtr;
#endif

void onStructuredError(void* userData, XmlErrorArg error) {
  if (!error || !error->message) return;
  ParseRun* run = nullptr;
  // Parser errors come with the parser context as user data; others with the run itself.
  if (error->ctxt) {
    run = static_cast<ParseRun*>(static_cast<xmlParserCtxtPtr>(error->ctxt)->_private);
  } else {
    run = static_cast<ParseRun*>(userData);
  }
  if (run) run->note("line " + std::to_string(error->line) + ": " + error->message);
}

void onGenericError(void* userData, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  if (auto* run = static_cast<ParseRun*>(userData)) run->note(text);
}

// The loader is process-wide: other threads' parses reach it while an import runs. Only the
// imports' own parsers load nothing; every other goes to the loader before ours. The parsers are
// kept in a locked list rather than in thread-local storage: the module can be unloaded while
// threads that ran an import live on, and their thread-local blocks would point into it.
std::mutex s_importParsersLock;
std::vector<xmlParserCtxtPtr> s_importParsers;
std::atomic<xmlExternalEntityLoader> s_otherLoader{nullptr};

bool isImportParser(xmlParserCtxtPtr context) {
  std::lock_guard<std::mutex> lock(s_importParsersLock);
  return std::find(s_importParsers.begin(), s_importParsers.end(), context) != s_importParsers.end();
}

xmlParserInputPtr loadNothing(const char* url, const char* id, xmlParserCtxtPtr context) {
  if (!context || !isImportParser(context)) {
    xmlExternalEntityLoader other = s_otherLoader.load();
    return other ? other(url, id, context) : nullptr;
  }
  if (context->_private)
    static_cast<ParseRun*>(context->_private)->note(std::string("external entity not loaded: ") + (url ? url : ""));
  return nullptr;
}

// Marks the import's parser for the loader, while it parses.
class ImportParserMark {
 public:
  explicit ImportParserMark(xmlParserCtxtPtr context) : m_context(context) {
    std::lock_guard<std::mutex> lock(s_importParsersLock);
    s_importParsers.push_back(context);
  }
  ~ImportParserMark() {
    std::lock_guard<std::mutex> lock(s_importParsersLock);
    s_importParsers.erase(std::find(s_importParsers.begin(), s_importParsers.end(), m_context));
  }
  ImportParserMark(const ImportParserMark&) = delete;
  ImportParserMark& operator=(const ImportParserMark&) = delete;

 private:
  xmlParserCtxtPtr m_context;
};

// Any DOCTYPE ends the parse: the format has no use for one, and internal entities could expand
// far beyond the file's size.
void onInternalSubset(void* userData, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto context = static_cast<xmlParserCtxtPtr>(userData);
  if (auto* run = static_cast<ParseRun*>(context->_private)) {
    run->refused = true;
    run->note("document type declarations are not accepted");
  }
  xmlStopParser(context);
}

// libxml2's process-wide handlers point at this run while it parses, and are put back after.
class HandlersInstalled {
 public:
  explicit HandlersInstalled(ParseRun& run)
      : m_entityLoader(xmlGetExternalEntityLoader()),
        m_structured(xmlStructuredError),
        m_structuredContext(xmlStructuredErrorContext),
        m_generic(xmlGenericError),
        m_genericContext(xmlGenericErrorContext) {
    if (m_entityLoader != loadNothing) s_otherLoader.store(m_entityLoader);
    xmlSetExternalEntityLoader(loadNothing);
    xmlSetStructuredErrorFunc(&run, onStructuredError);
    xmlSetGenericErrorFunc(&run, onGenericError);
  }
  ~HandlersInstalled() {
    xmlSetExternalEntityLoader(m_entityLoader);
    xmlSetStructuredErrorFunc(m_structuredContext, m_structured);
    xmlSetGenericErrorFunc(m_genericContext, m_generic);
  }
  HandlersInstalled(const HandlersInstalled&) = delete;
  HandlersInstalled& operator=(const HandlersInstalled&) = delete;

 private:
  xmlExternalEntityLoader m_entityLoader;
  xmlStructuredErrorFunc m_structured;
  void* m_structuredContext;
  xmlGenericErrorFunc m_generic;
  void* m_genericContext;
};

bool named(const xmlChar* name, const char* wanted) { return xmlStrEqual(name, xmlName(wanted)); }

ParseRun& runOf(void* userData) { return *static_cast<ParseRun*>(static_cast<xmlParserCtxtPtr>(userData)->_private); }

void collectText(ParseRun& run, std::string& target) {
  target.clear();
  run.text = &target;
  run.textDepth = run.depth;
}

void onStartElement(void* userData, const xmlChar* localName, const xmlChar*, const xmlChar*, int, const xmlChar**, int,
                    int, const xmlChar**) {
  ParseRun& run = runOf(userData);
  ++run.depth;
  if (run.depth == 1) {
    run.rootIsBuddyList = named(localName, "buddylist");
  } else if (run.depth == 2 && run.rootIsBuddyList && named(localName, "group")) {
    run.inGroup = true;
    run.groupNamed = false;
    run.group = GroupRead{{}, run.users.size()};
  } else if (run.depth == 3 && run.inGroup) {
    if (named(localName, "gname") && !run.groupNamed) {
      run.groupNamed = true;
      collectText(run, run.group.name);
    } else if (named(localName, "user")) {
      run.inUser = true;
      run.userName.clear();
      run.displayName.clear();
    }
  } else if (run.depth == 4 && run.inUser) {
    // A later uname or fname replaces an earlier one.
    if (named(localName, "uname")) collectText(run, run.userName);
    if (named(localName, "fname")) collectText(run, run.displayName);
  }
}

void onEndElement(void* userData, const xmlChar*, const xmlChar*, const xmlChar*) {
  ParseRun& run = runOf(userData);
  if (run.text && run.depth == run.textDepth) run.text = nullptr;
  if (run.depth == 3 && run.inUser) {
    run.users.push_back({std::move(run.userName), std::move(run.displayName)});
    run.inUser = false;
  } else if (run.depth == 2 && run.inGroup) {
    run.groups.push_back(std::move(run.group));
    run.inGroup = false;
  }
  --run.depth;
}

// Only text directly inside the element collected; CDATA sections and nested elements' text
// do not count.
void onCharacters(void* userData, const xmlChar* bytes, int length) {
  ParseRun& run = runOf(userData);
  if (run.text && run.depth == run.textDepth && length > 0)
    run.text->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

void ignoreCdata(void*, const xmlChar*, int) {}

// Takes the users' texts.
void addGroups(ParseRun& run, const ImportRules& rules, ImportContacts& contacts) {
  // The index is sized once for every user of the file, not grown (and rehashed) as they come.
  contacts.reserve(run.users.size());
  for (std::size_t g = 0; g < run.groups.size(); ++g) {
    const GroupRead& group = run.groups[g];
    const std::string& groupName = group.name.empty() ? rules.defaultGroupName : group.name;
    contacts.addGroupName(groupName);
    const std::size_t end = g + 1 < run.groups.size() ? run.groups[g + 1].firstUser : run.users.size();
    for (std::size_t u = group.firstUser; u < end; ++u) {
      UserRead& user = run.users[u];
      trimAddressInPlace(user.address);
      if (user.address.empty()) continue;
      contacts.addContact(std::move(user.address), std::move(user.displayName), groupName);
    }
  }
}

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct ContextFree {
  void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

}  // namespace

ParseResult readXmlContacts(const std::string& bytes, const ImportRules& rules, ImportContacts& contacts,
                            std::vector<std::string>* errors) {
  ParseRun run;
  run.errors = errors;
  // A user takes at least "<user><uname>x</uname></user>": that bounds the users of the text, so
  // their list does not move while it fills (only the part used is ever touched).
  constexpr std::size_t kLeastUserBytes = 29;
  run.users.reserve(bytes.size() / kLeastUserBytes);
  HandlersInstalled handlers(run);

  std::unique_ptr<xmlParserCtxt, ContextFree> context(xmlNewParserCtxt());
  if (!context) return PARSE_RESULT_FAILURE;
  context->_private = &run;
  ImportParserMark mark(context.get());
  xmlSAXHandler* sax = context->sax;
  sax->internalSubset = onInternalSubset;
  sax->externalSubset = nullptr;
  sax->serror = onStructuredError;
  sax->startElementNs = onStartElement;
  sax->endElementNs = onEndElement;
  sax->characters = onCharacters;
  sax->ignorableWhitespace = onCharacters;
  sax->cdataBlock = ignoreCdata;  // without a handler libxml2 would pass CDATA on as characters
  sax->reference = nullptr;
  sax->comment = nullptr;
  sax->processingInstruction = nullptr;

  // No NOENT, DTDLOAD, DTDATTR, DTDVALID, XINCLUDE or HUGE: nothing is substituted or loaded, and
  // libxml2's own limits stay on.
  const int options = XML_PARSE_NONET;
  std::unique_ptr<xmlDoc, DocFree> doc(
      xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options));
  if (!doc || run.refused || !context->wellFormed || doc->intSubset || doc->extSubset) return PARSE_RESULT_FAILURE;

  addGroups(run, rules, contacts);
  return PARSE_RESULT_SUCCESS;
}

ParseResult readXmlContactsFile(const std::wstring& path, const ImportRules& rules, ImportContacts& contacts,
                                std::vector<std::string>* errors) {
  std::string bytes;
  ParseResult read = readContactsFile(path, bytes);
  if (read != PARSE_RESULT_SUCCESS) return read;
  return readXmlContacts(bytes, rules, contacts, errors);
}
