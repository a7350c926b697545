/*
 * Hands the question to isRightToLeftLanguage, so both answer from one table.
 */
#include "quilloutils/spellcheck.h"

#include "quilloutils/stringutils.h"

namespace quilloutils {

bool SpellCheck::isRtlLanguage(const std::wstring& language) { return isRightToLeftLanguage(language); }

}  // namespace quilloutils
