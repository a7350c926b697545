/*
 * Turns an import result into the record of a host prompt and shows it. The value alone selects
 * message texts and prompt kind: -1 and -2 are failures, anything else is taken as a count of
 * contacts. Texts come from the context, so without one the record stays without them and nothing
 * is shown.
 */
#include "import/importresultprompt.h"

#include <iterator>

#include "core/prompthelper.h"
#include "core/ztcontext.h"
#include "import/contactsfile.h"
#include "quilloutils/stringutils.h"

namespace ImportContactsFromFile {

namespace {

constexpr UINT kTitleMessage = 170;
constexpr UINT kOneImportedMessage = 271;
constexpr UINT kManyImportedMessage = 272;
constexpr UINT kErrorMessage = 273;
constexpr UINT kReexportMessage = 274;
constexpr UINT kTooLargeMessage = 291;

// The prompt kinds the host draws: an error and an information.
constexpr INT kErrorKind = 3;
constexpr INT kInformationKind = 2;
// The information-prompt flag of showPrompt.
constexpr LONG kInformationPromptFlag = 1;

// Plain digits without grouping: 1234 becomes "1234".
std::wstring decimal(std::int64_t number) { return quilloutils::toWideString(std::to_string(number)); }

}  // namespace

FileSizeText formatFileSize(std::uint64_t bytes) {
  static const wchar_t* const kUnits[] = {L"B", L"KB", L"MB", L"GB", L"TB"};
  std::size_t unit = 0;
  // Each step drops the remainder, so 1,536 bytes become 1 "KB", while 1,023 stay "B". The second
  // condition stops at the last unit: 2,048 TB stay 2,048 "TB".
  while (bytes >= 1024 && unit + 1 < std::size(kUnits)) {
    bytes /= 1024;
    ++unit;
  }
  return {bytes, kUnits[unit]};
}

PromptInfo makeImportResultPrompt(const std::shared_ptr<ZTContext>& context, int value) {
  PromptInfo info = makePromptInfo(context, kTitleMessage);
  if (!context) return info;
  std::wstring text;
  std::wstring detail = L" ";
  INT kind = kInformationKind;
  // Both failures share the main text and differ in the detail, which here names the size limit,
  // split into number and unit for the message's two arguments.
  if (value == -2) {
    FileSizeText limit = formatFileSize(kContactsFileSizeLimit);
    text = context->loadWString(kErrorMessage);
    detail = context->loadWString(kTooLargeMessage, {decimal(static_cast<std::int64_t>(limit.number)), limit.unit});
    kind = kErrorKind;
  } else if (value == -1) {
    text = context->loadWString(kErrorMessage);
    detail = context->loadWString(kReexportMessage);
    kind = kErrorKind;
  } else if (value == 1) {
    text = context->loadWString(kOneImportedMessage, {decimal(1)});
  } else {
    // Takes every remaining value, 0 included; only exactly 1 has a message of its own.
    text = context->loadWString(kManyImportedMessage, {decimal(value)});
  }
  setPromptText(info.text, text);
  setPromptText(info.detail, detail);
  info.flags = 0;
  info.option1 = kind;
  info.option2 = 0;
  info.option3 = 1;
  return info;
}

void showImportResultPrompt(const std::shared_ptr<ZTContext>& context, int value) {
  if (!context) return;
  showHostPrompt(context, makeImportResultPrompt(context, value), kInformationPromptFlag, 1);
}

}  // namespace ImportContactsFromFile
