// SPDX-License-Identifier: MIT
#pragma once

#include "tools/core/kittools.h"

namespace corvane {

// The kit check's view of the running IDE: its PATH, and the javac versions
// of the IDE's one cache, asked with a time limit while the user interface
// keeps running.
ToolLookup currentToolLookup();

} // namespace corvane
