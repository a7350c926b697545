#include "contactlist/contacttreepanel.h"

#include "contactcard/icontactcardcontroller.h"
#include "contactlist/icontacttree.h"
#include "core/configreaders.h"
#include "core/iviewprofilewindowmanager.h"
#include "core/pluginmanagers.h"
#include "core/ztcontext.h"
#include "host/selectioncontext.h"
#include "host/shellmenu.h"
#include "host/toolbar.h"
#include "ondra/contact.h"
#include "plexa/fontutils.h"
#include "plexa/log.h"
#include "quilloutils/stringutils.h"
#include "tuvi/skin.h"
#include "win32/oleauto.h"

namespace {

template <class Interface>
Interface* queryHost(IPluginRuntime* runtime, REFIID iid) {
  Interface* out = nullptr;
  if (!runtime || FAILED(runtime->QueryInterface(iid, reinterpret_cast<void**>(&out)))) return nullptr;
  return out;
}

}  // namespace

ContactTreePanel::ContactTreePanel(std::shared_ptr<IContactTree> tree, std::shared_ptr<ZTContext> context)
    : m_tree(std::move(tree)),
      m_context(std::move(context)),
      m_hoverContext(std::make_shared<QuilloSelectionContextStruct>(false)),
      m_lastHoverContext(std::make_shared<QuilloSelectionContextStruct>(false)) {
  if (m_context) m_presenceEnabled = isPresenceEnabled(m_context);
}

ContactTreePanel::~ContactTreePanel() { releaseHostInterfaces(); }

void ContactTreePanel::releaseHostInterfaces() {
  if (m_hostToolbar) m_hostToolbar->Release();
  if (m_toolbarEvents) m_toolbarEvents->Release();
  if (m_shellMenuEvents) m_shellMenuEvents->Release();
  m_hostToolbar = nullptr;
  m_toolbarEvents = nullptr;
  m_shellMenuEvents = nullptr;
}

void ContactTreePanel::SetPlugin(IPluginRuntime* runtime, ZTContextGetter* plugin) {
  releaseHostInterfaces();
  m_runtime = runtime;
  m_plugin = plugin;
  if (runtime) {
    m_toolbarId = runtime->allocateId();
    m_hostToolbar = queryHost<IQuilloToolbar>(runtime, IID_IQuilloToolbar);
    m_toolbarEvents = queryHost<IQuilloToolbarEvents>(runtime, IID_IQuilloToolbarEvents);
    m_shellMenuEvents = queryHost<IQuilloShellMenuEvents>(runtime, IID_IQuilloShellMenuEvents);
  }
  if (plugin) CreateContactCard();
}

void ContactTreePanel::CreateContactCard() {
  ContactCards::createHoverCard(pluginManager<IViewProfileWindowManager>(m_plugin), m_hostToolbar, m_toolbarEvents,
                                m_context);
}

void ContactTreePanel::SetToolbarName(BSTR name) {
  std::wstring text = name ? std::wstring(name, SysStringLen(name)) : std::wstring();
  if (text == L"GroupHeaderCallIMToolbar") {
    m_groupToolbarName = text;
    return;
  }
  m_toolbarName = text;
  if (m_toolbarEvents) {
    m_toolbarEvents->onToolbarLoaded(m_toolbarId, std::make_shared<QuilloSelectionContextStruct>(), 0, name, 0);
  }
}

void ContactTreePanel::CreatePopupMenuHost(plexa::IMenuCommandHandler* handler, LONG menuId,
                                           const std::wstring& menuName) {
  m_popupMenuHost = std::make_shared<plexa::PopupMenuHost>(handler, menuId, menuName);
  m_hasPopupMenu = true;
}

LONG ContactTreePanel::GetPopupMenuId() const {
  return m_hasPopupMenu && m_popupMenuHost ? m_popupMenuHost->GetMenuId() : 0;
}

std::wstring ContactTreePanel::GetPopupMenuName() const {
  return m_hasPopupMenu && m_popupMenuHost ? m_popupMenuHost->GetMenuName() : std::wstring();
}

void ContactTreePanel::DestroyPopupMenuHost() {
  if (m_popupMenuHost) m_popupMenuHost->Destroy();
}

void ContactTreePanel::FillSelectionContextFromTree(const std::shared_ptr<QuilloSelectionContextStruct>& context,
                                                    int groups) {
  if (m_tree && context) m_tree->FillSelectionContext(context, groups != 0);
}

void ContactTreePanel::Measure(WPARAM wParam, LPARAM lParam) {
  if (auto menu = GetPopupMenuHost()) menu->Measure(wParam, lParam);
}

void ContactTreePanel::DrawItem(WPARAM wParam, LPARAM lParam) {
  if (auto menu = GetPopupMenuHost()) menu->DrawItem(wParam, lParam);
}
