// The host's filter of search results for one search area: handed to the plug-in with the area
// and held by it weakly. The host decides what it refuses; the plug-in only asks.
#pragma once

#include <memory>

struct QuilloSelectionContextStruct;

class ResultFilter {
 public:
  virtual ~ResultFilter() = default;
  // A selection of one entry for one found contact: true when the contact may be listed.
  virtual bool isResultAllowed(std::shared_ptr<QuilloSelectionContextStruct> selection) = 0;
};
