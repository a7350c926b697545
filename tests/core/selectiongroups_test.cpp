// The groups a selection holds: properties whose value is exactly "GROUP" or "ENTERPRISEGROUP".

#include <gtest/gtest.h>

#include "host/selectioncontext.h"

namespace {

// Ids come back in key order, not in the order set: work is set before dir-sales, yet dir-sales is
// expected first. Lower-case group, the longer GROUPS and an empty value do not count.
TEST(SelectionGroups, OnlyTheTwoGroupKindsCountInKeyOrder) {
  const struct {
    std::vector<std::pair<const wchar_t*, const wchar_t*>> properties;
    std::vector<std::wstring> ids;
  } cases[] = {
      {{}, {}},
      {{{L"work", L"GROUP"}, {L"dir-sales", L"ENTERPRISEGROUP"}}, {L"dir-sales", L"work"}},
      {{{L"friends", L"group"}, {L"x", L"GROUPS"}, {L"y", L""}}, {}},
      {{{L"SourcePlugin", L"Trovial"}, {L"ContactRect.left", L"10"}, {L"b", L"GROUP"}}, {L"b"}},
  };
  for (const auto& c : cases) {
    QuilloSelectionContextStruct selection;
    // One contact entry sits in every case, so counting entries as groups would give 1 for the
    // empty case.
    auto entry = std::make_unique<QuilloSelectionContextEntry>();
    entry->SetAddress(L"anna@quillo.example");
    selection.AddEntry(std::move(entry));
    for (const auto& [key, value] : c.properties) selection.SetProperty(key, value);
    EXPECT_EQ(selection.GetGroupIds(), c.ids);
    EXPECT_EQ(selection.GetGroupCount(), c.ids.size());
  }
}

}  // namespace
