// SPDX-License-Identifier: MIT
#include "tools/core/classviewcommands.h"

namespace corvane {

} // namespace corvane
