/*
 * Keeps verbs by unique name and builds the shared standard table once, on first use.
 */
#include "hostsim/shell/verbtable.h"

#include <algorithm>

namespace hostsim {

void VerbTable::add(Verb verb) {
  auto it = std::find_if(m_verbs.begin(), m_verbs.end(), [&](const Verb& v) { return v.name == verb.name; });
  // Replacing in place keeps the verb's position. Registrars rely on this to wrap a verb that an
  // earlier one added.
  if (it != m_verbs.end()) {
    *it = std::move(verb);
  } else {
    m_verbs.push_back(std::move(verb));
  }
}

// The result points into the table, so copy the verb before calling add, which may overwrite it.
const Verb* VerbTable::find(const std::string& name) const {
  auto it = std::find_if(m_verbs.begin(), m_verbs.end(), [&](const Verb& v) { return v.name == name; });
  return it == m_verbs.end() ? nullptr : &*it;
}

const VerbTable& VerbTable::standard() {
  static const VerbTable table = [] {
    VerbTable t;
    // The order matters: registerCardVerbs wraps hover and render only if they are already in the
    // table.
    for (auto registerVerbs :
         {registerSessionVerbs,     registerRosterVerbs,     registerWindowVerbs,    registerListVerbs,
          registerListActionVerbs,  registerMenuVerbs,       registerMigrationVerbs, registerHoverVerbs,
          registerToolbarVerbs,     registerHostChangeVerbs, registerDetailsVerbs,   registerImportVerbs,
          registerFaultVerbs,       registerCheckVerbs,      registerSearchVerbs,    registerOverlayVerbs,
          registerProfileVerbs,     registerPickingVerbs,    registerCardVerbs,      registerHubSearchVerbs,
          registerConversationVerbs}) {
      registerVerbs(t);
    }
    return t;
  }();
  return table;
}

}  // namespace hostsim
