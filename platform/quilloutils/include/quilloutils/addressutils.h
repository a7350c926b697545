// Address validation for text that users type or files bring in. Narrow text is UTF-8.
#pragma once

#include <string>

namespace quilloutils {

// An e-mail address of the form local@domain: exactly one "@"; a local part of at most 64 bytes
// made of letters, digits, the printable specials ! # $ % & ' * + / = ? ^ _ ` { | } ~ - and dots
// (none first, last or doubled); a domain of at least two dot-separated labels, each 1 to 63
// bytes of letters, digits and hyphens (none first or last); at most 254 bytes in all. Bytes of
// multi-byte UTF-8 characters count as letters, so internationalised addresses pass. No quoted
// local parts, comments, address literals or white space.
bool isValidEmail(const std::string& address);

// An IM address (JID) node@domain[/resource]: a node of 1 to 1023 bytes without white space,
// control characters or any of " & ' / : < > @; a domain of dot-separated labels as for e-mail
// (one label is enough: "localhost"), at most 1023 bytes; an optional resource after the first
// "/" of 1 to 1023 bytes without control characters. A bare domain is not an address here.
bool isValidJid(const std::string& jid);

// A SIP address as users type it: the scheme "sip:" or "sips:" (case ignored), then user@host
// or a bare host; the user part is 1 to 256 bytes without white space, control characters or
// "<", ">", "@"; the host is a domain as for an IM address (one label is enough). Nothing may
// follow the host but ";parameters" without white space. Without the scheme it is no SIP URI.
bool isValidSipUri(const std::string& uri);

// A phone number as users type it to dial: an optional leading "+", then ASCII digits and the
// separators blank, "-", ".", "(" and ")"; 3 to 20 digits; the first character after the "+"
// is a digit or "("; parentheses are not nested and each "(" is closed. "+4685550199",
// "(08) 555-01 99" and "555" are numbers; "12", "+", "08/555", "1+2" and letters are not.
bool isValidPhoneNumber(const std::string& text);

// A SIP address to dial, perhaps with tones to send once the call connects: the forms
// isValidSipUri accepts, also without the scheme as long as user@host is given; the user part
// may end in a comma and tones (digits, "*", "#" and further commas as pauses).
// "alice@example.com", "sip:bridge@example.com" and "sips:4000,,1234#@pbx.example" pass; "alice",
// "@example.com", "a,b@example.com" and "sip:a@" do not.
bool isValidSipUriWithDTMF(const std::string& uri);

// An ASCII digit "0" to "9" (other scripts' digits are not dialled).
bool isValidDigit(wchar_t ch);

// The node of a chat address: the text before its first "@" (the whole text without one).
std::string getJidNode(const std::string& jid);

}  // namespace quilloutils
