// What a paging result list asks of its box: the hub box answers it with the next page of people
// or bots.
#pragma once

class INextContactPageSource {
 public:
  virtual void SearchNextContactPage() = 0;

 protected:
  ~INextContactPageSource() = default;
};
