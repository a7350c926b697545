// ContactListPanel: what the tree's selection, an activation and a released row image come to.
#include <algorithm>

#include "contactcard/icontactcardcontroller.h"
#include "contactlist/contactlistpanel.h"
#include "contactlist/icontacttree.h"
#include "core/rowhelpers.h"
#include "core/selectioncontextbuilders.h"
#include "host/pluginruntime.h"
#include "host/selectioncontext.h"
#include "tuvi/treeview.h"

namespace {

// The selected rows (contact rows only, or with the group rows too) as the tree holds them now.
std::vector<QX::CViewItem*> selectedRowsOf(const std::shared_ptr<IContactTree>& tree, bool groups) {
  return tree ? tree->GetSelectedItems(groups) : std::vector<QX::CViewItem*>();
}

}  // namespace

void ContactListPanel::FillSelectionContext(const std::shared_ptr<QuilloSelectionContextStruct>& context,
                                            const std::vector<QX::CViewItem*>& rows) {
  if (!context) return;
  for (QX::CViewItem* row : rows) {
    if (ContactViewItem* contactRow = contactViewItemOf(row)) addItemToSelectionContext(contactRow, context);
  }
}

bool ContactListPanel::IsSelectedRow(const QX::CViewItem* row) const {
  return row && std::find(m_selectedRows.begin(), m_selectedRows.end(), row) != m_selectedRows.end();
}

void ContactListPanel::RefreshSelectedRows() { m_selectedRows = selectedRowsOf(m_tree, false); }

void ContactListPanel::OnSelectionChanged() {
  RefreshSelectedRows();
  if (!m_selectedRows.empty()) {
    m_hoverContext = std::make_shared<QuilloSelectionContextStruct>(false);
    FillSelectionContext(m_hoverContext, m_selectedRows);
    ContactViewItem* first = contactViewItemOf(m_selectedRows.front());
    const std::shared_ptr<OndraUnified::Contact> contact = first ? first->GetContact() : nullptr;
    for (const auto& listener : m_tabListeners) listener->OnContactSelected(contact, m_hoverContext);
    return;
  }
  // Only one group at a time has details to show: two or more tell nothing.
  std::vector<QX::CViewItem*> groups;
  for (QX::CViewItem* row : selectedRowsOf(m_tree, true)) {
    if (isGroupItem(row)) groups.push_back(row);
  }
  if (groups.size() != 1) return;
  const std::wstring name = groups.front()->GetGroupName();
  for (const auto& listener : m_tabListeners) listener->OnGroupSelected(name);
}

void ContactListPanel::OnItemActivated() {
  auto context = std::make_shared<QuilloSelectionContextStruct>(false);
  FillSelectionContextFromTree(context, 0);
  if (m_runtime) m_runtime->activateSelection(context, 0);
}

int ContactListPanel::OnReleaseItemImage(QX::CViewSubImageItem* image) {
  if (!image) return 0;
  image->FreeImage();
  return 1;
}
