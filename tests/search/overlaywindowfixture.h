// A standard box in its own area of the host window with the overlay window it makes, and
// result records of sim people under the box's headers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "contactlist/buddyiteminfo.h"
#include "plexa/mouseeventlistener.h"
#include "plexa/screenreader.h"
#include "quilloutils/stringutils.h"
#include "quilloutils/systemutils.h"
#include "search/overlaywindow.h"
#include "search/searchoverlaypanel.h"
#include "searchboxfixture.h"
#include "tuvi/controls.h"
#include "win32/hooks.h"

class OverlayWindowTest : public SearchBoxTest {
 protected:
  void SetUp() override {
    SearchBoxTest::SetUp();
    quilloutils::SystemUtils::takePlayedSounds();
  }
  void TearDown() override {
    plexa::setScreenReaderRunning(false);
    ow.reset();
    SearchBoxTest::TearDown();
    quilloutils::SystemUtils::takePlayedSounds();
  }
  // The box with the overlay it made itself.
  std::shared_ptr<OverlayWindow> makeOverlay(const std::wstring& area = L"HubSearchArea") {
    make(area, nullptr, false);
    ow = std::static_pointer_cast<OverlayWindow>(box->GetOverlay());
    return ow;
  }
  // A record of a new sim person under `header`; contact-list members file under the contacts
  // header, others count as directory contacts.
  std::shared_ptr<tagBuddyItemInfo> record(const std::string& id, const std::wstring& header, bool inList = true) {
    auto contact = person(id, id);
    contact->setRecent(inList);
    auto r = std::make_shared<tagBuddyItemInfo>();
    r->contact = contact;
    r->jid = quilloutils::toWideString(id);
    r->displayName = r->jid;
    r->sectionId = header;
    return r;
  }
  BuddyItemRecords records(int count, const std::wstring& header = L"Contacts and recents",
                           const std::string& prefix = "p") {
    BuddyItemRecords out;
    for (int i = 0; i < count; ++i) out.push_back(record(prefix + std::to_string(i) + "@quillo.example", header));
    return out;
  }
  CTuviWindow control(int id) const { return CTuviWindow(tuviGetDlgItem(ow->m_tuviWnd, id)); }
  bool shown(int id) const { return control(id).IsWindowVisible(); }
  LONG windowHeight() {
    ow->PositionWindow(100, 100, 300, 0);
    RECT rect{};
    ow->GetWindowRect(&rect);
    return rect.bottom - rect.top;
  }
  std::vector<std::wstring> sounds() { return quilloutils::SystemUtils::takePlayedSounds(); }
  void typeText(const std::wstring& text) { ow->SetSearchText(text); }

  std::shared_ptr<OverlayWindow> ow;
};
