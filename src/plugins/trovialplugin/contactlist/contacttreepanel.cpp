/*
 * Connects a contact tree panel to its host and passes requests on to the tree and the popup menu.
 * SetPlugin takes the host interfaces from the runtime, and SetToolbarName and the hover card then
 * use them, so it has to come first. Menu edits arrive with BSTR and BOOL arguments and are
 * converted for the typed overloads, while owner-draw values go to the popup menu host if there is
 * one.
 */
#include "contactlist/contacttreepanel.h"

#include "contactcard/icontactcardcontroller.h"
#include "contactlist/icontacttree.h"
#include "core/bstrtext.h"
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
#include "plexa/menuitemsstruct.h"
#include "quilloutils/stringutils.h"
#include "tuvi/skin.h"
#include "win32/oleauto.h"

// Both hover contexts exist from the start, and the presence setting is read just once here;
// without a context it stays false.
ContactTreePanel::ContactTreePanel(std::shared_ptr<IContactTree> tree, std::shared_ptr<ZTContext> context)
    : m_tree(std::move(tree)),
      m_context(std::move(context)),
      m_hoverContext(std::make_shared<QuilloSelectionContextStruct>(false)),
      m_lastHoverContext(std::make_shared<QuilloSelectionContextStruct>(false)) {
  if (m_context) m_presenceEnabled = isPresenceEnabled(m_context);
}

ContactTreePanel::~ContactTreePanel() { releaseHostInterfaces(); }

void ContactTreePanel::releaseHostInterfaces() {
  m_hostToolbar.Reset();
  m_toolbarEvents.Reset();
  m_shellMenuEvents.Reset();
}

// The old interfaces are let go before the runtime pointer changes. A null runtime leaves them
// empty and keeps the earlier toolbar id.
void ContactTreePanel::SetPlugin(IPluginRuntime* runtime, ZTContextGetter* plugin) {
  releaseHostInterfaces();
  m_runtime = runtime;
  m_plugin = plugin;
  if (runtime) {
    m_toolbarId = runtime->allocateId();
    m_hostToolbar = win32::comCast<IQuilloToolbar>(runtime);
    m_toolbarEvents = win32::comCast<IQuilloToolbarEvents>(runtime);
    m_shellMenuEvents = win32::comCast<IQuilloShellMenuEvents>(runtime);
  }
  // Comes last because the card is given the toolbar interfaces taken above.
  if (plugin) CreateContactCard();
}

void ContactTreePanel::CreateContactCard() {
  ContactCards::createHoverCard(pluginManager<IViewProfileWindowManager>(m_plugin), m_hostToolbar.Get(),
                                m_toolbarEvents.Get(), m_context);
}

void ContactTreePanel::SetToolbarName(BSTR name) {
  if (!m_runtime) return;
  std::wstring text = bstrText(name);
  // The group-header name is only stored; the host gets no load notice for it.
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
  // Needs both the flag and the host object, so 0 is the answer before CreatePopupMenuHost has
  // run.
  return m_hasPopupMenu && m_popupMenuHost ? m_popupMenuHost->GetMenuId() : 0;
}

std::wstring ContactTreePanel::GetPopupMenuName() const {
  return m_hasPopupMenu && m_popupMenuHost ? m_popupMenuHost->GetMenuName() : std::wstring();
}

void ContactTreePanel::DestroyPopupMenuHost() {
  // Ends the menu but keeps the host object and the flag, so the id and name can still be asked
  // for afterwards.
  if (m_popupMenuHost) m_popupMenuHost->Destroy();
}

// The host's BSTR forms of the menu edits hand over to the typed ones (contacttreepanelmenu.cpp).
void ContactTreePanel::AddUpdateMenuItem(LONG menuId, LONG itemId, BSTR commandName, BSTR label, BOOL checked,
                                         BOOL enabled, BSTR menuGroupName, LONG value) {
  AddUpdateMenuItem(menuId, itemId, static_cast<LPCWSTR>(commandName), static_cast<LPCWSTR>(label), checked != 0,
                    enabled != 0, bstrText(menuGroupName), value);
}

void ContactTreePanel::AddUpdateMenuItems(LONG menuId, BSTR commandName, BSTR label, BOOL checked, BOOL enabled,
                                          std::shared_ptr<MenuItemsStruct> items, BSTR menuGroupName, LONG value) {
  if (!items) return;
  AddUpdateMenuItems(menuId, static_cast<LPCWSTR>(commandName), static_cast<LPCWSTR>(label), checked != 0, enabled != 0,
                     items->items, bstrText(menuGroupName), value);
}

void ContactTreePanel::RefreshMenuItem(LONG menuId, LONG itemId, BSTR label, BOOL checked, BOOL enabled) {
  // The cast and the comparisons turn the arguments into the exact types of the typed overload;
  // passed on unchanged, they would select this same method again and recurse without end.
  RefreshMenuItem(menuId, itemId, static_cast<LPCWSTR>(label), checked != 0, enabled != 0);
}

void ContactTreePanel::RefreshMenuItemState(LONG menuId, LONG itemId, BOOL checked, BOOL enabled) {
  // Only the bool arguments tell the two overloads apart, so the comparisons with 0 must stay.
  RefreshMenuItemState(menuId, itemId, checked != 0, enabled != 0);
}

void ContactTreePanel::FillSelectionContextFromTree(const std::shared_ptr<QuilloSelectionContextStruct>& context,
                                                    int groups) {
  if (m_tree && context) m_tree->FillSelectionContext(context, groups != 0);
}

void ContactTreePanel::Measure(WPARAM wParam, LPARAM lParam) {
  // The returned shared pointer keeps the menu host alive for the length of the call.
  if (auto menu = GetPopupMenuHost()) menu->Measure(wParam, lParam);
}

void ContactTreePanel::DrawItem(WPARAM wParam, LPARAM lParam) {
  if (auto menu = GetPopupMenuHost()) menu->DrawItem(wParam, lParam);
}
