// The contact import as the contact-search module exports it, with C linkage, for other modules
// of the host process; they find the entry points by name in the loaded module (dlsym) rather
// than linking against it. The module and its callers both include this header.
//   ImportContactsFromFile_getInstance   the process-wide manager (opaque to callers)
//   ImportContactsFromFile_setContext    its service context (the pointed-to reference is copied)
//   ImportContactsFromFile_importFile    starts the import of one file (a null path or service
//                                        does nothing); without a context of the caller's, the
//                                        one the plug-in handed over at start-up is used
// UI thread only. The result is a prompt the module shows on a later turn of the UI loop once the
// framework has answered; nothing is thrown across these calls.
#pragma once

#include <memory>

class ZTContext;
namespace OndraUnified {
class ContactService;
}
namespace ImportContactsFromFile {
class IImportContactsFromFile;
}

// The module marks the entry points exported; callers see plain declarations.
#ifndef IMPORT_CONTACTS_API
#define IMPORT_CONTACTS_API
#endif

extern "C" {
IMPORT_CONTACTS_API ImportContactsFromFile::IImportContactsFromFile* ImportContactsFromFile_getInstance();
IMPORT_CONTACTS_API void ImportContactsFromFile_setContext(const std::shared_ptr<ZTContext>* context);
IMPORT_CONTACTS_API void ImportContactsFromFile_importFile(
    const wchar_t* path, const std::shared_ptr<OndraUnified::ContactService>* contactService);
}

using ImportContactsFromFile_getInstanceFn = decltype(&ImportContactsFromFile_getInstance);
using ImportContactsFromFile_setContextFn = decltype(&ImportContactsFromFile_setContext);
using ImportContactsFromFile_importFileFn = decltype(&ImportContactsFromFile_importFile);

inline constexpr char kImportContactsFromFileGetInstanceName[] = "ImportContactsFromFile_getInstance";
inline constexpr char kImportContactsFromFileSetContextName[] = "ImportContactsFromFile_setContext";
inline constexpr char kImportContactsFromFileImportFileName[] = "ImportContactsFromFile_importFile";
