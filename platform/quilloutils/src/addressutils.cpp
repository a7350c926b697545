/*
 * Judges by syntax alone whether text is an e-mail address, a JID, a SIP URI or a phone number;
 * nothing is looked up. The public checks cut their text at its separators and pass the pieces to
 * the helpers of the unnamed namespace. The domain check is shared by the e-mail, JID and SIP
 * checks, which differ in how many labels they ask for. The DTMF variant strips the dialled digits
 * and leaves the rest to isValidSipUri. No state is kept, and lengths count bytes, not characters.
 */
#include "quilloutils/addressutils.h"

#include <cctype>
#include <cstring>

namespace quilloutils {

namespace {

constexpr std::size_t kMaxAddressLength = 254;
constexpr std::size_t kMaxLocalLength = 64;
constexpr std::size_t kMaxLabelLength = 63;

bool isAsciiAlnum(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isLocalChar(unsigned char c) {
  // strchr also finds the terminating zero of its list, so without the c != 0 test a zero byte
  // would pass. Bytes from 0x80 up pass undecoded, which lets non-ASCII UTF-8 names through.
  return isAsciiAlnum(c) || c >= 0x80 || (c != 0 && std::strchr("!#$%&'*+/=?^_`{|}~-", c) != nullptr);
}

bool isValidLocalPart(const std::string& local) {
  if (local.empty() || local.size() > kMaxLocalLength) return false;
  if (local.front() == '.' || local.back() == '.') return false;
  char previous = 0;
  for (char ch : local) {
    auto c = static_cast<unsigned char>(ch);
    // A dot may only stand between other characters: "a.b" passes, "a..b" fails at its second dot
    // because `previous` is still a dot.
    if (c == '.') {
      if (previous == '.') return false;
    } else if (!isLocalChar(c)) {
      return false;
    }
    previous = ch;
  }
  return true;
}

bool isValidLabel(const std::string& domain, std::size_t from, std::size_t to) {
  // The label is the half-open range [from, to). The length test must stay first: with an empty
  // label, domain[to - 1] could index before the text.
  std::size_t length = to - from;
  if (length == 0 || length > kMaxLabelLength) return false;
  if (domain[from] == '-' || domain[to - 1] == '-') return false;
  for (std::size_t i = from; i < to; ++i) {
    auto c = static_cast<unsigned char>(domain[i]);
    if (!isAsciiAlnum(c) && c < 0x80 && c != '-') return false;
  }
  return true;
}

// "example.com" counts two labels and passes by default; "localhost" counts one and passes only
// where the caller lowers the minimum to 1. A trailing dot leaves an empty last label, so
// "example.com." is refused.
bool isValidDomain(const std::string& domain, std::size_t minimumLabels = 2) {
  std::size_t labels = 0;
  std::size_t from = 0;
  for (;;) {
    std::size_t dot = domain.find('.', from);
    std::size_t to = dot == std::string::npos ? domain.size() : dot;
    if (!isValidLabel(domain, from, to)) return false;
    ++labels;
    if (dot == std::string::npos) break;
    from = dot + 1;
  }
  return labels >= minimumLabels;
}

constexpr std::size_t kMaxJidPartLength = 1023;

bool isControlOrBlank(unsigned char c) { return c <= 0x20 || c == 0x7F; }

bool isValidJidNode(const std::string& node) {
  if (node.empty() || node.size() > kMaxJidPartLength) return false;
  for (char ch : node) {
    auto c = static_cast<unsigned char>(ch);
    // isControlOrBlank must come first: it refuses the zero byte, which strchr would otherwise
    // match as the end of its list.
    if (isControlOrBlank(c) || std::strchr("\"&'/:<>@", c) != nullptr) return false;
  }
  return true;
}

bool isValidJidResource(const std::string& resource) {
  if (resource.empty() || resource.size() > kMaxJidPartLength) return false;
  for (char ch : resource) {
    auto c = static_cast<unsigned char>(ch);
    // Unlike in the node, a blank (0x20) is accepted here, and so are '/' and '@'.
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

bool isValidEmail(const std::string& address) {
  if (address.empty() || address.size() > kMaxAddressLength) return false;
  std::size_t at = address.find('@');
  // Exactly one '@' is accepted, so the two substrings below cover the whole address.
  if (at == std::string::npos || address.find('@', at + 1) != std::string::npos) return false;
  return isValidLocalPart(address.substr(0, at)) && isValidDomain(address.substr(at + 1));
}

bool isValidJid(const std::string& jid) {
  // The resource is cut off before '@' is searched, so an '@' inside it does no harm:
  // "ann@host/desk@home" splits into "ann@host" and "desk@home". A second '@' before the slash
  // lands in the domain, where isValidLabel refuses it.
  std::size_t slash = jid.find('/');
  std::string bare = jid.substr(0, slash);
  if (slash != std::string::npos && !isValidJidResource(jid.substr(slash + 1))) return false;
  std::size_t at = bare.find('@');
  if (at == std::string::npos) return false;
  std::string domain = bare.substr(at + 1);
  return isValidJidNode(bare.substr(0, at)) && domain.size() <= kMaxJidPartLength && isValidDomain(domain, 1);
}

bool isValidSipUri(const std::string& uri) {
  std::string lower;
  // Five characters are enough to recognise the longer scheme, "sips:"; the scheme is matched in
  // any case.
  for (char ch : uri.substr(0, 5)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  std::size_t start = 0;
  if (lower.rfind("sips:", 0) == 0) {
    start = 5;
  } else if (lower.rfind("sip:", 0) == 0) {
    start = 4;
  } else {
    return false;
  }
  std::string rest = uri.substr(start);
  std::string parameters;
  // Parameters are cut off before the host is read: "sip:ann@host;transport=tcp" leaves "ann@host"
  // to check. They are only tested for blanks and control characters, not for their form.
  if (std::size_t semicolon = rest.find(';'); semicolon != std::string::npos) {
    parameters = rest.substr(semicolon + 1);
    rest = rest.substr(0, semicolon);
  }
  for (char ch : parameters) {
    if (isControlOrBlank(static_cast<unsigned char>(ch))) return false;
  }
  std::string host = rest;
  // The user part is optional, but an '@' with nothing before it is refused.
  if (std::size_t at = rest.find('@'); at != std::string::npos) {
    std::string user = rest.substr(0, at);
    host = rest.substr(at + 1);
    if (user.empty() || user.size() > 256) return false;
    for (char ch : user) {
      auto c = static_cast<unsigned char>(ch);
      if (isControlOrBlank(c) || std::strchr("<>@", c) != nullptr) return false;
    }
  }
  return !host.empty() && host.size() <= kMaxJidPartLength && isValidDomain(host, 1);
}

bool isValidPhoneNumber(const std::string& text) {
  // A plus counts only as the first character; a later one falls into the refusing branch of the
  // loop.
  std::size_t i = text.rfind('+', 0) == 0 ? 1 : 0;
  if (i >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '(')) return false;
  int digits = 0;
  bool open = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '(') {
      // Brackets may not nest, and the final test refuses one left open. "+1 (555) 010-9999"
      // passes with 11 digits, "(555" fails.
      if (open) return false;
      open = true;
    } else if (c == ')') {
      if (!open) return false;
      open = false;
    } else if (c != ' ' && c != '-' && c != '.') {
      return false;
    }
  }
  return !open && digits >= 3 && digits <= 20;
}

bool isValidSipUriWithDTMF(const std::string& uri) {
  std::string lower;
  for (char ch : uri.substr(0, 5)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const bool schemed = lower.rfind("sip:", 0) == 0 || lower.rfind("sips:", 0) == 0;
  const std::size_t start = schemed ? uri.find(':') + 1 : 0;
  std::string rest = uri.substr(start);
  const std::size_t at = rest.find('@');
  // Text without a scheme needs an '@' to be taken as a URI.
  if (!schemed && at == std::string::npos) return false;
  std::string user = at == std::string::npos ? std::string() : rest.substr(0, at);
  // What follows the first comma is the dialling sequence. "12345,678#@host" has "678#" checked
  // and removed, and isValidSipUri then sees "sip:12345@host".
  if (std::size_t comma = user.find(','); comma != std::string::npos) {
    for (std::size_t i = comma + 1; i < user.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(user[i])) && std::strchr("*#,", user[i]) == nullptr) return false;
    }
    user.erase(comma);
    if (user.empty()) return false;
  }
  const std::string plain = at == std::string::npos ? rest : user + rest.substr(at);
  // The caller's own scheme is kept as written; "sip:" is put in front only when there was none.
  return isValidSipUri((schemed ? uri.substr(0, start) : std::string("sip:")) + plain);
}

bool isValidDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }

}  // namespace quilloutils

namespace quilloutils {

// Without an '@', find answers npos and the whole text is returned.
std::string getJidNode(const std::string& jid) { return jid.substr(0, jid.find('@')); }

}  // namespace quilloutils
