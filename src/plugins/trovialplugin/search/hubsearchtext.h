// How the hub search reads a typed text: a number to call, or an address. The platform's own
// tests for phone numbers and SIP URIs with dial tones take these calls' place once it has them.
#pragma once

#include <string>

namespace hubsearch {

// Digits with an optional leading "+" and the separators people type (space, "-", ".", "(",
// ")"); at least three digits: "+4685550199", "(555) 0199".
bool isPhoneNumber(const std::string& text);
// A SIP address as typed, the scheme "sip:" optional, with dial tones after a ","
// ("alice@example.com", "sip:alice@example.com,123").
bool isSipUriWithDtmf(const std::string& text);

}  // namespace hubsearch
