// Forward declarations of the framework's types.
#pragma once

namespace OndraUnified {

class Connection;
class NotifierBase;
class NotifierSet;
class UnifiedCallback;
class UnifiedService;
class ServiceFactory;

// These break include cycles: contact.h includes contactphoto.h, whose callback names Contact, and
// contactgroup.h includes contact.h, whose CommitChanges names ContactGroup. Naming them in
// shared_ptr parameters needs no full definition.
class Contact;
class ContactGroup;
class ContactPhoto;
class DirectoryGroup;
class Presence;
class Location;
class PhoneNumber;
class VoicemailContact;
class ServerHealthInformation;
class ServiceEvent;
class FeatureSetManager;
class ConfigValue;
class LocationCapability;
class Conversation;
class ConversationRoom;
class PersistentChatBookmark;
class SpaceAvatar;
// These declarations do not show the common base ConversationSearchResult, so converting a pointer
// to it needs conversation.h.
class RoomSearchResult;
class MessageSearchResult;
class FileSearchResult;
class TelemetryEventRecord;

class ContactPhotoCallback;
class ContactSearchCompletionCallback;
class DirectoryGroupSearchCompletionCallback;
class VoicemailContactSearchCompletionCallback;
class CheckForContactMigrationCallback;
class AlertOnAvailableCallback;
class FeatureSetLifecycleCallback;
class RoomSearchResultsCallback;
class MessageSearchResultsCallback;
class FileSearchResultsCallback;
class ContactServiceObserver;

// Calling a method on a service, or deriving from one, needs its own header.
class ContactService;
class ConversationService;
class SystemService;
class ConfigService;
class PresenceService;
class InstantMessageConversationService;
class TelephonyService;
class VoicemailService;
class TelemetryService;

}  // namespace OndraUnified
