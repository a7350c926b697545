// All the sim's services, for hostsim and the tests that seed several of them. Beyond the
// framework interfaces, each service offers the controls that seed it, change it and read what
// the module asked of it.
#pragma once

#include "ondra/sim/simconfigservice.h"
#include "ondra/sim/simcontactservice.h"
#include "ondra/sim/simconversationservice.h"
#include "ondra/sim/siminstantmessageservice.h"
#include "ondra/sim/simpresenceservice.h"
#include "ondra/sim/simsystemservice.h"
#include "ondra/sim/simtelemetryservice.h"
#include "ondra/sim/simtelephonyservice.h"
#include "ondra/sim/simvoicemailservice.h"
