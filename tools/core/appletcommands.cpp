// SPDX-License-Identifier: MIT
#include "tools/core/appletcommands.h"

namespace corvane {

} // namespace corvane
