// How every prompt of the module is shown: the host prompt service is asked from the runtime for
// each prompt and released afterwards; the window title is a "%s" message of the string table
// filled with the host's product name; the prompt is modal over the hub window.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/prompt.h"

class ZTContext;

// The host's product name; empty without a runtime or when the runtime cannot answer.
std::wstring getProductName(const std::shared_ptr<ZTContext>& context);

// Replaces a text field of a prompt record with a copy of `text` (an empty text gives an empty,
// not a null, field).
void setPromptText(BSTR& field, const std::wstring& text);

// The record's 16-bit field (0) and its three integers, in the record's order.
void setPromptNumbers(PromptInfo& info, LONG first, LONG second, LONG third);

// A prompt record with the title `titleMessageId` formatted with the product name; every other
// text null and every number 0.
PromptInfo makePromptInfo(const std::shared_ptr<ZTContext>& context, UINT titleMessageId);

// Shows `info` modally over the hub window through `prompt` (0, hub window, the record, `flag`,
// the answer, 0) and returns the answer, which starts as `answer`.
int showPromptOn(IQuilloPrompt& prompt, const std::shared_ptr<ZTContext>& context, const PromptInfo& info, LONG flag,
                 int answer);

// The same through a prompt service asked from the runtime for this prompt alone; nothing is
// shown (no answer) when the runtime or its prompt service is missing.
std::optional<int> showHostPrompt(const std::shared_ptr<ZTContext>& context, const PromptInfo& info, LONG flag,
                                  int answer);
