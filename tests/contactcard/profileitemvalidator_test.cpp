// The custom-contact field validators: each one's code for empty, malformed, duplicate, own and
// valid texts, and whether it asked the framework for a duplicate.
#include "contactcard/profileitemvalidator.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ondra/sim/simcontact.h"

namespace {

// A contact whose duplicate answers are given by the test, recording every question.
class DuplicateRecordingContact : public ondrasim::SimContact {
 public:
  DuplicateRecordingContact() : SimContact({}, "new@quillo.example") {}
  bool findDuplicateContact(const std::string& value, int kind) const override {
    asked.emplace_back(value, kind);
    return taken.count({value, kind}) > 0;
  }
  std::set<std::pair<std::string, int>> taken;
  mutable std::vector<std::pair<std::string, int>> asked;
};

constexpr const char* kOwn = "me@quillo.example";

TEST(ProfileItemValidatorTest, EachValidatorGivesItsCodeAndAsksOnlyWhereItShould) {
  enum Kind { Uri, Email, Number, Name };
  struct Case {
    Kind kind;
    std::string text;
    int code;
    bool asked;  // whether the framework was asked for a duplicate
  } cases[] = {
      {Uri, "", 0, true},  // empty is valid, but the lookup still runs with the empty text
      {Uri, "not an address", 2, false},
      {Uri, "@quillo.example", 2, false},
      {Uri, "taken@quillo.example", 4, true},
      {Uri, kOwn, 0, true},  // the own address only counts for e-mail
      {Uri, "anna@quillo.example/desk", 0, true},
      {Email, "", 0, false},
      {Email, "anna@", 2, false},
      {Email, "anna@@quillo.example", 2, false},
      {Email, "taken@quillo.example", 4, true},
      {Email, kOwn, 4, false},  // the user's own address, though no other contact has it
      {Email, "anna@quillo.example", 0, true},
      {Number, "", 0, true},
      {Number, "not a number at all", 0, true},  // never rejected for its form
      {Number, "+1 555 0100", 5, true},
      {Number, "+1 555 0199", 0, true},
      {Name, "", 0, false},
      {Name, "taken@quillo.example", 0, false},
  };
  const int kinds[] = {OndraUnified::DuplicateKindEnum::ChatAddress, OndraUnified::DuplicateKindEnum::EmailAddress,
                       OndraUnified::DuplicateKindEnum::PhoneNumber, -1};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "validator " << c.kind << " text \"" << c.text << "\"");
    auto contact = std::make_shared<DuplicateRecordingContact>();
    contact->taken = {
        {"taken@quillo.example", kinds[Uri]}, {"taken@quillo.example", kinds[Email]}, {"+1 555 0100", kinds[Number]}};
    std::unique_ptr<ProfileItemValidator> validator;
    switch (c.kind) {
      case Uri:
        validator = std::make_unique<CustomContacUriValidator>(contact);
        break;
      case Email:
        validator = std::make_unique<CustomContactEmailValidator>(contact, kOwn);
        break;
      case Number:
        validator = std::make_unique<CustomContacNumberValidator>(contact);
        break;
      case Name:
        validator = std::make_unique<CustomContactDisplayNameValidator>(contact);
        break;
    }
    EXPECT_EQ(validator->Validate(c.text), c.code == 0);
    EXPECT_EQ(validator->GetErrorCode(), c.code);
    if (c.asked) {
      EXPECT_EQ(contact->asked, (std::vector<std::pair<std::string, int>>{{c.text, kinds[c.kind]}}));
    } else {
      EXPECT_TRUE(contact->asked.empty());
    }
  }
}

TEST(ProfileItemValidatorTest, TheCodeFollowsTheLastTextAndOnlyTheNameIsRequired) {
  auto contact = std::make_shared<DuplicateRecordingContact>();
  CustomContactEmailValidator email(contact, kOwn);
  EXPECT_EQ(email.GetErrorCode(), 0);
  email.Validate("bad");
  EXPECT_EQ(email.GetErrorCode(), 2);
  email.Validate("good@quillo.example");
  EXPECT_EQ(email.GetErrorCode(), 0);

  EXPECT_FALSE(CustomContacUriValidator(contact).IsRequired());
  EXPECT_FALSE(email.IsRequired());
  EXPECT_FALSE(CustomContacNumberValidator(contact).IsRequired());
  EXPECT_TRUE(CustomContactDisplayNameValidator(contact).IsRequired());
}

TEST(ProfileItemValidatorTest, WithoutAContactNothingIsADuplicate) {
  CustomContacNumberValidator number(nullptr);
  EXPECT_TRUE(number.Validate("+1 555 0100"));
  CustomContactEmailValidator email(nullptr, "");
  EXPECT_TRUE(email.Validate("anna@quillo.example"));
}

}  // namespace
