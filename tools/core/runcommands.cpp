// SPDX-License-Identifier: MIT
#include "tools/core/runcommands.h"

namespace corvane {

} // namespace corvane
