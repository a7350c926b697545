// The import manager's entry points with C linkage, for modules of the host process that find
// them by name in the loaded module (dlsym) rather than linking against it:
//   ImportContactsFromFile_getInstance   the process-wide manager
//   ImportContactsFromFile_setContext    its service context (the pointed-to reference is copied)
//   ImportContactsFromFile_importFile    starts the import of one file (a null path or service
//                                        does nothing); without a context of the caller's, it
//                                        runs over the one the plug-in handed over at start-up
// The same protocol as importcontactsfromfile.h: UI thread only; the result is a prompt shown
// on a later turn of the UI loop.
#pragma once

#include <memory>

#include "import/importexport.h"

class ZTContext;
namespace OndraUnified {
class ContactService;
}
namespace ImportContactsFromFile {
class IImportContactsFromFile;
}

extern "C" {
IMPORT_CONTACTS_API ImportContactsFromFile::IImportContactsFromFile* ImportContactsFromFile_getInstance();
IMPORT_CONTACTS_API void ImportContactsFromFile_setContext(const std::shared_ptr<ZTContext>* context);
IMPORT_CONTACTS_API void ImportContactsFromFile_importFile(
    const wchar_t* path, const std::shared_ptr<OndraUnified::ContactService>* contactService);
}

using ImportContactsFromFileGetInstanceFn = ImportContactsFromFile::IImportContactsFromFile* (*)();
using ImportContactsFromFileSetContextFn = void (*)(const std::shared_ptr<ZTContext>*);
using ImportContactsFromFileImportFileFn = void (*)(const wchar_t*,
                                                    const std::shared_ptr<OndraUnified::ContactService>*);
