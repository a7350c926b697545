// Rich text controls: a text that may hold links, written <A href="N">text</A>. A click on a
// control that shows a link notifies its parent with the link's number as the notification code
// (WM_COMMAND(MAKEWPARAM(id, N), hwnd)); the control draws the text without its markup, the links
// in the rich colour (TUVIM_RICHCOLOR) when one was given.
#include <cwchar>

#include "internal.h"
#include "tuvi/app.h"
#include "win32/window.h"

namespace tuvi::detail {

namespace {

struct RichText {
  std::wstring shown;
  int link = -1;  // the first link's number; -1 when the text holds none
};

// The five XML entities, as the module writes them into link texts.
std::wstring decodeEntities(const std::wstring& text) {
  static const std::pair<const wchar_t*, wchar_t> kEntities[] = {
      {L"&amp;", L'&'}, {L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&quot;", L'"'}, {L"&apos;", L'\''}};
  std::wstring out;
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == L'&') {
      for (const auto& [name, c] : kEntities) {
        if (text.compare(i, std::wcslen(name), name) == 0) {
          out += c;
          i += std::wcslen(name);
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

RichText parseRich(const std::wstring& text) {
  RichText r;
  std::wstring plain;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 9, L"<A href=\"") == 0) {
      std::size_t end = text.find(L"\">", i + 9);
      if (end != std::wstring::npos) {
        if (r.link < 0) r.link = static_cast<int>(std::wcstol(text.c_str() + i + 9, nullptr, 10));
        i = end + 2;
        continue;
      }
    }
    if (text.compare(i, 4, L"</A>") == 0) {
      i += 4;
      continue;
    }
    plain += text[i++];
  }
  r.shown = decodeEntities(plain);
  return r;
}

class RichControl : public Control {
 public:
  bool drawsText() const override { return false; }

  bool handle(HWND h, Node&, UINT msg, WPARAM wParam, LPARAM, LRESULT& result) override {
    result = 0;
    switch (msg) {
      case WM_LBUTTONDOWN:
        return true;
      case WM_LBUTTONUP:
        click(h);
        return true;
      case WM_KEYDOWN:
        if (wParam != VK_RETURN) return false;
        click(h);
        return true;
      default:
        return false;
    }
  }

  void paintUnder(HWND h, Node& n, QX::CTuviDC& dc, const QXRectF& r) override {
    RichText rich = parseRich(windowText(h));
    if (rich.shown.empty()) return;
    DWORD color = rich.link >= 0 && n.richColor ? n.richColor : n.textColor;
    dc.DrawText(rich.shown, r, n.font, color, n.textFormat ? n.textFormat : defaultTextFormat());
  }

  void describe(const Node& n, std::wstring& line) const override {
    RichText rich = parseRich(windowText(n.hwnd));
    if (rich.link >= 0) line += L" link=\"" + rich.shown + L"\"";
  }

 private:
  static void click(HWND h) {
    if (!IsWindowEnabled(h)) return;
    RichText rich = parseRich(windowText(h));
    if (rich.link >= 0) notifyParent(h, static_cast<WORD>(rich.link));
  }
};

const ControlRegistration registration{{Kind::Rich}, [] { return std::unique_ptr<Control>(new RichControl); }};

}  // namespace

}  // namespace tuvi::detail
