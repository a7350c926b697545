// A labelled text row of the profile window. In the view state the value is read-only text, or
// a link for e-mail, chat and phone values; in the edit state of an editable row it is an edit
// whose every change goes into the contact's pending edits (through the row's setter), is
// validated and marks the row required or invalid.
//
// Protocol: the panel makes the row in a CRefWindow, gives it the context (SetContext), inserts
// it into its list (which builds the row's window) and calls InitItem; the row's binding then
// sets its editability and value. Every use of the owner window goes through its weak reference
// and is skipped once the window has ended. UI thread only.
#pragma once

#include <memory>
#include <string>

#include "contactcard/profileitembase.h"
#include "core/tuviwindow.h"
#include "ondra/scopedconnection.h"

namespace OndraUnified {
class Contact;
}
class ProfileItemOwner;
class ProfileItemPanel;
class ProfileItemValidator;

class ProfileItem : public ProfileItemBase {
 public:
  // One of the link actions below, or none.
  using LinkAction = void (ProfileItem::*)();
  // A contact setter of a UTF-8 text, or none.
  using Setter = void (OndraUnified::Contact::*)(const std::string&);

  ProfileItem();
  ~ProfileItem() override;

  void SetContext(std::shared_ptr<ZTContext> context) { m_context = std::move(context); }
  void InitItem(ProfileItemPanel* panel, Setter setter, bool createOnly, std::weak_ptr<ProfileItemOwner> owner,
                const std::wstring& label, const std::wstring& hint, LinkAction linkAction,
                std::shared_ptr<ProfileItemValidator> validator);
  void SetLabel(const std::wstring& label);
  // Rows of a label group after the first hide their label.
  void ShowLabel(bool show) { m_label.ShowWindow(show ? TRUE : FALSE); }
  // Rows under a tab show their side separators; set before InitItem.
  void SetShowSideSeparators(bool show) { m_showSideSeparators = show; }
  void SetShowBottomSeparator(bool show) { m_showBottomSeparator = show; }

  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD msgMapId) override;
  void Uninitialize() override;
  // The edit's accessible text, else the link control's.
  std::wstring GenerateAccText() const;

  void FocusValue() override;
  int IsEditable() override;
  void SetColumnWidths(int labelWidth, int valueWidth) override;
  int GetLabelWidth() override;
  std::wstring GetValue() override;
  void ApplyEditState() override;
  int IsMarkerShown() override;
  bool IsRequired() override;
  int GetErrorCode() override;
  void UpdateValidationState() override;
  void ShowItem(bool show) override;
  bool IsCreateOnly() override { return m_createOnly; }
  std::shared_ptr<ZTContext> GetContext() override { return m_context; }

  virtual BOOL OnPrintClient(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  // A notification of one of the row's controls (WM_COMMAND).
  virtual void OnRowCommand(WORD id, WORD code);
  virtual void SetEditable(bool editable);
  virtual void SetValue(const std::wstring& value);

  // The link actions: mail to the value, a chat with it, a call to it.
  void SendEmailLink();
  void StartChatLink();
  void CallLink();

 protected:
  void CreateControls();
  // Shows the full text, cut to the value column in the view state of a plain read-only row.
  void SetDisplayedText(const std::wstring& text, bool truncate);
  void CommitValue();
  void OnValueChanged();
  void OnValueKillFocus();
  void OnLinkClicked();
  // Whether the visible value control takes clicks (it lacks the read-only style).
  bool IsValueControlActive() const;
  std::shared_ptr<ProfileItemOwner> LockOwner() const { return m_owner.lock(); }
  bool IsEditState() const;
  void SetValueAccText(const std::wstring& text);

  CTuviWindow m_marker, m_label, m_edit, m_link, m_labelArea, m_valueArea, m_valueFrame;
  CTuviWindow m_bottomSeparator, m_leftSeparator, m_rightSeparator;
  bool m_showSideSeparators = false;
  bool m_showBottomSeparator = false;
  ProfileItemPanel* m_panel = nullptr;
  std::wstring m_fullText;
  std::weak_ptr<ProfileItemOwner> m_owner;
  int m_editable = 0;
  int m_hasLink = 0;
  bool m_createOnly = false;
  std::wstring m_previousValue;
  LinkAction m_linkAction = nullptr;
  Setter m_setter = nullptr;
  std::shared_ptr<ProfileItemValidator> m_validator;
  bool m_uninitialized = false;
  // Set once the row has been given the contact's value.
  bool m_valueShown = false;
  std::shared_ptr<ZTContext> m_context;
  OndraUnified::ScopedConnection m_themeConnection;

 private:
  void OnThemeChanged();
  void SetEditPicture(int picture);
};
