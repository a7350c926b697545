// A voicemail recipient found by a voicemail-contact search.
#pragma once

#include <string>
#include <utility>

namespace OndraUnified {

class VoicemailContact {
 public:
  // The texts are taken by value and moved in, so passing temporaries copies nothing. Name and
  // first detail are required, the last two default to empty.
  VoicemailContact(std::string name, std::string detail1, std::string detail2 = {}, std::string detail3 = {})
      : m_name(std::move(name)),
        m_detail1(std::move(detail1)),
        m_detail2(std::move(detail2)),
        m_detail3(std::move(detail3)) {}
  virtual ~VoicemailContact() = default;
  // The getters answer references into this object, so copy a text that must outlive the contact.
  const std::string& getName() const { return m_name; }
  const std::string& getDetail1() const { return m_detail1; }  // the mailbox number
  const std::string& getDetail2() const { return m_detail2; }
  const std::string& getDetail3() const { return m_detail3; }

 private:
  std::string m_name;
  std::string m_detail1;
  std::string m_detail2;
  std::string m_detail3;
};

}  // namespace OndraUnified
