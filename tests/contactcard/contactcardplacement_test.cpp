// Where the hover card goes: the side of the anchor, the room each side needs, the clamps to the
// screen with the arrow's limits, the DPI's part, the upward placement and the screen's source.

#include <gtest/gtest.h>

#include "../support/moduleuitest.h"
#include "contactcard/contactcardcontroller.h"
#include "contactcard/contactcardexternalimpl.h"
#include "host/selectioncontext.h"
#include "ondra/sim/simcontactservice.h"
#include "recordingcardview.h"

namespace {

// Compares the position, arrow and side that the controller works out for the card with numbers
// computed by hand. place() makes a new controller and view, reports a hover with a row and its
// anchor, and then asks calculatedContactCard directly, so no timer has to run. The view supplies
// the size and the DPI and keeps the side it is told. The screen and the direction come from the
// context, the language from the runtime's settings, so these have to be set before place().
class SizedCardView : public RecordingCardView {
 public:
  SIZE getSize() override { return SIZE{302, 417}; }
  int getDpi() override { return dpi; }
  void setCardSide(int side) override { cardSide = side; }
  int dpi = 96;
  // 0 means that no side was set; the placements in the table give 1 to 3.
  int cardSide = 0;
};

class ContactCardPlacementTest : public ModuleUiTest {
 protected:
  void SetUp() override {
    ModuleUiTest::SetUp();
    anna = sim->contactService()->addPerson("anna@quillo.example");
  }
  // The card placed for a row of `anchor` from `top` to `bottom`.
  bool place(const RECT& anchor, LONG top, LONG bottom, std::shared_ptr<QuilloSelectionContextStruct> context,
             int dpi = 96) {
    // The parameter hides the fixture's member of the same name, so this-> is needed to reach the
    // module's context.
    card = std::make_shared<ContactCardController>(nullptr, this->context);
    view = std::make_shared<SizedCardView>();
    view->dpi = dpi;
    card->setContactCardView(view);
    card->setContactCardExternal(std::make_shared<ContactCardExternalImpl>(this->context));
    const RECT row{anchor.left, top, anchor.right, bottom};
    card->OnContactHovered(anna, &row, 0, std::move(context), &anchor);
    // After a false return the tests do not read position and arrow, which may still hold an
    // earlier result.
    return card->calculatedContactCard(position, arrow);
  }
  static std::shared_ptr<QuilloSelectionContextStruct> screen(
      std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> extra = {}) {
    auto context = std::make_shared<QuilloSelectionContextStruct>();
    for (auto [key, value] : {std::pair{L"ScreenRect.left", L"0"},
                              {L"ScreenRect.top", L"0"},
                              {L"ScreenRect.right", L"1920"},
                              {L"ScreenRect.bottom", L"1080"}})
      context->SetProperty(key, value);
    for (auto [key, value] : extra) context->SetProperty(key, value);
    return context;
  }

  std::shared_ptr<OndraUnified::Contact> anna;
  std::shared_ptr<ContactCardController> card;
  std::shared_ptr<SizedCardView> view;
  std::pair<int, int> position, arrow;
};

// Left to right, the card tries the right side first and needs its width and 12 more there: from
// 1606 to 1920 are 314, enough for 302 + 12, from 1607 just 313. The left side needs the bare 302.
// Right to left, the left side comes first.
TEST_F(ContactCardPlacementTest, SidesClampsAndScales) {
  const struct {
    const char* name;
    const wchar_t* language;
    // The anchor gives x: 912 flush on its right, or 600 - 302 - 3 = 295 on its left. Right to
    // left it is 600 - 302 + 3 = 301 on the left and 400 + 1 = 401 on the right.
    RECT anchor;
    // The row gives y. For 20 to 60 the middle is 40, and 40 - 200 = -160 is raised to 5; the
    // arrow makes up the 165 moved, 178 - 165 = 13. For 1000 to 1040, 820 is lowered to 1080 - 417
    // - 5 = 658, and the arrow goes down by 162 to 340.
    LONG top, bottom;
    // Near the bottom at 144, 920 - 300 = 620 is lowered to 1080 - 626 - 5 = 449, and the arrow
    // moves by those 171 from 178 to 349.
    int dpi;
    // For "up", x is the anchor's middle less half the card, 756 - 151 = 605, and y is the
    // anchor's bottom and 3 more, 133. The comparison minds the case.
    const wchar_t* direction;  // "ContactRect.direction", null: absent
    bool placed;
    // For the row at 1076 to 1080 the arrow would be at 178 + 220 = 398 and is cut to 417 - 20 =
    // 397. cardSide is 2 right of the anchor and 3 left of it, swapped for right to left, and 1
    // for "up".
    int x, y, arrowY, cardSide;
  } cases[] = {
      {"room both sides: right, flush with the anchor",
       L"en-US",
       {600, 100, 912, 900},
       400,
       440,
       96,
       nullptr,
       true,
       912,
       220,
       178,
       2},
      {"right to left: left, overlapping by 3",
       L"ar-SA",
       {600, 100, 912, 900},
       400,
       440,
       96,
       nullptr,
       true,
       301,
       220,
       178,
       2},
      {"W + 11 on the right is not enough",
       L"en-US",
       {600, 100, 1607, 900},
       400,
       440,
       96,
       nullptr,
       true,
       295,
       220,
       178,
       3},
      {"W + 12 on the right is", L"en-US", {600, 100, 1606, 900}, 400, 440, 96, nullptr, true, 1606, 220, 178, 2},
      {"exactly W on the left is enough",
       L"en-US",
       {302, 100, 1607, 900},
       400,
       440,
       96,
       nullptr,
       true,
       -3,
       220,
       178,
       3},
      {"right to left, no room left: right, 1 apart",
       L"he",
       {100, 100, 400, 900},
       400,
       440,
       96,
       nullptr,
       true,
       401,
       220,
       178,
       3},
      {"no room on either side", L"en-US", {301, 100, 1607, 900}, 400, 440, 96, nullptr, false, 0, 0, 0, 0},
      // At 144 DPI the offset is 300, the gap 5 (4.5 rounds up), the height 626; 12 and 5 stay.
      {"144 DPI on the left", L"en-US", {600, 100, 1607, 900}, 400, 440, 144, nullptr, true, 293, 120, 178, 3},
      {"144 DPI: the reserve stays 12",
       L"en-US",
       {600, 100, 1606, 900},
       400,
       440,
       144,
       nullptr,
       true,
       1606,
       120,
       178,
       2},
      {"144 DPI near the bottom", L"en-US", {600, 100, 912, 1080}, 900, 940, 144, nullptr, true, 912, 449, 349, 2},
      {"near the top: 5 below it, the arrow moves up",
       L"en-US",
       {600, 0, 912, 900},
       20,
       60,
       96,
       nullptr,
       true,
       912,
       5,
       13,
       2},
      {"at the top: the arrow stops at 0", L"en-US", {600, 0, 912, 900}, 0, 10, 96, nullptr, true, 912, 5, 0, 2},
      {"near the bottom: 5 above it, the arrow moves down",
       L"en-US",
       {600, 100, 912, 1080},
       1000,
       1040,
       96,
       nullptr,
       true,
       912,
       658,
       340,
       2},
      {"at the bottom: the arrow stops at height - 20",
       L"en-US",
       {600, 100, 912, 1080},
       1076,
       1080,
       96,
       nullptr,
       true,
       912,
       658,
       397,
       2},
      {"up: centred below the anchor", L"en-US", {600, 100, 912, 130}, 100, 130, 96, L"up", true, 605, 133, 178, 1},
      {"Up is not up", L"en-US", {600, 100, 912, 900}, 400, 440, 96, L"Up", true, 912, 220, 178, 2},
      {"a row below the screen", L"en-US", {600, 100, 912, 1200}, 1070, 1090, 96, nullptr, false, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for every case before place(), so that none inherits a right-to-left language from
    // the case before.
    runtime.settings().uiLanguage = c.language;
    auto context = c.direction ? screen({{L"ContactRect.direction", c.direction}}) : screen();
    ASSERT_EQ(place(c.anchor, c.top, c.bottom, context, c.dpi), c.placed);
    if (!c.placed) {
      EXPECT_EQ(runtime.logMessages(5).back(),
                L"ContactCard: There is not enough space to display Contact Card window");
      EXPECT_EQ(view->cardSide, 0) << "nothing changes";
      continue;
    }
    EXPECT_EQ(position, (std::pair{c.x, c.y}));
    // The arrow's x is -9 in every placed case; its y alone follows the row.
    EXPECT_EQ(arrow, (std::pair{-9, c.arrowY}));
    EXPECT_EQ(view->cardSide, c.cardSide);
  }
}

TEST_F(ContactCardPlacementTest, TheScreenIsTheContextsElseTheHubsMonitor) {
  const RECT anchor{600, 100, 912, 900};
  EXPECT_FALSE(place(anchor, 400, 440, std::make_shared<QuilloSelectionContextStruct>())) << "no monitor";

  // The context is as empty as before, so the monitor alone makes the placement possible.
  placeHubOnMonitor(anchor);
  ASSERT_TRUE(place(anchor, 400, 440, std::make_shared<QuilloSelectionContextStruct>()));
  EXPECT_EQ(position.first, 912);

  // A screen of the context's own wins over the hub's monitor; absent edges count as 0.
  auto narrow = std::make_shared<QuilloSelectionContextStruct>();
  narrow->SetProperty(L"ScreenRect.left", L"0");
  narrow->SetProperty(L"ScreenRect.right", L"1000");
  narrow->SetProperty(L"ScreenRect.bottom", L"1080");
  // The context's screen ends at 1000, which leaves 88 right of the anchor, so the card goes left,
  // to 600 - 302 - 3 = 295.
  ASSERT_TRUE(place(anchor, 400, 440, narrow));
  EXPECT_EQ(position.first, 295) << "no room right of the anchor within the context's screen";
}

}  // namespace
