// The contact search box of the host's plain search areas (types 0 and 6): the hub's box, the
// docked window's, the conversation window's, the transfer dialog's. Beside the base's search it
// turns Enter into a call or into opening the selected result, hands the navigation keys to the
// host while the host shows its room-chat tab, takes the call-with-edit text the host pushes in,
// and has a call button that in the hub, without instant messaging, drives the host's dialpad
// and voicemail recording through six host commands.
#pragma once

#include <memory>
#include <string>

#include "core/tuvimsgmap.h"
#include "search/searchboxpanel.h"

class StandardSearchBoxPanel : public SearchBoxPanel, public CTuviWindowImpl<StandardSearchBoxPanel> {
 public:
  static constexpr int kBoxObjectId = 3717;
  static constexpr int kEditId = 3304;
  static constexpr int kClearButtonId = 3324;
  static constexpr int kFrameElement = 3708;
  static constexpr int kContainerId = 3404;
  static constexpr int kCallButtonId = 8045;
  static constexpr int kHubOwnerControlId = 22338;
  static constexpr int kCallPicture = 5075;
  static constexpr int kDialpadPicture = 4345;
  static constexpr int kDialpadClosePicture = 4382;
  static constexpr int kVoicemailPicture = 4398;

  StandardSearchBoxPanel(std::shared_ptr<ZTContext> context, ULONG areaId, std::wstring areaName, int areaType,
                         std::wstring promptText, std::shared_ptr<ResultFilter> filter, bool alternateSearch);
  ~StandardSearchBoxPanel() override;

  // SearchBoxPanel
  int Initialize(IPluginRuntime* runtime, HWND parent) override;
  void DoRegisterForServiceEvents() override;
  void DoUnregisterForServiceEvents() override;
  void InitializeOverlayWindow() override;
  void AllowCallButton() override;
  void DisallowCallButton() override;
  void EnableCalls() override;
  void DisableCalls() override;
  void OnFocusLeftBox() override {}
  void ActivateSelection(std::shared_ptr<QuilloSelectionContextStruct> selection) override;
  HWND GetHWND() const override;
  void PopulateSearchBox(std::shared_ptr<QuilloSelectionContextStruct> selection) override;
  void SetTypingEnabled(bool) override {}
  void OnEditFocusLost() override {}
  void NotifySearchTextChanged() override;
  void OnEscape() override;
  bool IsStandardBox() const override { return true; }
  bool IsHubSearchArea() const override { return m_searchAreaName == L"HubSearchArea"; }
  bool IsCreated() const override;
  LRESULT OnKeyDown(UINT message, WPARAM key, LPARAM flags, BOOL& handled) override;
  LRESULT OnTextChanged(WORD notifyCode, WORD controlId, HWND control, BOOL& handled) override;
  void GetScreenRect(RECT* rect) const override;
  void GetParentWindow(HTUVIWND* parent) const override;
  void SetBoxRect(const RECT& rect) override;

  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  IPluginRuntime* GetPluginRuntime() const { return LogRuntime(); }
  const std::wstring& GetSearchAreaName() const { return m_searchAreaName; }

  // The call button (and the hub's dialpad and voicemail looks).
  LRESULT OnCallButtonClicked();
  void UpdateDialpadIcon();
  void ResetDialpadIcon();
  void SetDialpadTabActive(bool active);
  void ToggleVoicemailMode();
  void SetVoicemailEnabled(bool enabled);
  bool IsVoicemailMode() const { return m_isVoicemailMode; }
  bool IsDialpadOpen() const { return m_isDialpadOpen; }
  void setIsInRoomChatTab(bool inRoomChat);
  bool IsInRoomChatTab() const { return m_isInRoomChatTab; }
  // The host's hub window shows the box's owner control: the focus command may focus the box.
  bool IsHubOwnerControlVisible() const;

  class StandardSearchDialpadCommand;
  class StandardSearchPanelCreateVoicemailCommand;
  class StandardSearchPanelDisableCreateVoicemailCommand;
  class StandardSearchPanelEnableCreateVoicemailCommand;

 private:
  LRESULT OnCreate();
  void OnSize();
  void OnDestroy();
  void OnEnter(LPARAM flags, BOOL& handled);
  // The room-chat tab takes the key: logged and handed to the host.
  void ForwardKeyToHost(const wchar_t* name, UINT key, LPARAM flags);
  // The box has the focus look again (the keyboard left the action rows).
  void ShowBoxFocused(bool focused);
  void FitPrompt();
  bool HasImSupport() const;
  void SetCallButtonLook(int picture, const std::wstring& text, bool clearMargins) const;
  void AddHubCommands();
  void RemoveHubCommands();

  CTuviWindow m_callButton;
  std::wstring m_searchAreaName;
  HTUVIWND m_parentWindow = nullptr;
  bool m_isPhoneOnlyMode = false;
  bool m_isDialpadOpen = false;
  bool m_isDialpadTabActive = false;
  bool m_isVoicemailMode = false;
  bool m_isVoicemailEnabled = false;
  std::wstring m_recordVoiceMessageText;
  bool m_isInRoomChatTab = false;
};
