// A card view that writes each call it gets as a line ("setCallButtonEnabled 1",
// "onAddOrUpdateToolbarButton CallButton 0 Call him", "removeToolbarButton (null)"), for the
// controllers' tests that care what reaches the view and not how a window shows it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "contactcard/icontactcardcontroller.h"
#include "contactcard/icontactcardview.h"

// Turns a card controller's calls into lines of text in calls, in the order they arrive, so a test
// can compare one line or a whole sequence. Setters and commands go through note or build their
// line in place. The queries give fixed answers, except getHwnd, which returns a field the test
// may set. setController, setActivateOnShow and setCardSide add no line, so a test can't conclude
// from calls that they were not called. The second class does the same for the opposite direction,
// writing the clicks a view sends to its controller.
class RecordingCardView : public IContactCardView {
 public:
  SIZE getSize() override { return SIZE{0, 0}; }
  // Leaves no line in calls; a test checks the controller field instead.
  void setController(std::shared_ptr<IContactCardController> c) override { controller = c; }
  void showPlaceholder() override { note(L"showPlaceholder"); }
  // The four numbers are dropped, so a call that hides the share button reads "showContent 1"
  // whatever its position or size.
  void showContent(int, int, int, int, bool hideShare) override { note(L"showContent", hideShare); }
  // The line tells that a contact was set but not which one, since both arguments are dropped.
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
  // Stays false even after setTabstopEnabled(true), so a controller that reads the state back gets
  // no echo of what it set.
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
  // The state is an int and is written as a number, so a value other than 0 or 1 stays visible. An
  // empty tooltip leaves the line ending in a space, which an expected string must include.
  void onAddOrUpdateToolbarButton(const wchar_t* type, int enabled, const std::wstring& tooltip) override {
    calls.push_back(L"onAddOrUpdateToolbarButton " + name(type) + L" " + std::to_wstring(enabled) + L" " + tooltip);
  }
  // The ULONG is not written, so two removals that differ only in it give the same line.
  void removeToolbarButton(const wchar_t* type, ULONG) override {
    calls.push_back(L"removeToolbarButton " + name(type));
  }
  void setActivateOnShow(bool) override {}
  bool getActivateOnShow() override { return false; }
  // Null until the test fills the window field.
  HWND getHwnd() override { return window; }
  int getDpi() override { return 96; }
  void setCardSide(int) override {}

  std::vector<std::wstring> calls;
  // Weak, so the view doesn't keep its controller alive, and a controller that owns its view forms
  // no cycle with it. Lock it before use; it is empty once the controller has gone.
  std::weak_ptr<IContactCardController> controller;
  HWND window = nullptr;

 private:
  // Building a std::wstring from a null pointer is undefined, so null gets a text of its own.
  static std::wstring name(const wchar_t* type) { return type ? std::wstring(type) : L"(null)"; }
  void note(const wchar_t* what) { calls.emplace_back(what); }
  // The name becomes a std::wstring first because two plain character pointers can't be added.
  // With on set, setTabstopEnabled gives "setTabstopEnabled 1".
  void note(const wchar_t* what, bool on) { calls.push_back(std::wstring(what) + (on ? L" 1" : L" 0")); }
};

// A controller that writes the view's clicks as lines ("OnCallClicked 1,2,3,4", "OnEmailClicked")
// and hands the view its context.
class RecordingCardController : public IContactCardController {
 public:
  explicit RecordingCardController(std::shared_ptr<ZTContext> context) : m_context(std::move(context)) {}
  void OnContactSelected(std::shared_ptr<OndraUnified::Contact>,
                         std::shared_ptr<QuilloSelectionContextStruct>) override {}
  void OnGroupSelected(std::wstring) override {}
  void OnTabShown() override {}
  void OnTabHidden() override {}
  void OnContactUnhovered() override {}
  void OnEscapePressed() override {}
  void OnViewProfileClicked() override { calls.emplace_back(L"OnViewProfileClicked"); }
  void OnViewMarvistoProfileClicked() override { calls.emplace_back(L"OnViewMarvistoProfileClicked"); }
  void OnMireloMeetingClicked() override { calls.emplace_back(L"OnMireloMeetingClicked"); }
  void OnEmailClicked() override { calls.emplace_back(L"OnEmailClicked"); }
  void OnShareClicked() override { calls.emplace_back(L"OnShareClicked"); }
  void OnContactCardMouseLeave() override {}
  void OnContactCardMouseMove() override {}
  // Returns the very context given to the constructor, shared with the caller, so the view and the
  // test work on the same one.
  std::shared_ptr<ZTContext> getContext() const override { return m_context; }
  void showContactCardWindow() override {}
  void hideContactCardWindow() override {}
  void OnCallClicked(RECT r) override { calls.push_back(L"OnCallClicked " + rect(r)); }
  void OnChatClicked(RECT r) override { calls.push_back(L"OnChatClicked " + rect(r)); }
  void OnSplitCallClicked(RECT r) override { calls.push_back(L"OnSplitCallClicked " + rect(r)); }
  // A null BSTR counts as an empty string by COM convention, and the caller has nothing to free.
  BSTR getStaticToolbarName() override { return nullptr; }
  BSTR getToolbarName() override { return nullptr; }
  void closeSearchOverlay() override {}

  std::vector<std::wstring> calls;

 private:
  // Writes the edges in the order left, top, right, bottom, not as a width and height: a RECT of
  // 10, 20, 110, 50 gives "10,20,110,50".
  static std::wstring rect(const RECT& r) {
    return std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," + std::to_wstring(r.right) + L"," +
           std::to_wstring(r.bottom);
  }
  std::shared_ptr<ZTContext> m_context;
};
