// Contact photos and the callback through which they arrive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ondra/fwd.h"
#include "ondra/unified.h"

namespace OndraUnified {

namespace PhotoFileTypeEnum {
enum PhotoFileType { Unknown = 0, Jpeg = 1, Png = 2, Gif = 3, Bmp = 4, Raw = 5 };
}

class ContactPhoto {
 public:
  ContactPhoto(std::string representationId, std::vector<std::uint8_t> data, bool placeholder = false,
               PhotoFileTypeEnum::PhotoFileType fileType = PhotoFileTypeEnum::Unknown, bool ignored = false)
      : m_representationId(std::move(representationId)),
        m_data(std::move(data)),
        m_placeholder(placeholder),
        m_fileType(fileType),
        m_ignored(ignored) {}
  virtual ~ContactPhoto() = default;

  const std::string& getRepresentationId() const { return m_representationId; }
  // A placeholder stands in for a contact without a picture.
  bool isPlaceholder() const { return m_placeholder; }
  const std::vector<std::uint8_t>& getData() const { return m_data; }
  std::size_t getDataSize() const { return m_data.size(); }
  // True when the photo is only a progress report that listeners should not show.
  bool shouldBeIgnored() const { return m_ignored; }
  PhotoFileTypeEnum::PhotoFileType getFileType() const { return m_fileType; }

 private:
  std::string m_representationId;
  std::vector<std::uint8_t> m_data;
  bool m_placeholder;
  PhotoFileTypeEnum::PhotoFileType m_fileType;
  bool m_ignored;
};

class ContactPhotoCallback : public UnifiedCallback {
 public:
  std::string getTypeName() const override { return "ContactPhotoCallback"; }
  // The photo of a requested representation arrived.
  virtual void OnContactPhotoRetrieved(const std::shared_ptr<Contact>& contact,
                                       const std::shared_ptr<ContactPhoto>& photo) = 0;
  // The contact's photo changed; the listener asks again through Contact::handlePhotoEvent.
  virtual void OnContactPhotoEvent(const std::shared_ptr<Contact>& contact) = 0;
};

}  // namespace OndraUnified
