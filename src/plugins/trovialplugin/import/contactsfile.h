// The bytes of a contacts file, read once under the size limit, and the decoding of CSV text by
// its byte-order mark.
#pragma once

#include <cstddef>
#include <string>

#include "import/parseresult.h"

// Files of this size or larger are refused (-2).
constexpr std::size_t kContactsFileSizeLimit = 81920;

// Reads the whole file into bytes. -1 when it cannot be opened or is not a regular file, -2 at
// kContactsFileSizeLimit bytes or more, else 0. The limit holds on the bytes actually read, also
// when the file grows meanwhile or the system reports its size as 0 (a /proc file): at most
// kContactsFileSizeLimit bytes are ever read.
ParseResult readContactsFile(const std::wstring& path, std::string& bytes);
ParseResult readContactsFile(const std::string& utf8Path, std::string& bytes);

// Turns the bytes of a CSV file into UTF-8 text by their first bytes: a UTF-16 mark (either byte
// order) or a UTF-8 mark is dropped and the rest decoded, each invalid sequence becoming U+FFFD;
// a UTF-32 mark gives no text (false); any other bytes are taken as they stand.
bool decodeCsvText(const std::string& bytes, std::string& text);

// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& out, char32_t codePoint);
