#include "import/importexports.h"

#include "import/importcontactsfromfile.h"
#include "win32/uithread.h"

// Callers may be other modules: nothing thrown here may reach them. The manager and its jobs live
// on the UI thread.

ImportContactsFromFile::IImportContactsFromFile* ImportContactsFromFile_getInstance() {
  try {
    return ImportContactsFromFile::ImportContactsFromFile::getInstance();
  } catch (...) {
    return nullptr;
  }
}

void ImportContactsFromFile_setContext(const std::shared_ptr<ZTContext>* context) {
  WIN32_DCHECK_UI_THREAD();
  try {
    ImportContactsFromFile::ImportContactsFromFile::getInstance()->setContext(context ? *context : nullptr);
  } catch (...) {
  }
}

void ImportContactsFromFile_importFile(const wchar_t* path,
                                       const std::shared_ptr<OndraUnified::ContactService>* contactService) {
  WIN32_DCHECK_UI_THREAD();
  if (!path || !contactService) return;
  try {
    auto* manager = ImportContactsFromFile::ImportContactsFromFile::getInstance();
    // Callers outside the module have no service context of their own: the plug-in handed the
    // manager its context at start-up.
    manager->importFile(path, *contactService);
  } catch (...) {
  }
}
