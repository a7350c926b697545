/*
 * Opens, raises and destroys the windows that show a contact or create one. OpenProfileWindow
 * takes the contact from the selection, retires the profile window kept so far, and then either
 * raises the living create window or has createProfileWindow build, register and initialise a new
 * one. The kept pointers can outlast their native windows, so IsAlive is asked before a window is
 * raised or destroyed. Opening has to happen on the UI thread.
 */
#include "contactcard/viewprofilewindowmanager.h"

#include "contactcard/profilewindow.h"
#include "core/configreaders.h"
#include "core/servicefactorywrapper.h"
#include "host/selectioncontext.h"
#include "plexa/trindle.h"
#include "win32/uithread.h"
#include "win32/window.h"

namespace {

// The contact of the selection's first entry; empty when there is none.
std::shared_ptr<OndraUnified::Contact> firstContact(const std::shared_ptr<QuilloSelectionContextStruct>& selection) {
  if (!selection || selection->GetEntryCount() == 0) return nullptr;
  QuilloSelectionContextEntry* entry = selection->GetEntry(0);
  return entry ? entry->contact : nullptr;
}

}  // namespace

ViewProfileWindowManager::~ViewProfileWindowManager() = default;

bool ViewProfileWindowManager::IsAlive(const std::shared_ptr<ProfileWindow>& window) {
  return window && window->m_hWnd && IsWindow(window->m_hWnd);
}

std::shared_ptr<ProfileWindow> ViewProfileWindowManager::GetContactProfileWindow() const {
  return m_profileWindows.empty() ? nullptr : m_profileWindows.begin()->second;
}

void ViewProfileWindowManager::OpenProfileWindow(std::shared_ptr<QuilloSelectionContextStruct> selection, bool edit,
                                                 bool create) {
  WIN32_DCHECK_UI_THREAD();
  std::shared_ptr<ZTContext> context = getContext();
  if (!context) return;
  // The request is tested first: one that names no contact leaves the open window and its edits.
  std::shared_ptr<OndraUnified::Contact> contact = firstContact(selection);
  if (!contact) return;
  // Phone mode overrides the caller: a request with edit true still opens the window with edit
  // false there.
  const bool effectiveEdit = edit && !isPhoneMode(context);
  if (m_profileWindows.size() == 1) {
    // The local pointer keeps the object alive while the map is emptied first, so code that runs
    // during the destruction no longer finds the old window here. The create window is not touched
    // by this step.
    std::shared_ptr<ProfileWindow> previous = m_profileWindows.begin()->second;
    m_profileWindows.clear();
    if (IsAlive(previous)) previous->DestroyProfileWindow();
  }
  std::shared_ptr<ProfileWindow> window;
  if (create) {
    if (IsAlive(m_createContactWindow)) {
      window = m_createContactWindow;
    } else {
      window = std::make_shared<ProfileWindow>(context, getContactListPanel());
      m_createContactWindow = window;
      createProfileWindow(*window, contact, effectiveEdit, true);
    }
  } else {
    window = std::make_shared<ProfileWindow>(context, getContactListPanel());
    createProfileWindow(*window, contact, effectiveEdit, false);
    // A window whose creation failed is not kept, so the map holds no entry that never had a live
    // handle.
    if (IsAlive(window)) m_profileWindows[contact] = window;
  }
  if (IsAlive(window)) {
    ShowWindow(window->m_hWnd, SW_RESTORE);
    BringWindowToTop(window->m_hWnd);
  }
}

void ViewProfileWindowManager::createProfileWindow(ProfileWindow& window,
                                                   const std::shared_ptr<OndraUnified::Contact>& contact, bool edit,
                                                   bool create) {
  std::shared_ptr<ZTContext> context = getContext();
  IPluginRuntime* runtime = runtimeOf(context);
  // Without a runtime the id stays 0 and the name becomes ViewProfileWindow_0; an allocated id of
  // 7 gives ViewProfileWindow_7.
  ULONG id = 0;
  if (runtime) id = runtime->allocateId();
  const std::wstring name = L"ViewProfileWindow_" + std::to_wstring(id);
  HWND handle = window.Create(context->getModuleInstance());
  window.m_windowName = name;
  if (plexa::ITrindle* trindle = plexa::Trindle::GetInterface()) trindle->registerWindow(name, handle);
  auto factory = context->getServiceFactory();
  window.Initialise(factory ? factory->getUnifiedServiceFactory() : nullptr, contact, edit, create);
}

void ViewProfileWindowManager::CloseAllProfileWindows() {
  // The loop walks a local map, so a call back into this manager during a destruction cannot
  // invalidate the iteration.
  auto windows = std::move(m_profileWindows);
  m_profileWindows.clear();
  for (auto& [contact, window] : windows)
    if (IsAlive(window)) window->DestroyProfileWindow();
  std::shared_ptr<ProfileWindow> createWindow = std::move(m_createContactWindow);
  m_createContactWindow.reset();
  if (IsAlive(createWindow)) createWindow->DestroyProfileWindow();
}
