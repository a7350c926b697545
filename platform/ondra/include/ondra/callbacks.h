// Callback objects that the framework's asynchronous operations answer through. Each callback
// base answers its own type name; an implementation may answer its own.
#pragma once

#include <memory>
#include <string>

#include "ondra/contact.h"
#include "ondra/contactgroup.h"
#include "ondra/unified.h"
#include "ondra/voicemailcontact.h"

namespace OndraUnified {

class ContactSearchCompletionCallback : public UnifiedCallback {
 public:
  std::string getTypeName() const override { return "ContactSearchCompletionCallback"; }
  // One page of a contact search: the search kind, the contacts, whether the search has ended,
  // whether more pages exist, and the number of contacts found so far.
  virtual void OnContactSearchResultsAdded(int searchKind, const SharedList<Contact>& contacts, bool isSearchFinished,
                                           bool hasMoreResults, int totalCount) = 0;
};

class DirectoryGroupSearchCompletionCallback : public UnifiedCallback {
 public:
  std::string getTypeName() const override { return "DirectoryGroupSearchCompletionCallback"; }
  virtual void OnDirectoryGroupSearchResultsAdded(const SharedList<DirectoryGroup>& groups) = 0;
};

class VoicemailContactSearchCompletionCallback : public UnifiedCallback {
 public:
  std::string getTypeName() const override { return "VoicemailContactSearchCompletionCallback"; }
  virtual void OnVoicemailContactSearchResultsAdded(const SharedList<VoicemailContact>& contacts) = 0;
};

class CheckForContactMigrationCallback : public UnifiedCallback {
 public:
  std::string getTypeName() const override { return "CheckForContactMigrationCallback"; }
  virtual void OnMigrationChecked(bool migrationAvailable) = 0;
  // status 0: running (progress in percent); 1: finished; 2: failed.
  virtual void OnMigrationStatus(int status, int detail, int progress) = 0;
};

class AlertOnAvailableCallback : public UnifiedCallback {
 public:
  std::string getTypeName() const override { return "AlertOnAvailableCallback"; }
  // The contact (chat address) became available while the user asked to be alerted (flag true),
  // or the alert is over (flag false).
  virtual void OnAlertOnAvailable(const std::string& contactId, bool flag) = 0;
};

class FeatureSetLifecycleCallback : public UnifiedCallback {
 public:
  std::string getTypeName() const override { return "FeatureSetLifecycleCallback"; }
  virtual void OnFeatureSetsRegistered(const IdList& featureSetIds) = 0;
  virtual void OnFeatureSetsChanged(const IdList& enabled, const IdList& disabled) = 0;
  virtual void OnFeatureSetsUnregistered(const IdList& featureSetIds) = 0;
};

// Observers of the contact service, registered weakly; removable while notified.
class ContactServiceObserver : public virtual UnifiedServiceObserver {
 public:
  std::string getTypeName() const override { return "ContactServiceObserver"; }
  virtual void onContactGroupsAdded(const SharedList<ContactGroup>& added, const SharedList<ContactGroup>& removed) = 0;
};

}  // namespace OndraUnified
