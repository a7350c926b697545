// The host commands the plug-in adds at log-in and removes by name at log-out: the contact card's
// hide, open and toggle, the add-contact dialog, a contact's profile and the colleague profile.
// Each is made anew at every log-in and owned by the command manager meanwhile.
#pragma once

#include <memory>
#include <string>

#include "core/constants.h"
#include "plexa/command.h"

class ZTContext;
class ContactListPanel;
class IAddContactWindowManager;
class IViewProfileWindowManager;
class MarvistoMgr;
struct IPluginRuntime;
namespace OndraUnified {
class TelemetryService;
}

class HideContactCard : public plexa::Command {
 public:
  void execute(std::shared_ptr<QuilloSelectionContextStruct> context) override;
  std::string getName() const override { return CardCommandNames::kHideContactCard; }
};

class OpenContactCard : public plexa::Command {
 public:
  explicit OpenContactCard(std::shared_ptr<ZTContext> context) : m_context(std::move(context)) {}
  void execute(std::shared_ptr<QuilloSelectionContextStruct> context) override;
  std::string getName() const override { return CardCommandNames::kOpenContactCard; }

 private:
  std::weak_ptr<ZTContext> m_context;
};

class ToggleContactCard : public plexa::Command {
 public:
  explicit ToggleContactCard(std::shared_ptr<ZTContext> context) : m_context(std::move(context)) {}
  void execute(std::shared_ptr<QuilloSelectionContextStruct> context) override;
  std::string getName() const override { return CardCommandNames::kToggleContactCard; }

 private:
  std::weak_ptr<ZTContext> m_context;
};

// Both managers are parts of the plug-in object, which removes this command at log-out and at
// its end, before the managers go.
class AddContact : public plexa::Command {
 public:
  AddContact(std::shared_ptr<ZTContext> context, std::shared_ptr<ContactListPanel> panel,
             IAddContactWindowManager* addContactManager, IViewProfileWindowManager* viewProfileManager);
  void execute(std::shared_ptr<QuilloSelectionContextStruct> context) override;
  std::string getName() const override { return CardCommandNames::kAddContact; }
  IViewProfileWindowManager* viewProfileManager() const { return m_viewProfileManager; }

 private:
  std::weak_ptr<ZTContext> m_context;
  std::weak_ptr<ContactListPanel> m_panel;
  IAddContactWindowManager* m_addContactManager;
  IViewProfileWindowManager* m_viewProfileManager;
};

class ShowContactProfile : public plexa::Command {
 public:
  explicit ShowContactProfile(IViewProfileWindowManager* manager) : m_manager(manager) {}
  void execute(std::shared_ptr<QuilloSelectionContextStruct> context) override;
  std::string getName() const override { return CardCommandNames::kShowContactProfile; }

 private:
  IViewProfileWindowManager* m_manager;
};

// Owns the colleague-profile manager: its dialog lives from the first profile to log-out.
class ViewMarvisto : public plexa::Command {
 public:
  ViewMarvisto(std::shared_ptr<OndraUnified::TelemetryService> telemetry, IPluginRuntime* runtime);
  // The contact's colleague-profile address, when it has one.
  void execute(std::shared_ptr<QuilloSelectionContextStruct> context) override;
  std::string getName() const override { return CardCommandNames::kViewMarvisto; }
  const std::shared_ptr<MarvistoMgr>& manager() const { return m_manager; }

 private:
  std::shared_ptr<MarvistoMgr> m_manager;
};
