// Search areas: the places in the host's windows (the hub, conversation windows, dialogs) where
// a plug-in puts a search box. The host asks the plug-in through IQuilloSearchArea; every box
// reports its events to the host's IQuilloSearchAreaEvents, and the host passes the events of
// every area on to the plug-in's IQuilloSearchAreaEvents (same identifier and operation order).
// Every operation answers S_OK. Shared references passed by value belong to the receiver; BSTR
// arguments stay the caller's. The first argument of every event is the area id.
#pragma once

#include <memory>
#include <string>

#include "win32/com.h"
#include "win32/oleauto.h"

struct QuilloSelectionContextStruct;

namespace ondra {
class SecureString;
}

// The host's filter of search results for one area (opaque to the plug-in).
class ResultFilter;

// {6D0E93A4-27C1-4B8F-8D16-A5F04E7B2C91}
inline constexpr IID IID_IQuilloSearchArea = {
    0x6d0e93a4, 0x27c1, 0x4b8f, {0x8d, 0x16, 0xa5, 0xf0, 0x4e, 0x7b, 0x2c, 0x91}};
// {B8F15C27-60D4-4E3A-92A8-3C7D1E05F6B4}
inline constexpr IID IID_IQuilloSearchAreaEvents = {
    0xb8f15c27, 0x60d4, 0x4e3a, {0x92, 0xa8, 0x3c, 0x7d, 0x1e, 0x05, 0xf6, 0xb4}};

using SharedSecureText = std::shared_ptr<const ondra::SecureString>;

struct IQuilloSearchArea : IUnknown {
  virtual HRESULT InsertSearchBox(ULONG areaId, HWND parent, BSTR areaName, BSTR promptText, LONG areaType, BOOL focus,
                                  std::shared_ptr<ResultFilter> filter, BSTR scopeText, HWND owner,
                                  BOOL alternateSearch) = 0;
  virtual HRESULT RemoveSearchBox(ULONG areaId) = 0;
  virtual HRESULT hideSearchOverlay(ULONG areaId) = 0;
  virtual HRESULT populateSearchBox(ULONG areaId, std::shared_ptr<QuilloSelectionContextStruct> selection) = 0;
  virtual HRESULT SetSearchBoxFocus(ULONG areaId, BOOL focus) = 0;
  virtual HRESULT SetSearchBoxPromptText(ULONG areaId, BSTR promptText, std::string hint) = 0;
  virtual HRESULT redrawSearchBox(ULONG areaId, LONG left, LONG top, LONG extraWidth, LONG fourth) = 0;
  virtual HRESULT setSearchBoxTypingEnabled(ULONG areaId, BOOL enabled) = 0;
  virtual HRESULT addSearchOverlayButton(ULONG areaId, LONG a, LONG b, LONG c, LONG d, LONG e) = 0;
  virtual HRESULT removeSearchOverlayButton(ULONG areaId, LONG buttonId) = 0;
  virtual HRESULT enableSearchBoxCallButton() = 0;
  virtual HRESULT disableSearchBoxCallButton() = 0;
  virtual HRESULT enableSearchCalls() = 0;
  virtual HRESULT disableSearchCalls() = 0;
  virtual HRESULT activateSearchBoxSelection(ULONG areaId, std::shared_ptr<QuilloSelectionContextStruct> selection) = 0;

 protected:
  ~IQuilloSearchArea() = default;
};

struct IQuilloSearchAreaEvents : IUnknown {
  virtual HRESULT onSearchSelectionChanged(ULONG areaId, std::shared_ptr<QuilloSelectionContextStruct> selection) = 0;
  virtual HRESULT onSearchItemActivated(ULONG areaId, std::shared_ptr<QuilloSelectionContextStruct> selection) = 0;
  virtual HRESULT onSearchBoxFocusChanged(ULONG areaId, BOOL focused) = 0;
  virtual HRESULT onSearchOverlayVisibilityChanged(ULONG areaId, BOOL visible) = 0;
  virtual HRESULT onSearchBoxEscape(ULONG areaId) = 0;
  virtual HRESULT onSearchBoxStateChanged(ULONG areaId, BOOL flag) = 0;
  virtual HRESULT onSearchItemsInserted(ULONG areaId, std::shared_ptr<QuilloSelectionContextStruct> selection) = 0;
  virtual HRESULT onPreActionEnter(ULONG areaId, std::shared_ptr<QuilloSelectionContextStruct> selection) = 0;
  virtual HRESULT onSearchBoxInserted(ULONG areaId, BSTR areaName, BSTR scopeText) = 0;
  virtual HRESULT onSearchBoxRemoved(ULONG areaId) = 0;
  virtual HRESULT onSearchCustomButtonClicked(ULONG areaId, LONG buttonId, SharedSecureText text) = 0;
  virtual HRESULT onSearchTextChanged(ULONG areaId, SharedSecureText text) = 0;
  virtual HRESULT onSearchCallButtonClicked(ULONG areaId, SharedSecureText text) = 0;
  virtual HRESULT reservedSearchEvent1(ULONG areaId, LONG value) = 0;
  virtual HRESULT reservedSearchEvent2() = 0;
  virtual HRESULT reservedSearchEvent3() = 0;
  virtual HRESULT onSearchBoxKeyDown(ULONG areaId, UINT virtualKey, LPARAM keyData) = 0;

 protected:
  ~IQuilloSearchAreaEvents() = default;
};

WIN32_DECLARE_IID(IQuilloSearchArea, IID_IQuilloSearchArea);
WIN32_DECLARE_IID(IQuilloSearchAreaEvents, IID_IQuilloSearchAreaEvents);
