#include "import/contactsfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace {

// Closes the descriptor on every way out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return m_fd; }

 private:
  int m_fd;
};

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Decodes UTF-16 after its mark; an unpaired surrogate becomes U+FFFD and the text goes on, as
// it does for plain UTF-8. A last odd byte is no character.
void readUtf16AsUtf8(const std::string& bytes, bool bigEndian, std::string& text) {
  auto unit = [&](std::size_t at) -> char32_t {
    auto hi = static_cast<unsigned char>(bytes[bigEndian ? at : at + 1]);
    auto lo = static_cast<unsigned char>(bytes[bigEndian ? at + 1 : at]);
    return static_cast<char32_t>(hi << 8 | lo);
  };
  text.reserve(bytes.size() * 3 / 2);
  std::size_t at = 2;
  while (at + 1 < bytes.size()) {
    char32_t c = unit(at);
    at += 2;
    if (c >= 0xD800 && c <= 0xDBFF && at + 1 < bytes.size()) {
      char32_t low = unit(at);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        at += 2;
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      }
    }
    appendUtf8(text, c);  // a lone surrogate is written as U+FFFD
  }
}

// Copies UTF-8 after its mark; each byte that starts no valid sequence (overlong forms,
// surrogates and values past U+10FFFF included) becomes U+FFFD and the text goes on.
void readUtf8AsUtf8(const std::string& bytes, std::string& text) {
  text.reserve(bytes.size());
  std::size_t at = 3;
  while (at < bytes.size()) {
    auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
      // Runs of ASCII, the bulk of a contacts file, are copied at once.
      std::size_t stop = at + 1;
      while (stop < bytes.size() && static_cast<unsigned char>(bytes[stop]) < 0x80) ++stop;
      text.append(bytes, at, stop - at);
      at = stop;
      continue;
    }
    std::size_t count = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    bool valid = count != 0 && at + count <= bytes.size();
    char32_t c = valid ? lead & (0x7F >> count) : 0;
    for (std::size_t i = 1; valid && i < count; ++i) {
      auto next = static_cast<unsigned char>(bytes[at + i]);
      valid = (next & 0xC0) == 0x80;
      c = c << 6 | (next & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (valid && (c < kLeast[count] || c > 0x10FFFF || isSurrogate(c))) valid = false;
    if (!valid) {
      appendUtf8(text, 0xFFFD);
      ++at;
      continue;
    }
    text.append(bytes, at, count);
    at += count;
  }
}

std::string wideToUtf8(const std::wstring& wide) {
  std::string out;
  for (wchar_t c : wide) appendUtf8(out, static_cast<char32_t>(c));
  return out;
}

}  // namespace

void appendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || isSurrogate(c)) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

ParseResult readContactsFile(const std::wstring& path, std::string& bytes) {
  return readContactsFile(wideToUtf8(path), bytes);
}

ParseResult readContactsFile(const std::string& utf8Path, std::string& bytes) {
  bytes.clear();
  // Non-blocking so that a named pipe given as the path cannot hang the UI thread on open.
  FileDescriptor file(::open(utf8Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return PARSE_RESULT_FAILURE;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return PARSE_RESULT_FAILURE;
  if (static_cast<unsigned long long>(info.st_size) >= kContactsFileSizeLimit) return PARSE_RESULT_FILE_TOO_LARGE;

  // The length asked above may be stale, or 0 for a file the system does not measure (a /proc
  // file): the limit holds on the bytes that arrive. One byte past the most allowed tells a file
  // at the limit from one just under it. The buffer starts at the reported size (or a page) and
  // doubles, so a small file costs no more than its bytes.
  constexpr std::size_t kMostRead = kContactsFileSizeLimit - 1;
  constexpr std::size_t kFirstRead = 4096;
  const auto reported = static_cast<std::size_t>(info.st_size);
  std::string buffer(reported > 0 ? reported + 1 : kFirstRead, '\0');
  std::size_t got = 0;
  for (;;) {
    if (got == buffer.size()) {
      if (got > kMostRead) return PARSE_RESULT_FILE_TOO_LARGE;
      buffer.resize(std::min(buffer.size() * 2, kContactsFileSizeLimit));
    }
    ssize_t n = ::read(file.get(), buffer.data() + got, buffer.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return PARSE_RESULT_FAILURE;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > kMostRead) return PARSE_RESULT_FILE_TOO_LARGE;
  buffer.resize(got);
  bytes = std::move(buffer);
  return PARSE_RESULT_SUCCESS;
}

bool decodeCsvText(const std::string& bytes, std::string& text) {
  text.clear();
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const std::size_t n = bytes.size();
  if (n >= 4 && ((at(0) == 0x00 && at(1) == 0x00 && at(2) == 0xFE && at(3) == 0xFF) ||
                 (at(0) == 0xFE && at(1) == 0xFF && at(2) == 0x00 && at(3) == 0x00)))
    return false;
  if (n >= 2 && ((at(0) == 0xFE && at(1) == 0xFF) || (at(0) == 0xFF && at(1) == 0xFE))) {
    readUtf16AsUtf8(bytes, at(0) == 0xFE, text);
  } else if (n >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
    readUtf8AsUtf8(bytes, text);
  } else {
    text = bytes;
  }
  return true;
}
