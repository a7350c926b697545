// One phone number of a contact-list row, as the framework gives it, and a row's list of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BuddyPhoneNumber {
  std::int32_t type = 0;
  std::string number;
};

using BuddyPhoneNumbers = std::vector<BuddyPhoneNumber>;
