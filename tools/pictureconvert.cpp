// Converts a picture file into PNG or JPEG through the imaging stand-in, as the module's own
// pictures are made: pictureconvert IN OUT FORMAT (0 PNG, 1 JPEG). Built and run by
// tools/make_pictures.py.
#include <cstdio>
#include <string>

#include "win32/imaging.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: pictureconvert IN OUT FORMAT\n");
    return 2;
  }
  auto wide = [](const std::string& text) { return std::wstring(text.begin(), text.end()); };
  CWicBitmap bitmap;
  HRESULT hr = bitmap.createFromFile(wide(argv[1]));
  if (SUCCEEDED(hr)) hr = bitmap.saveToFile(wide(argv[2]), std::stoi(argv[3]));
  if (FAILED(hr)) {
    std::fprintf(stderr, "pictureconvert: %s: 0x%08X\n", argv[1], static_cast<unsigned>(hr));
    return 1;
  }
  return 0;
}
