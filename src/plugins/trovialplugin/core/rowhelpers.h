// Tests on tree rows and the module's handling of the toolkit's list-row record.
#pragma once

#include "tuvi/controls.h"
#include "tuvi/treeview.h"

// Contact rows (types 0 and 1); false for a null row.
inline bool isContactItem(const QX::CViewItem* row) {
  return row && (row->GetType() == QX::VIEWITEM_CONTACT || row->GetType() == QX::VIEWITEM_DIRECTORY_CONTACT);
}

// Group header rows (types 2 and 4); false for a null row.
inline bool isGroupItem(const QX::CViewItem* row) {
  return row && (row->GetType() == QX::VIEWITEM_GROUP || row->GetType() == QX::VIEWITEM_DIRECTORY_GROUP);
}

// What a list-row record holds once its row is inserted and before it goes: no object, no text,
// the sixth word 1 and every other word 0.
inline void resetTuviListItem(QX::tagTuviListItem& record) {
  record.objectId = 0;
  record.text.clear();
  for (int& word : record.words) word = 0;
  record.words[5] = 1;
}
