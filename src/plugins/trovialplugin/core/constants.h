// Module-wide names: configuration keys and values, host command names, search-panel names,
// telemetry names and file-column aliases. Texts are compile-time constants, so they exist before
// the first entry point runs and need no destruction order.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "ondra/fwd.h"

// Contact-list options (wide: the configuration service works on wide text).
inline constexpr wchar_t kPhoneModeValue[] = L"phone_mode";
inline constexpr wchar_t kShowOfflineContactsKey[] = L"showOfflineContacts";
inline constexpr wchar_t kContactCardOnHoverKey[] = L"ContactCardonHover";
inline constexpr wchar_t kTrueText[] = L"true";
inline constexpr wchar_t kFalseText[] = L"false";
inline constexpr wchar_t kSortPreferenceKey[] = L"sortPreference";
inline constexpr wchar_t kSortByPresenceValue[] = L"sortByPresence";
inline constexpr wchar_t kSortByDisplayNameValue[] = L"sortByDisplayName";
inline constexpr wchar_t kShowContactPicturesKey[] = L"ShowContactPictures";
inline constexpr wchar_t kCompactViewValue[] = L"compactView";

// Host configuration keys the module reads.
inline constexpr wchar_t kThemeSchemaKey[] = L"ThemeSchema";
inline constexpr wchar_t kAlertOnAvailableEnabledKey[] = L"AlertOnAvailableEnabled";
inline constexpr wchar_t kAdminConfiguredBotKey[] = L"AdminConfiguredBot";
inline constexpr wchar_t kBotGroupName[] = L"_BotGroup";
inline constexpr char kBotGroupNameNarrow[] = "_BotGroup";

// The stores whose "AdminConfiguredBot" value an administrator set.
namespace AdminConfigStoreNames {
inline constexpr const char* const kAll[] = {"TFTPConfigStore", "cachedTftpConfigStore.dat",
                                             "MireloOrgOrGrpAdminConfigStore",
                                             "cachedMireloOrgOrGrpAdminConfigStore.dat"};
}

inline constexpr char kGroupHeaderKeyPrefix[] = "Group_Header-";

// The contact card's host commands, in the order the plug-in adds them.
namespace CardCommandNames {
inline constexpr char kHideContactCard[] = "HideContactCard";
inline constexpr char kOpenContactCard[] = "OpenContactCard";
inline constexpr char kToggleContactCard[] = "ToggleContactCard";
inline constexpr char kAddContact[] = "AddContact";
inline constexpr char kShowContactProfile[] = "ShowContactProfile";
inline constexpr char kViewMarvisto[] = "ViewMarvisto";
inline constexpr const char* const kAll[] = {kHideContactCard, kOpenContactCard,    kToggleContactCard,
                                             kAddContact,      kShowContactProfile, kViewMarvisto};
}  // namespace CardCommandNames

// Shell-menu command names compared with toolkit strings.
inline constexpr wchar_t kCopyToCommandName[] = L"CopyToCommand";
inline constexpr wchar_t kMoveToCommandName[] = L"MoveToCommand";

// Selection-context keys of the picking search boxes.
inline constexpr char kTemporaryJidVCardKey[] = "Temporary JID VCard";
inline constexpr char kTrueValue[] = "True";
inline constexpr char kTempInvalidVCardKey[] = "TEMP_INVALID_VCARD";

inline constexpr char kEndHubSearchBoxCommandName[] = "EndHubSearchBox";

// The standard search box's host commands.
namespace StandardPanelCommandNames {
inline constexpr char kRestoreDialpadIcon[] = "StandardPanelRestoreDialpadIcon";
inline constexpr char kCreateVoicemail[] = "StandardSearchPanelCreateVoicemail";
inline constexpr char kDisableCreateVoicemail[] = "StandardSearchPanelDisableCreateVoicemail";
inline constexpr char kEnableCreateVoicemail[] = "StandardSearchPanelEnableCreateVoicemail";
inline constexpr char kSwitchToRoomChat[] = "StandardSearchPanelSwitchToRoomChat";
}  // namespace StandardPanelCommandNames

inline constexpr wchar_t kAboutBlankUrl[] = L"about:blank";

namespace MarvistoTelemetryNames {
inline constexpr char kViewProfile[] = "view_profile";
inline constexpr char kEditSelfProfile[] = "edit_self_profile";
inline constexpr char kMarvisto[] = "marvisto";
}  // namespace MarvistoTelemetryNames
// The colleague-profile service's host; its page "/a/editor" is the profile editor.
inline constexpr wchar_t kMarvistoServiceHost[] = L"marvisto.quillo.example";

// Header names a CSV file may use for each column.
namespace CsvColumnAliases {
inline constexpr const char* const kEmail[] = {"E-mail Address", "E-mail 1 - Value", "Internet Address", "E-mail"};
inline constexpr const char* const kFirstName[] = {"First Name", "Given Name"};
inline constexpr const char* const kLastName[] = {"Last Name", "Family Name"};
inline constexpr const char* const kName[] = {"Name"};
}  // namespace CsvColumnAliases

// Host toolbar id -> the contact its buttons act on (empty at load).
extern std::map<std::uint32_t, std::shared_ptr<OndraUnified::Contact>> g_toolbarContactMap;
