// What the profile rows and their panel need of the window that shows them: its mode flags, the
// contact, its window, the count of filled rows, and the window's relayout and button and
// error-bar refreshes. The profile window implements it; rows and the panel hold it weakly and
// skip every call to it once it has ended. UI thread only.
#pragma once

#include <memory>

#include "tuvi/types.h"

namespace OndraUnified {
class Contact;
}
class IContactListPanel;

class ProfileItemOwner {
 public:
  virtual ~ProfileItemOwner() = default;

  // A new custom contact is being created.
  virtual bool IsCreateMode() const = 0;
  // The rows are in the edit state.
  virtual bool IsEditState() const = 0;
  // The window is being torn down: rows leave their focus-loss commits alone.
  virtual bool IsDestroying() const = 0;
  // The contact shown, edited or created; may be empty.
  virtual std::shared_ptr<OndraUnified::Contact> GetContact() const = 0;
  // The window's toolkit window (no longer a window once it has closed).
  virtual HTUVIWND GetOwnerWindow() const = 0;
  // The contact list panel that the e-mail link hands the focus back to; may be empty.
  virtual std::shared_ptr<IContactListPanel> GetContactListPanel() const = 0;

  // The count of rows that hold text, kept by the rows themselves.
  virtual int GetFilledItemCount() const = 0;
  virtual void ChangeFilledItemCount(int delta) = 0;

  virtual void UpdateWindowLayout() = 0;
  virtual void RefreshErrorBars() = 0;
  virtual void UpdateCreateButton() = 0;
  virtual void UpdateSaveButton() = 0;
  // Gives the contact a new empty phone number and the panel its row.
  virtual void AddEmptyPhoneItem() = 0;
};
