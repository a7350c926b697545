#include "contactlist/contacttree.h"
#include "core/presencehelpers.h"
#include "core/rowhelpers.h"
#include "core/ztcontext.h"
#include "tuvi/tuvi.h"

namespace {

constexpr UINT kMessageSelectPrompt = 300;

// Stand-in for the host's screen-reader process check: no screen reader runs beside the sim.
bool isJawsRunning() { return false; }

}  // namespace

// ---- accessible names ------------------------------------------------------------------------

std::wstring ContactTree::AccessibleNameOf(QX::ITVItem* item) {
  ContactViewItem* row = contactViewItemOf(item);
  if (!row) return {};
  if (isGroupItem(row)) return row->GetGroupName();
  if (row->GetVoicemailContact()) {
    if (row->m_displayName.empty() || row->m_voicemailDetail.empty()) return {};
    return row->m_displayName + L", " + row->m_voicemailDetail;
  }
  if (const auto& contact = row->GetContact()) {
    std::wstring text = row->m_displayName;
    if (isJawsRunning()) text += L" " + getContactPresenceText(contact);
    text += L", ";
    if (m_context) text += m_context->loadWString(kMessageSelectPrompt);
    return text;
  }
  return {};
}

// ---- automation ------------------------------------------------------------------------------

IPluginRuntime* ContactTree::GetAutomationRuntime() { return m_context ? m_context->getPluginRuntime() : nullptr; }

// The tree's own window: a command addressed to the tree names its path up to the tree only.
HWND ContactTree::GetAutomationStartWindow() { return GetTreeWindow() ? tuviToHwnd(GetTreeWindow()) : nullptr; }

void ContactTree::PostAutomationClick(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (HTUVIWND wnd = GetTreeWindow()) plexa::postAutomationClickWhileWindowExists(tuviToHwnd(wnd), msg, wParam, lParam);
}