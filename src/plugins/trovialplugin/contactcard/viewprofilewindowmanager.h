// The plug-in's view-profile mix-in: every way of showing a contact's profile, and of creating a
// custom contact, opens its window here. It keeps the contact profile window it opened last (one
// at most: each open replaces it) and the create window (raised rather than made twice),
// registers each new window with the host under a unique name, and closes them all at log-out and
// at the plug-in's end. A request that names no contact changes nothing, so it never closes the
// window the user is working in.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/iviewprofilewindowmanager.h"
#include "core/ztcontext.h"

class ProfileWindow;
namespace OndraUnified {
class Contact;
}

class ViewProfileWindowManager : public IViewProfileWindowManager, public virtual ZTContextGetter {
 public:
  ViewProfileWindowManager() = default;
  ~ViewProfileWindowManager() override;

  void OpenProfileWindow(std::shared_ptr<QuilloSelectionContextStruct> selection, bool edit, bool create) override;
  // Destroys every living profile window and forgets them all.
  void CloseAllProfileWindows();

  // Readers for the host's views and the tests: the windows kept, alive or not.
  std::shared_ptr<ProfileWindow> GetContactProfileWindow() const;
  const std::shared_ptr<ProfileWindow>& GetCreateContactWindow() const { return m_createContactWindow; }

  // Whether the window exists and its window handle still names a window.
  static bool IsAlive(const std::shared_ptr<ProfileWindow>& window);

 private:
  void createProfileWindow(ProfileWindow& window, const std::shared_ptr<OndraUnified::Contact>& contact, bool edit,
                           bool create);

  std::shared_ptr<ProfileWindow> m_createContactWindow;
  std::map<std::shared_ptr<OndraUnified::Contact>, std::shared_ptr<ProfileWindow>> m_profileWindows;
};
