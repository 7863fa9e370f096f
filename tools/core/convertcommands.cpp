// SPDX-License-Identifier: MIT
#include "tools/core/convertcommands.h"

namespace corvane {

} // namespace corvane
