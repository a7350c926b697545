// The dialog factory: finds the living add-contact, create-group, rename-group and
// add-directory-group dialogs again, or makes one. It owns none of them (whoever runs a dialog
// holds it); it keeps weak references only, so a getter answers empty once the dialog has ended.
#pragma once

#include <memory>

#include "core/hubinterface.h"
#include "win32/types.h"

class ZTContext;
// The contact list's dialogs, named here only: the factory's operations, which make them, are
// defined in core/plugin/ztfactory.cpp, where their classes are known.
class AddContactWindow;
class AddDirectoryGroupWindow;
class CreateNewGroupWindow;
class RenameGroupWindow;

class ZTFactory {
 public:
  virtual ~ZTFactory() = default;
  [[nodiscard]] virtual std::shared_ptr<AddContactWindow> getAddContactWindow() const = 0;
  [[nodiscard]] virtual std::shared_ptr<AddDirectoryGroupWindow> getAddDirectoryGroupWindow() const = 0;
  [[nodiscard]] virtual std::shared_ptr<CreateNewGroupWindow> getCreateNewGroupWindow() const = 0;
  [[nodiscard]] virtual std::shared_ptr<AddContactWindow> getOrCreateAddContactWindow(
      std::shared_ptr<ZTContext> context) = 0;
  [[nodiscard]] virtual std::shared_ptr<CreateNewGroupWindow> getOrCreateCreateNewGroupWindow(
      std::shared_ptr<ZTContext> context) = 0;
  [[nodiscard]] virtual std::shared_ptr<RenameGroupWindow> getOrCreateRenameGroupWindow(
      std::shared_ptr<ZTContext> context) = 0;
  [[nodiscard]] virtual std::shared_ptr<AddDirectoryGroupWindow> getOrCreateAddDirectoryGroupWindow(
      std::shared_ptr<ZTContext> context) = 0;
  [[nodiscard]] virtual std::shared_ptr<HubInterface> getHubInterface() const = 0;
  // The caller owns the answer; the factory keeps it weakly.
  [[nodiscard]] virtual std::shared_ptr<HubInterface> createHubInterface(ULONG hubId, ULONG tabId) = 0;
  // Ends every open dialog with -1. The references stay; they expire as the dialogs end.
  virtual void closeAll() = 0;
};

class ZTFactoryImpl : public ZTFactory {
 public:
  std::shared_ptr<AddContactWindow> getAddContactWindow() const override { return m_addContact.lock(); }
  std::shared_ptr<AddDirectoryGroupWindow> getAddDirectoryGroupWindow() const override {
    return m_addDirectoryGroup.lock();
  }
  std::shared_ptr<CreateNewGroupWindow> getCreateNewGroupWindow() const override { return m_createGroup.lock(); }
  std::shared_ptr<AddContactWindow> getOrCreateAddContactWindow(std::shared_ptr<ZTContext> context) override;
  std::shared_ptr<CreateNewGroupWindow> getOrCreateCreateNewGroupWindow(std::shared_ptr<ZTContext> context) override;
  std::shared_ptr<RenameGroupWindow> getOrCreateRenameGroupWindow(std::shared_ptr<ZTContext> context) override;
  std::shared_ptr<AddDirectoryGroupWindow> getOrCreateAddDirectoryGroupWindow(
      std::shared_ptr<ZTContext> context) override;
  std::shared_ptr<HubInterface> getHubInterface() const override { return m_hubInterface.lock(); }
  std::shared_ptr<HubInterface> createHubInterface(ULONG hubId, ULONG tabId) override;
  void closeAll() override;

 private:
  std::weak_ptr<AddContactWindow> m_addContact;
  std::weak_ptr<CreateNewGroupWindow> m_createGroup;
  std::weak_ptr<RenameGroupWindow> m_renameGroup;
  std::weak_ptr<AddDirectoryGroupWindow> m_addDirectoryGroup;
  std::weak_ptr<HubInterface> m_hubInterface;
};
