// One import through the module's exported interface, as the import verb and
// `quillo-host import` run it: the prompts it showed, then the roster with the added members
// marked.
#pragma once

#include <string>

#include "hostsim/importreport.h"
#include "hostsim/shell/scenariosession.h"

namespace hostsim {

ImportOutcome importContacts(ScenarioSession& session, const std::string& path, std::string& out);

}  // namespace hostsim
