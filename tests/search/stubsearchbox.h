// A search box without a window: the box operations the plug-in and the manager call are its
// own to record or answer; every window operation does nothing.
#pragma once

#include <memory>
#include <string>

#include "search/searchboxpanel.h"

class StubSearchBox : public SearchBoxPanel {
 public:
  explicit StubSearchBox(ULONG areaId, std::shared_ptr<ZTContext> context = nullptr, int areaType = 0)
      : SearchBoxPanel(std::move(context), areaId, areaType, L"", nullptr, false) {}
  int Initialize(IPluginRuntime*, HWND) override { return 0; }
  void DoRegisterForServiceEvents() override {}
  void DoUnregisterForServiceEvents() override {}
  void InitializeOverlayWindow() override {}
  void OnFocusLeftBox() override {}
  void ActivateSelection(std::shared_ptr<QuilloSelectionContextStruct>) override {}
  HWND GetHWND() const override { return nullptr; }
  void PopulateSearchBox(std::shared_ptr<QuilloSelectionContextStruct>) override {}
  void SetTypingEnabled(bool) override {}
  void OnEditFocusLost() override {}
  void NotifySearchTextChanged() override {}
  void OnEscape() override {}
  bool IsStandardBox() const override { return false; }
  bool IsCreated() const override { return false; }
  void GetScreenRect(RECT*) const override {}
  void GetParentWindow(HTUVIWND* parent) const override {
    if (parent) *parent = nullptr;
  }
  void SetBoxRect(const RECT&) override {}
};
