// Texts of the module's text tables: messages by id and markup texts by element number, in the
// session language with English as the fallback. "%27" in a table is an apostrophe.
//
// Text table format (TUVIRES_<language>.tsv beside TUVIRES.XML), UTF-8, one entry a line:
//   key<TAB>text
// where key is a message id (147) or an element number with the attribute (3935.Text,
// 8038.Hint, 8038.AccText). The first line "key<TAB>text" and lines starting with '#' are
// skipped.
#pragma once

#include <optional>
#include <string>

#include "win32/types.h"

namespace QX {

class TuviLocalizationHelper {
 public:
  // The message in the session language, else English; empty when no table has it.
  static std::wstring GetLocalizedCString(HINSTANCE module, UINT messageId);
};

}  // namespace QX

namespace tuvi {

std::optional<std::wstring> messageText(HINSTANCE module, UINT messageId);
// attribute: L"Text", L"Hint" or L"AccText".
std::optional<std::wstring> elementText(HINSTANCE module, int element, const std::wstring& attribute);
// "Don%27t" -> "Don't".
std::wstring decodeTableText(const std::wstring& text);

}  // namespace tuvi
