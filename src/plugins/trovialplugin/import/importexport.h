// The import interface is used by other modules of the host process, so its classes are exported
// from the module although everything else is built with hidden visibility.
#pragma once

#define IMPORT_CONTACTS_API __attribute__((visibility("default")))
