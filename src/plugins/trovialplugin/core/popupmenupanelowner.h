// The plug-in keeps the panel whose popup menu was opened last, so that the host's owner-draw
// events of that menu reach it. A search overlay's list hands itself over here before its menu
// opens.
#pragma once

#include <memory>

class ContactTreePanel;

class IPopupMenuPanelOwner {
 public:
  virtual void SetPopupMenuPanel(std::shared_ptr<ContactTreePanel> panel) = 0;

 protected:
  ~IPopupMenuPanelOwner() = default;
};
