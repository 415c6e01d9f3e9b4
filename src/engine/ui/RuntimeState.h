// Moved to the core (engine/core/RuntimeState.h); kept so existing includes still build.
#pragma once

#include "engine/core/RuntimeState.h"
