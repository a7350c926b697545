// The plug-in's view-profile mix-in: opens, raises and closes the profile windows (a contact's
// profile, and creating and editing custom contacts). The windows come with the profile code;
// this manager keeps them by contact.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/iviewprofilewindowmanager.h"
#include "core/ztcontext.h"

class ProfileWindow;

class ViewProfileWindowManager : public IViewProfileWindowManager, public virtual ZTContextGetter {
 public:
  ViewProfileWindowManager() = default;
  ~ViewProfileWindowManager() override;

  void OpenProfileWindow(std::shared_ptr<QuilloSelectionContextStruct> selection, bool edit, bool create) override;
  // Destroys every living profile window.
  void CloseAllProfileWindows();
  std::size_t profileWindowCount() const { return m_profileWindows.size(); }

 private:
  std::map<std::string, std::shared_ptr<ProfileWindow>> m_profileWindows;
};
