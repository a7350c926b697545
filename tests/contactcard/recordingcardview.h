// A card view that writes each call it gets as a line ("setCallButtonEnabled 1",
// "onAddOrUpdateToolbarButton CallButton 0 Call him", "removeToolbarButton (null)"), for the
// controllers' tests that care what reaches the view and not how a window shows it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "contactcard/icontactcardcontroller.h"
#include "contactcard/icontactcardview.h"

class RecordingCardView : public IContactCardView {
 public:
  SIZE getSize() override { return SIZE{0, 0}; }
  void setController(std::shared_ptr<IContactCardController> c) override { controller = c; }
  void showPlaceholder() override { note(L"showPlaceholder"); }
  void showContent(int, int, int, int, bool hideShare) override { note(L"showContent", hideShare); }
  void setContact(std::shared_ptr<OndraUnified::Contact>, std::shared_ptr<ZTContext>) override { note(L"setContact"); }
  void hide(std::shared_ptr<OndraUnified::Contact>) override { note(L"hide"); }
  void create(HWND) override { note(L"create"); }
  void destroy() override { note(L"destroy"); }
  void setViewProfileButtonEnabled(bool on) override { note(L"setViewProfileButtonEnabled", on); }
  void setEmailButtonEnabled(bool on) override { note(L"setEmailButtonEnabled", on); }
  void setMireloMeetingButtonEnabled(bool on) override { note(L"setMireloMeetingButtonEnabled", on); }
  void setShareButtonEnabled(bool on) override { note(L"setShareButtonEnabled", on); }
  void setCallButtonEnabled(bool on) override { note(L"setCallButtonEnabled", on); }
  void setCallSplitButtonEnabled(bool on) override { note(L"setCallSplitButtonEnabled", on); }
  void setTabstopEnabled(bool on) override { note(L"setTabstopEnabled", on); }
  bool isTabstopEnabled() override { return false; }
  void setViewProfileButtonTooltip(const std::wstring& t) override {
    calls.push_back(L"setViewProfileButtonTooltip " + t);
  }
  void setMarvistoButtonTooltip(const std::wstring& t) override { calls.push_back(L"setMarvistoButtonTooltip " + t); }
  void setEmailButtonTooltip(const std::wstring& t) override { calls.push_back(L"setEmailButtonTooltip " + t); }
  void setMireloMeetingButtonTooltip(const std::wstring& t) override {
    calls.push_back(L"setMireloMeetingButtonTooltip " + t);
  }
  void setShareButtonTooltip(const std::wstring& t) override { calls.push_back(L"setShareButtonTooltip " + t); }
  void onAddOrUpdateToolbarButton(const wchar_t* type, int enabled, const std::wstring& tooltip) override {
    calls.push_back(L"onAddOrUpdateToolbarButton " + name(type) + L" " + std::to_wstring(enabled) + L" " + tooltip);
  }
  void removeToolbarButton(const wchar_t* type, ULONG) override {
    calls.push_back(L"removeToolbarButton " + name(type));
  }
  void setActivateOnShow(bool) override {}
  bool getActivateOnShow() override { return false; }
  HWND getHwnd() override { return window; }
  int getDpi() override { return 96; }
  void setCardSide(int) override {}

  std::vector<std::wstring> calls;
  std::weak_ptr<IContactCardController> controller;
  HWND window = nullptr;

 private:
  static std::wstring name(const wchar_t* type) { return type ? std::wstring(type) : L"(null)"; }
  void note(const wchar_t* what) { calls.emplace_back(what); }
  void note(const wchar_t* what, bool on) { calls.push_back(std::wstring(what) + (on ? L" 1" : L" 0")); }
};
