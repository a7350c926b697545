// The prompt that tells the user how an import ended.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/prompt.h"

class ZTContext;

namespace ImportContactsFromFile {

// A byte count in the largest unit ("B", "KB", "MB", "GB", "TB") that leaves it at least 1, in
// whole units rounded down: 81,920 bytes are 80 "KB".
struct FileSizeText {
  std::uint64_t number = 0;
  std::wstring unit;
};
FileSizeText formatFileSize(std::uint64_t bytes);

// The record for an import result: the number of contacts imported, or -1 (the file could not
// be used) or -2 (the file is too large). Its title is message 170 with the product name.
PromptInfo makeImportResultPrompt(const std::shared_ptr<ZTContext>& context, int value);

// Shows that record as an information prompt over the hub window; nothing without a context or
// without the host's prompt service.
void showImportResultPrompt(const std::shared_ptr<ZTContext>& context, int value);

}  // namespace ImportContactsFromFile
