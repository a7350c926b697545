// Markup and text tables of the resource modules.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstring>
#include <cwctype>
#include <fstream>
#include <sstream>

#include "internal.h"
#include "tuvi/localization.h"
#include "tuvi/skin.h"
#include "win32/debug.h"
#include "win32/module.h"

namespace tuvi::detail {

namespace {

// Loads the XML markup and the tab-separated text tables of resource modules, and answers lookups
// of pictures, texts and skins from them. LoadResource gets the bytes through readResourceFile,
// parseMarkup turns them into an element tree with its indexes, and the result is kept per
// HINSTANCE in one static Resources. Text tables are read later, when a lookup first needs their
// language. Lookups find nothing until the module is loaded, and loading it again replaces the
// markup that earlier Element and PictureDef pointers lead into.
constexpr std::size_t kMaxResourceFileBytes = 8 * 1024 * 1024;

std::wstring fromUtf8(const char* s, std::size_t n) {
  int needed = qx_str_convert(s, static_cast<int>(n), nullptr, 0, 0);
  std::wstring out(static_cast<std::size_t>(needed), L'\0');
  // The first call only asked for the length. The size given here is one larger, to cover the
  // terminator that std::wstring keeps after its last character.
  qx_str_convert(s, static_cast<int>(n), out.data(), needed + 1, 0);
  return out;
}

std::wstring fromXml(const xmlChar* s) {
  if (!s) return {};
  const char* c = reinterpret_cast<const char*>(s);
  return fromUtf8(c, std::strlen(c));
}

// Takes each wchar_t as a whole code point and writes one to four bytes for it: U+00E9 becomes C3
// A9.
std::string toUtf8Path(const std::wstring& path) {
  std::string out;
  for (wchar_t c : path) {
    auto u = static_cast<std::uint32_t>(c);
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (u >> 18));
      out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

// Reads a whole file once; nullopt when missing, unreadable or too large.
std::optional<std::string> readFile(const std::wstring& path) {
  std::ifstream in(toUtf8Path(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  // The last read usually comes up short and fails, but gcount still tells how many bytes it got.
  // Without that second test the tail of the file would be lost.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    // Checked after each chunk, so an oversized file is given up at most one buffer past the
    // limit.
    if (bytes.size() > kMaxResourceFileBytes) return std::nullopt;
  }
  return bytes;
}

// External entities and DTDs are never loaded.
xmlParserInputPtr refuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

void collectXmlError(void* context, xmlErrorPtr error) {
  auto* out = static_cast<std::wstring*>(context);
  // Only the first report is kept, as later ones often just follow from it. A non-empty string
  // means one is held, so the caller has to start with an empty one.
  if (!error || !out->empty()) return;
  *out = L"line " + std::to_wstring(error->line) + L": " + fromXml(reinterpret_cast<const xmlChar*>(error->message));
  while (!out->empty() && (out->back() == L'\n' || out->back() == L'\r')) out->pop_back();
}

void readElement(xmlNodePtr xml, Element& out) {
  out.kind = fromXml(xml->name);
  for (xmlAttrPtr a = xml->properties; a; a = a->next) {
    // libxml allocates this string for the caller, so it is freed once fromXml has copied it. An
    // attribute with no value may give null, which fromXml turns into empty text.
    xmlChar* value = xmlNodeListGetString(xml->doc, a->children, 1);
    out.attributes[fromXml(a->name)] = fromXml(value);
    xmlFree(value);
  }
  if (auto* e = out.attribute(L"Element")) out.element = static_cast<int>(parseNumber(*e));
  if (auto* i = out.attribute(L"Id")) out.id = static_cast<int>(parseNumber(*i));
  for (xmlNodePtr c = xml->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    // The child is added first and then filled in place. The recursion grows only the child's own
    // vectors, so the reference from back() stays valid throughout.
    out.children.emplace_back();
    readElement(c, out.children.back());
  }
}

void index(Markup& m, const Element& e) {
  // Number 0 means the element has none. emplace keeps the first element when a number occurs
  // twice.
  if (e.element) m.byElement.emplace(e.element, &e);
  for (const auto& c : e.children) index(m, c);
}

PictureDef readPicture(const Element& e) {
  PictureDef p;
  if (auto* id = e.attribute(L"Id")) p.id = static_cast<int>(parseNumber(*id));
  if (e.kind == L"Color") {
    p.isColor = true;
    if (auto* v = e.attribute(L"Value")) p.color = parseColor(*v);
    p.width = p.height = 1;
  } else {
    if (auto* f = e.attribute(L"File")) p.file = *f;
    if (auto* s = e.attribute(L"Size")) {
      QXRectF r{};
      // Size has two numbers but parseRect wants four, so zeros are added: "24,16" becomes
      // "24,16,0,0", with the width in left and the height in top. If it does not parse, the 16 by
      // 16 default stays.
      std::wstring twice = *s + L",0,0";
      if (parseRect(twice, r)) {
        p.width = static_cast<int>(r.left);
        p.height = static_cast<int>(r.top);
      }
    }
    if (auto* fr = e.attribute(L"Frames")) p.frames = static_cast<int>(parseNumber(*fr, 1));
  }
  return p;
}

void readPictures(const Element& list, std::map<int, PictureDef>& out) {
  for (const auto& e : list.children) {
    if (e.kind != L"Picture" && e.kind != L"Color") continue;
    PictureDef p = readPicture(e);
    // Entries without an id are dropped. Here the last of several entries with the same id wins,
    // unlike in index.
    if (p.id) out[p.id] = p;
  }
}

}  // namespace

const std::wstring* Element::attribute(const wchar_t* name) const {
  auto it = attributes.find(name);
  return it == attributes.end() ? nullptr : &it->second;
}

std::optional<Markup> parseMarkup(const std::string& bytes, std::wstring& error) {
  // The second limit keeps the cast of the size to int below in range, even if the first one is
  // raised.
  if (bytes.size() > kMaxResourceFileBytes || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    error = L"markup too large";
    return std::nullopt;
  }
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) {
    error = L"out of memory";
    return std::nullopt;
  }
  // The entity loader and the error handler are settings of the library, not of ctxt. They are
  // saved here and put back right after the read, so no return may come in between.
  xmlExternalEntityLoader previousLoader = xmlGetExternalEntityLoader();
  xmlSetExternalEntityLoader(refuseExternalEntity);
  xmlStructuredErrorFunc previousHandler = xmlStructuredError;
  void* previousContext = xmlStructuredErrorContext;
  xmlSetStructuredErrorFunc(&error, collectXmlError);
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), "TUVIRES.XML", "UTF-8",
                                    XML_PARSE_NONET | XML_PARSE_NOBLANKS);
  xmlSetExternalEntityLoader(previousLoader);
  xmlSetStructuredErrorFunc(previousContext, previousHandler);
  std::optional<Markup> result;
  if (!doc) {
    if (error.empty()) error = L"not well-formed";
  } else if (doc->intSubset || doc->extSubset) {
    error = L"a document type declaration is not allowed";
  } else if (xmlNodePtr root = xmlDocGetRootElement(doc); !root || fromXml(root->name) != L"TuviResources") {
    error = L"the root element is not TuviResources";
  } else {
    Element top;
    readElement(root, top);
    Markup m;
    for (auto& section : top.children) {
      if (section.kind == L"Pictures") {
        readPictures(section, m.pictures);
      } else if (section.kind == L"Skin") {
        const std::wstring* name = section.attribute(L"Name");
        if (name) readPictures(section, m.skins[*name].pictures);
      } else if (section.kind == L"Templates") {
        for (auto& t : section.children) m.templates.push_back(std::move(t));
      }
    }
    // Indexing waits until templates is complete, because push_back may move the elements that
    // byElement points to. Moving the Markup afterwards keeps those addresses, as a moved vector
    // hands over its storage; a copy would still point into the old tree.
    for (const auto& t : m.templates) index(m, t);
    result = std::move(m);
    // A document can parse although a warning was collected, so success clears the text.
    error.clear();
  }
  if (doc) xmlFreeDoc(doc);
  xmlFreeParserCtxt(ctxt);
  return result;
}

std::wstring decodeTable(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only %27 is decoded: "it%27s" becomes "it's", and other percent sequences stay as they are.
    // The loop's own step passes the third character.
    if (text.compare(i, 3, L"%27") == 0) {
      out += L'\'';
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Lines that carry no entry are skipped rather than treated as errors, so empty input gives an
// empty table and not nullopt.
std::optional<TextTable> parseTextTable(const std::string& b) {
  TextTable table;
  std::size_t pos = 0;
  if (b.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
  bool first = true;
  while (pos < b.size()) {
    std::size_t end = b.find('\n', pos);
    if (end == std::string::npos) end = b.size();
    std::size_t lineEnd = end;
    if (lineEnd > pos && b[lineEnd - 1] == '\r') --lineEnd;
    std::string line = b.substr(pos, lineEnd - pos);
    pos = end + 1;
    // Only the very first line can be the header; a later row whose key is "key" is data.
    bool header = first && line.rfind("key\t", 0) == 0;
    first = false;
    if (header || line.empty() || line[0] == '#') continue;
    // The first tab splits the line and further tabs belong to the text. A repeated key takes its
    // last text.
    std::size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0) continue;
    std::wstring key = fromUtf8(line.data(), tab);
    std::wstring text = fromUtf8(line.data() + tab + 1, line.size() - tab - 1);
    table[key] = decodeTable(text);
  }
  return table;
}

bool parseRect(const std::wstring& text, QXRectF& out) {
  float v[4];
  std::size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    std::size_t comma = text.find(L',', start);
    std::wstring part = text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
    try {
      std::size_t used = 0;
      // stof throws when a part has no number, which ends in false. out is written only after all
      // four parts have parsed, so a caller's defaults survive a failure.
      v[i] = std::stof(part, &used);
    } catch (...) {
      return false;
    }
    if (comma == std::wstring::npos) {
      if (i != 3) return false;
    } else {
      start = comma + 1;
    }
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

// "#1F", "0x1F" and "31" all give 31. A decimal "-1" wraps to 0xFFFFFFFF, which callers that cast
// to int get back as -1. Text after the digits is ignored, so "16px" gives 16.
DWORD parseNumber(const std::wstring& text, DWORD fallback) {
  if (text.empty()) return fallback;
  try {
    if (text[0] == L'#') return static_cast<DWORD>(std::stoul(text.substr(1), nullptr, 16));
    if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X'))
      return static_cast<DWORD>(std::stoul(text.substr(2), nullptr, 16));
    return static_cast<DWORD>(std::stol(text, nullptr, 10));
  } catch (...) {
    return fallback;
  }
}

DWORD parseColor(const std::wstring& text, DWORD fallback) {
  // Unlike parseNumber, this insists on the leading #, so a plain "255" gives the fallback. "#FF"
  // becomes 0xFF0000FF, an opaque blue.
  if (text.size() < 2 || text[0] != L'#') return fallback;
  DWORD value = parseNumber(text, fallback);
  // #RRGGBB (and the shorter forms that drop leading zeros) are opaque; #AARRGGBB keeps alpha.
  return text.size() <= 7 ? (0xFF000000u | value) : value;
}

// Reads "face:size:styles", so "Arial:12:bi" is Arial at 12, bold and italic. Parts that are
// missing or empty keep their defaults: ":12" changes only the size. Unknown style letters are
// skipped.
GXFont parseFont(const std::wstring& text) {
  GXFont f{14, 0, L"Segoe UI"};
  std::vector<std::wstring> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t colon = text.find(L':', start);
    parts.push_back(text.substr(start, colon == std::wstring::npos ? std::wstring::npos : colon - start));
    if (colon == std::wstring::npos) break;
    start = colon + 1;
  }
  if (!parts.empty() && !parts[0].empty()) {
    std::wstring face = parts[0].substr(0, 31);
    std::wmemcpy(f.face, face.c_str(), face.size() + 1);
  }
  if (parts.size() > 1) f.size = static_cast<SHORT>(parseNumber(parts[1], 14));
  if (parts.size() > 2) {
    for (wchar_t c : parts[2]) {
      switch (std::towlower(c)) {
        case L'b':
          f.style |= GXFONT_BOLD;
          break;
        case L'i':
          f.style |= GXFONT_ITALIC;
          break;
        case L'u':
          f.style |= GXFONT_UNDERLINE;
          break;
        case L's':
          f.style |= GXFONT_STRIKEOUT;
          break;
        default:
          break;
      }
    }
  }
  return f;
}

// ---- resource modules --------------------------------------------------------------------------

namespace {

// All three maps are keyed by module. Directories and readers can be set before a module is loaded
// and outlive its unloading.
struct Resources {
  std::map<HINSTANCE, std::wstring> directories;
  std::map<HINSTANCE, QX::ResourceReader> readers;
  std::map<HINSTANCE, ResourceModule> modules;
};

Resources& resources() {
  static Resources r;
  return r;
}

bool isAccessibilitySkin(const std::wstring& name) { return name.rfind(L"SKIN_ACCESSIBILITY_", 0) == 0; }

}  // namespace

std::wstring resourceDirectoryOf(HINSTANCE module) {
  auto& r = resources();
  auto it = r.directories.find(module);
  if (it != r.directories.end()) return it->second;
  // With no directory set, the folder beside the module's file is used: "/opt/app/x.so" gives
  // "/opt/app/resources".
  std::wstring file = win32::moduleFileName(module);
  std::size_t slash = file.rfind(L'/');
  if (slash == std::wstring::npos) return L"resources";
  return file.substr(0, slash) + L"/resources";
}

ResourceModule* resourceModule(HINSTANCE module) {
  auto& r = resources();
  auto it = r.modules.find(module);
  // Map entries do not move, so the pointer holds until the module is unloaded or resetResources
  // runs. Loading again keeps the entry but replaces its contents.
  return it == r.modules.end() ? nullptr : &it->second;
}

const TextTable* textTable(ResourceModule& module, const std::wstring& language) {
  auto it = module.tables.find(language);
  if (it == module.tables.end()) {
    std::optional<std::string> bytes = QX::readResourceFile(module.instance, L"TUVIRES_" + language + L".tsv");
    // A missing file is stored as nullopt too, so each language is looked for once per load. A
    // table added or changed later is seen only after the module is loaded again.
    it = module.tables.emplace(language, bytes ? parseTextTable(*bytes) : std::nullopt).first;
  }
  return it->second ? &*it->second : nullptr;
}

const PictureDef* findPicture(HINSTANCE module, int pictureId) {
  ResourceModule* m = resourceModule(module);
  if (!m || !m->markup) return nullptr;
  // The accessibility skin goes before the theme skin, and the module's own pictures come last.
  // The search falls through for each picture, so a skin needs to hold only those it changes.
  for (const std::wstring* skin : {&m->accessibilitySkin, &m->themeSkin}) {
    if (skin->empty()) continue;
    auto s = m->markup->skins.find(*skin);
    if (s == m->markup->skins.end()) continue;
    auto p = s->second.pictures.find(pictureId);
    if (p != s->second.pictures.end()) return &p->second;
  }
  auto p = m->markup->pictures.find(pictureId);
  return p == m->markup->pictures.end() ? nullptr : &p->second;
}

// Directories and readers stay, so modules can be loaded again without being set up anew. Pointers
// into the old modules end here.
void resetResources() { resources().modules.clear(); }

void logError(const std::wstring& text) { OutputDebugStringW((L"tuvi: " + text + L"\r\n").c_str()); }

}  // namespace tuvi::detail

namespace QX {

using namespace tuvi::detail;

void setResourceDirectory(HINSTANCE module, const std::wstring& directory) {
  resources().directories[module] = directory;
}

void setResourceReader(HINSTANCE module, ResourceReader reader) {
  if (reader) {
    resources().readers[module] = reader;
  } else {
    resources().readers.erase(module);
  }
}

std::optional<std::string> readResourceFile(HINSTANCE module, const std::wstring& name) {
  auto& r = resources();
  // A reader takes the place of the disk entirely: when it has no bytes for a name, the directory
  // is not tried.
  if (auto it = r.readers.find(module); it != r.readers.end()) {
    std::optional<std::string_view> bytes = it->second(name);
    if (!bytes || bytes->size() > kMaxResourceFileBytes) return std::nullopt;
    // Copied, so the reader's memory need not last beyond this call.
    return std::string(*bytes);
  }
  return readFile(resourceDirectoryOf(module) + L"/" + name);
}

// With a null markupName, param names a skin to apply to the markup already loaded. Otherwise the
// named markup is read, and param is just stored with it.
HRESULT CTuviSession::LoadResource(HINSTANCE module, const wchar_t* markupName, const wchar_t* param) {
  if (!markupName) {
    // A skin of the module's loaded markup.
    ResourceModule* m = resourceModule(module);
    if (!m || !m->markup || !param) return E_FAIL;
    std::wstring name = param;
    // These two names switch a skin off and need no section in the markup. They are stored as an
    // empty name, which findPicture skips.
    bool known = m->markup->skins.count(name) || name == L"SKIN_DEFAULT" || name == L"SKIN_ACCESSIBILITY_DISABLED";
    if (!known) {
      logError(L"no skin " + name);
      return E_FAIL;
    }
    // The two kinds of skin are held apart, so switching one off leaves the other applied.
    if (isAccessibilitySkin(name)) {
      m->accessibilitySkin = name == L"SKIN_ACCESSIBILITY_DISABLED" ? L"" : name;
    } else {
      m->themeSkin = name == L"SKIN_DEFAULT" ? L"" : name;
    }
    return S_OK;
  }
  std::optional<std::string> bytes = readResourceFile(module, markupName);
  if (!bytes) {
    logError(L"cannot read " + std::wstring(markupName) + L" of the module");
    return E_FAIL;
  }
  std::wstring error;
  std::optional<Markup> markup = parseMarkup(*bytes, error);
  if (!markup) {
    logError(std::wstring(markupName) + L": " + error);
    return E_FAIL;
  }
  // The new entry is stored only after reading and parsing have succeeded, so a failed load leaves
  // the earlier markup in use. It starts without tables or skins, so skins have to be applied
  // again after a reload.
  ResourceModule m;
  m.instance = module;
  m.markupName = markupName;
  m.param = param ? param : L"";
  m.markup = std::make_unique<Markup>(std::move(*markup));
  resources().modules[module] = std::move(m);
  return S_OK;
}

// Unloading a module that is not loaded gives S_FALSE, which still counts as success.
HRESULT CTuviSession::UnloadResource(HINSTANCE module) { return resources().modules.erase(module) ? S_OK : S_FALSE; }

bool CTuviSession::IsResourceLoaded(HINSTANCE module) const { return resourceModule(module) != nullptr; }

std::wstring TuviLocalizationHelper::GetLocalizedCString(HINSTANCE module, UINT messageId) {
  // A missing message and an empty one look the same here; messageText tells them apart.
  return tuvi::messageText(module, messageId).value_or(std::wstring());
}

}  // namespace QX

namespace tuvi {

using namespace detail;

namespace {
std::optional<std::wstring> lookup(HINSTANCE module, const std::wstring& key) {
  ResourceModule* m = resourceModule(module);
  if (!m) return std::nullopt;
  std::wstring language = sessionLanguage();
  // For "de-AT" this tries "de-AT", then "de", then "en". The fallback works key by key, so a
  // partial regional table is filled up from the wider ones.
  std::vector<std::wstring> candidates{language};
  std::size_t dash = language.find_first_of(L"-_");
  if (dash != std::wstring::npos) candidates.push_back(language.substr(0, dash));
  candidates.push_back(L"en");
  for (const auto& lang : candidates) {
    const TextTable* table = textTable(*m, lang);
    if (!table) continue;
    auto it = table->find(key);
    if (it != table->end()) return it->second;
  }
  return std::nullopt;
}
}  // namespace

std::optional<std::wstring> messageText(HINSTANCE module, UINT messageId) {
  return lookup(module, std::to_wstring(messageId));
}

std::optional<std::wstring> elementText(HINSTANCE module, int element, const std::wstring& attribute) {
  // Element texts share the table with messages under keys such as "1200.Text", while a message's
  // key is its bare number.
  return lookup(module, std::to_wstring(element) + L"." + attribute);
}

std::wstring decodeTableText(const std::wstring& text) { return decodeTable(text); }

std::wstring appliedThemeSkin(HINSTANCE module) {
  ResourceModule* m = resourceModule(module);
  // An empty name means either that no theme skin is applied or that the module is not loaded.
  return m ? m->themeSkin : std::wstring();
}

std::wstring appliedAccessibilitySkin(HINSTANCE module) {
  ResourceModule* m = resourceModule(module);
  return m ? m->accessibilitySkin : std::wstring();
}

bool hasMarkupObject(HINSTANCE module, int objectId) {
  ResourceModule* m = resourceModule(module);
  return m && m->markup && m->markup->byElement.count(objectId);
}

// The ids come in ascending order, as byElement is a sorted map, and they include nested elements
// as well as templates.
std::vector<int> markupObjectIds(HINSTANCE module) {
  std::vector<int> out;
  if (ResourceModule* m = resourceModule(module); m && m->markup)
    for (const auto& [id, e] : m->markup->byElement) out.push_back(id);
  return out;
}

}  // namespace tuvi
