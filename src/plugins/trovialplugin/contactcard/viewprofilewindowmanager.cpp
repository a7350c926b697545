#include "contactcard/viewprofilewindowmanager.h"

#include "plexa/log.h"
#include "win32/uithread.h"

ViewProfileWindowManager::~ViewProfileWindowManager() = default;

void ViewProfileWindowManager::OpenProfileWindow(std::shared_ptr<QuilloSelectionContextStruct> /*selection*/, bool edit,
                                                 bool create) {
  WIN32_DCHECK_UI_THREAD();
  std::shared_ptr<ZTContext> context = getContext();
  if (!context) return;
  PLEXA_LOG_DETAIL(context->getPluginRuntime(), L"ViewProfileWindowManager::OpenProfileWindow",
                   L"edit " << edit << L", create " << create);
}

void ViewProfileWindowManager::CloseAllProfileWindows() { m_profileWindows.clear(); }
