// Basic Win32 scalar types, handles, geometry records and HRESULT codes.
// Our own stand-in for the subset of the Windows SDK that the module uses on Linux.
// Wide text is wchar_t (UTF-32 here); HRESULT values are the Windows values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using ULONG = std::uint32_t;
using LONG = std::int32_t;
using INT = int;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using BOOL = std::int32_t;
using BOOLEAN = BYTE;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using FLOAT = float;
using CHAR = char;
using WCHAR = wchar_t;
using OLECHAR = wchar_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using PCWSTR = const wchar_t*;
using LPOLESTR = wchar_t*;
using LPCOLESTR = const wchar_t*;
using UINT_PTR = std::uintptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using INT_PTR = std::intptr_t;
using SIZE_T = std::size_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using HRESULT = std::int32_t;
using LCID = DWORD;
using LPVOID = void*;
using LPCVOID = const void*;
using HANDLE = void*;
using ATOM = WORD;
using COLORREF = DWORD;

#ifndef TRUE
// BOOL is a 32-bit integer rather than bool, so a function may answer true with a value other than
// 1; test for nonzero instead of comparing with TRUE.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Handles are distinct pointer types holding small values, as on Windows.
#define QUILLO_DECLARE_HANDLE(name) \
  struct name##__;                  \
  using name = name##__*
// The tag structs are declared but never defined, so a handle can't be dereferenced and passing an
// HDC where an HWND is wanted does not compile. A handle still converts implicitly to void*, which
// is how an HFONT passes as an HGDIOBJ.
QUILLO_DECLARE_HANDLE(HWND);
QUILLO_DECLARE_HANDLE(HINSTANCE);
QUILLO_DECLARE_HANDLE(HHOOK);
QUILLO_DECLARE_HANDLE(HDC);
QUILLO_DECLARE_HANDLE(HFONT);
QUILLO_DECLARE_HANDLE(HBITMAP);
QUILLO_DECLARE_HANDLE(HBRUSH);
QUILLO_DECLARE_HANDLE(HICON);
QUILLO_DECLARE_HANDLE(HMENU);
QUILLO_DECLARE_HANDLE(HMONITOR);
QUILLO_DECLARE_HANDLE(HKL);
using HMODULE = HINSTANCE;
using HCURSOR = HICON;
using HGDIOBJ = void*;

struct POINT {
  LONG x;
  LONG y;
};
struct SIZE {
  LONG cx;
  LONG cy;
};
// As on Windows, right and bottom lie just outside the rectangle: the width is right - left and
// the height bottom - top, with no + 1.
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;

constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
// The mask after the shift matters where DWORD_PTR has 64 bits: it drops bits 32 and up.
constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// Both halves are widened to DWORD first; a bare WORD would be promoted to signed int, and
// shifting a high word of 0x8000 or more would reach its sign bit. MAKELONG(0x5678, 0x1234) is
// 0x12345678.
constexpr LONG MAKELONG(WORD lo, WORD hi) {
  return static_cast<LONG>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
// The step through DWORD stops sign extension: a high word of 0x8000 gives 0x80000000 and leaves
// the upper half of a 64-bit WPARAM zero.
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(lo, hi))); }
// Unlike MAKEWPARAM this keeps the sign of the LONG, so two words of 0xFFFF give -1.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }
// The cast through SHORT restores negative coordinates, which occur left of or above the origin: a
// low word of 0xFFFB reads as -5, where LOWORD alone would give 65531.
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<int>(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(l)))); }
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<int>(static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(l)))); }
// Red is the lowest byte, the reverse of the usual web order: RGB(0x12, 0x34, 0x56) is 0x00563412.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}

// HRESULT codes used by the module (values as on Windows).
inline constexpr HRESULT S_OK = 0;
// A success code despite its name: SUCCEEDED(S_FALSE) is true, so comparing with S_OK is a
// stricter test than SUCCEEDED.
inline constexpr HRESULT S_FALSE = 1;
// The failure codes have the top bit set; written as unsigned literals and cast to 32-bit signed,
// they become negative, which is what FAILED tests.
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
inline constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001u);
// A different value from E_POINTER, so a caller that compares exact codes must not treat the two
// as one.
inline constexpr HRESULT STG_E_INVALIDPOINTER = static_cast<HRESULT>(0x80030009u);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
