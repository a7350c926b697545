// Localised messages by id, formatted printf-style with typed arguments.
//
// A message is used as a format only when arguments are given, and the formatting is checked:
// a directive without an argument is kept as written, so a stray "%" in a text table can never
// read an argument that is not there. Supported directives: %s (and %ls, %S), %d, %i, %u, %x,
// %X, %c with flags "-", "0", width and precision, and "%%". An argument prints in its natural
// form whatever directive names it. Results are cut at 32,767 characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win32/types.h"

class MessageArg {
 public:
  MessageArg(const wchar_t* text) : m_text(text ? text : L"") {}
  MessageArg(std::wstring text) : m_text(std::move(text)) {}
  // UTF-8.
  MessageArg(const std::string& text);
  MessageArg(const char* text) : MessageArg(std::string(text ? text : "")) {}
  MessageArg(int value) : m_isNumber(true), m_number(value) {}
  MessageArg(long value) : m_isNumber(true), m_number(value) {}
  MessageArg(long long value) : m_isNumber(true), m_number(value) {}
  MessageArg(unsigned value) : m_isNumber(true), m_isUnsigned(true), m_unsigned(value) {}
  MessageArg(unsigned long value) : m_isNumber(true), m_isUnsigned(true), m_unsigned(value) {}
  MessageArg(unsigned long long value) : m_isNumber(true), m_isUnsigned(true), m_unsigned(value) {}

  bool isNumber() const { return m_isNumber; }
  // The argument as text (numbers in decimal).
  std::wstring text() const;
  // The argument as a number (texts read as 0 unless they are decimal).
  long long number() const;
  unsigned long long unsignedNumber() const;

 private:
  std::wstring m_text;
  bool m_isNumber = false;
  bool m_isUnsigned = false;
  long long m_number = 0;
  unsigned long long m_unsigned = 0;
};

using MessageArgs = std::vector<MessageArg>;

inline constexpr std::size_t kMaxMessageLength = 32767;

// Formats `format` with `args` as described above.
std::wstring formatMessage(const std::wstring& format, const MessageArgs& args);

// The text of message `id` of the module's string table (empty for an unknown id), formatted
// when arguments are given.
std::wstring loadResourceString(HINSTANCE module, UINT id, const MessageArgs& args = {});
