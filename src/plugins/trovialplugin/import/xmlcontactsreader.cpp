#include "import/xmlcontactsreader.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstdarg>
#include <cstdio>
#include <memory>

#include "import/contactsfile.h"

namespace {

const xmlChar* xmlName(const char* name) { return reinterpret_cast<const xmlChar*>(name); }

// What one parse collects besides the tree.
struct ParseRun {
  std::vector<std::string>* errors = nullptr;
  bool refused = false;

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

xmlParserInputPtr loadNothing(const char* url, const char*, xmlParserCtxtPtr context) {
  if (context && context->_private)
    static_cast<ParseRun*>(context->_private)->note(std::string("external entity not loaded: ") + (url ? url : ""));
  return nullptr;
}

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

bool isElement(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, xmlName(name));
}

// The direct text children in order; nested elements and CDATA sections do not count.
std::string elementText(const xmlNode* element) {
  std::string text;
  for (const xmlNode* child = element->children; child; child = child->next) {
    if (child->type == XML_TEXT_NODE && child->content) text += reinterpret_cast<const char*>(child->content);
  }
  return text;
}

std::string getGroupNameText(const xmlNode* group) {
  for (const xmlNode* child = group->children; child; child = child->next) {
    if (isElement(child, "gname")) return elementText(child);
  }
  return {};
}

void getUserNames(const xmlNode* user, std::string& address, std::string& displayName) {
  for (const xmlNode* child = user->children; child; child = child->next) {
    if (isElement(child, "uname")) address = elementText(child);
    if (isElement(child, "fname")) displayName = elementText(child);
  }
}

void processGroupUsers(const xmlNode* group, const std::string& groupName, ImportContacts& contacts) {
  for (const xmlNode* user = group->children; user; user = user->next) {
    if (!isElement(user, "user")) continue;
    std::string address;
    std::string displayName;
    getUserNames(user, address, displayName);
    address = trimAddress(address);
    if (address.empty()) continue;
    contacts.addContact(address, displayName, groupName);
  }
}

void processBuddyList(const xmlNode* buddyList, const ImportRules& rules, ImportContacts& contacts) {
  for (const xmlNode* group = buddyList->children; group; group = group->next) {
    if (!isElement(group, "group")) continue;
    std::string groupName = getGroupNameText(group);
    if (groupName.empty()) groupName = rules.defaultGroupName;
    contacts.addGroupName(groupName);
    processGroupUsers(group, groupName, contacts);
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
  HandlersInstalled handlers(run);

  std::unique_ptr<xmlParserCtxt, ContextFree> context(xmlNewParserCtxt());
  if (!context) return PARSE_RESULT_FAILURE;
  context->_private = &run;
  context->sax->internalSubset = onInternalSubset;
  context->sax->serror = onStructuredError;

  // No NOENT, DTDLOAD, DTDATTR, DTDVALID, XINCLUDE or HUGE: nothing is substituted or loaded, and
  // libxml2's own limits stay on.
  const int options = XML_PARSE_NONET;
  std::unique_ptr<xmlDoc, DocFree> doc(
      xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options));
  if (!doc || run.refused || !context->wellFormed || doc->intSubset || doc->extSubset) return PARSE_RESULT_FAILURE;

  for (const xmlNode* node = xmlDocGetRootElement(doc.get()); node; node = node->next) {
    if (isElement(node, "buddylist")) processBuddyList(node, rules, contacts);
  }
  return PARSE_RESULT_SUCCESS;
}

ParseResult readXmlContactsFile(const std::wstring& path, const ImportRules& rules, ImportContacts& contacts,
                                std::vector<std::string>* errors) {
  std::string bytes;
  ParseResult read = readContactsFile(path, bytes);
  if (read != PARSE_RESULT_SUCCESS) return read;
  return readXmlContacts(bytes, rules, contacts, errors);
}
