// The name under which the list shows the contacts that belong to no group: message 218
// ("Other contacts"), made unique against the contact service's groups ("Other contacts (1)",
// "(2)" ...). The base name alone when the contact service is missing.
#pragma once

#include <memory>
#include <string>

class ZTContext;

std::string makeUniqueGrouplessGroupName(const std::shared_ptr<ZTContext>& context);
