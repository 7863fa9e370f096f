// SPDX-License-Identifier: MIT
#include "tools/core/headercommands.h"

namespace corvane {

} // namespace corvane
