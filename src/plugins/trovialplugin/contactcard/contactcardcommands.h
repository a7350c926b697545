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

class ViewMarvisto : public plexa::Command {
 public:
  ViewMarvisto(std::shared_ptr<OndraUnified::TelemetryService> telemetry, IPluginRuntime* runtime)
      : m_telemetry(std::move(telemetry)), m_runtime(runtime) {}
  void execute(std::shared_ptr<QuilloSelectionContextStruct> context) override;
  std::string getName() const override { return CardCommandNames::kViewMarvisto; }
  bool hasTelemetry() const { return m_telemetry != nullptr; }

 private:
  std::shared_ptr<OndraUnified::TelemetryService> m_telemetry;
  IPluginRuntime* m_runtime;
};
