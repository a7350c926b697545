// One shell-menu command as the plug-in offers it to the host: its label, its host id and its
// command name. The record owns both texts; a copy copies them. A target-group item of "Move to
// group" or "Copy to group" is a record too, labelled with the group's id text.
#pragma once

#include <string>
#include <utility>

#include "core/bstrtext.h"
#include "win32/scopedbstr.h"

class ShellMenuCommand {
 public:
  ShellMenuCommand() = default;
  ShellMenuCommand(LONG commandId, const std::wstring& commandName, const std::wstring& commandLabel)
      : id(commandId), label(bstrCopy(commandLabel)), name(bstrCopy(commandName)) {}
  ShellMenuCommand(const ShellMenuCommand& other) = default;
  // A moved-from record is unregistered again.
  ShellMenuCommand(ShellMenuCommand&& other) noexcept
      : id(std::exchange(other.id, -1)), label(std::move(other.label)), name(std::move(other.name)) {}
  ShellMenuCommand& operator=(ShellMenuCommand other) noexcept {
    std::swap(id, other.id);
    std::swap(label, other.label);
    std::swap(name, other.name);
    return *this;
  }

  // Sets the id and replaces both texts with copies.
  void assign(LONG commandId, const std::wstring& commandName, const std::wstring& commandLabel) {
    *this = ShellMenuCommand(commandId, commandName, commandLabel);
  }
  std::wstring labelText() const { return bstrText(label.get()); }
  // A command that was never registered (id -1) is never offered and matches nothing.
  bool matches(LONG itemId) const { return id != -1 && id == itemId; }

  LONG id = -1;
  win32::ScopedBstr label;
  win32::ScopedBstr name;
};
