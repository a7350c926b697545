// The one-operation dialog managers the plug-in object implements. Callers get or make the
// dialog through the dialog factory, prepare it and post the call, so that the modal run never
// happens inside the handler that asked for it.
#pragma once

#include <memory>

class CreateNewGroupWindow;
class AddDirectoryGroupWindow;
class RenameGroupWindow;

class ICreateNewGroupWindowManager {
 public:
  virtual void RunCreateNewGroupWindow(std::shared_ptr<CreateNewGroupWindow> dialog) = 0;

 protected:
  ~ICreateNewGroupWindowManager() = default;
};

class IAddDirectoryGroupWindowManager {
 public:
  virtual void RunAddDirectoryGroupWindow(std::shared_ptr<AddDirectoryGroupWindow> dialog) = 0;

 protected:
  ~IAddDirectoryGroupWindowManager() = default;
};

class IRenameGroupWindowManager {
 public:
  virtual void RunRenameGroupWindow(std::shared_ptr<RenameGroupWindow> dialog) = 0;

 protected:
  ~IRenameGroupWindowManager() = default;
};
