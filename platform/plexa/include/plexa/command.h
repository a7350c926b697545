// A named host command: run by name by the host, by other plug-ins or by the module itself with
// a selection context (possibly empty). Owned by the command manager between addCommand and
// removeCommandByName.
#pragma once

#include <memory>
#include <string>

struct QuilloSelectionContextStruct;

namespace plexa {

class Command {
 public:
  virtual ~Command() = default;
  virtual void execute(std::shared_ptr<QuilloSelectionContextStruct> context) = 0;
  virtual bool isEnabled() { return true; }
  virtual std::string getName() const = 0;
};

}  // namespace plexa
