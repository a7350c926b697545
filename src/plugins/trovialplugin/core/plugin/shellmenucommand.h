// One shell-menu command as the plug-in offers it to the host: its label, its host id and its
// command name. The record owns both texts; a copy copies them. A target-group item of "Move to
// group" or "Copy to group" is a record too, labelled with the group's id text.
#pragma once

#include <string>
#include <utility>

#include "win32/oleauto.h"

class ShellMenuCommand {
 public:
  ShellMenuCommand() = default;
  ShellMenuCommand(LONG commandId, const std::wstring& commandName, const std::wstring& commandLabel) {
    assign(commandId, commandName, commandLabel);
  }
  ShellMenuCommand(const ShellMenuCommand& other) : id(other.id), label(copy(other.label)), name(copy(other.name)) {}
  ShellMenuCommand(ShellMenuCommand&& other) noexcept
      : id(std::exchange(other.id, -1)),
        label(std::exchange(other.label, nullptr)),
        name(std::exchange(other.name, nullptr)) {}
  ShellMenuCommand& operator=(ShellMenuCommand other) noexcept {
    std::swap(id, other.id);
    std::swap(label, other.label);
    std::swap(name, other.name);
    return *this;
  }
  ~ShellMenuCommand() {
    SysFreeString(label);
    SysFreeString(name);
  }

  // Sets the id and replaces both texts with copies.
  void assign(LONG commandId, const std::wstring& commandName, const std::wstring& commandLabel) {
    ShellMenuCommand fresh;
    fresh.id = commandId;
    fresh.name = SysAllocStringLen(commandName.data(), static_cast<UINT>(commandName.size()));
    fresh.label = SysAllocStringLen(commandLabel.data(), static_cast<UINT>(commandLabel.size()));
    *this = std::move(fresh);
  }
  std::wstring labelText() const { return label ? std::wstring(label, SysStringLen(label)) : std::wstring(); }
  // A command that was never registered (id -1) is never offered and matches nothing.
  bool matches(LONG itemId) const { return id != -1 && id == itemId; }

  LONG id = -1;
  BSTR label = nullptr;
  BSTR name = nullptr;

 private:
  static BSTR copy(BSTR text) { return text ? SysAllocStringLen(text, SysStringLen(text)) : nullptr; }
};
