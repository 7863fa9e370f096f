// SPDX-License-Identifier: MIT
#pragma once

#include "tools/toolrunner.h"

#include <QString>

namespace corvane {

// Hands the end of a compile of source to the main window, which marks what
// the compiler said in the open documents. Only a compile whose console ran
// to its end reports: a run that failed to start, was cancelled or whose
// console was closed early leaves the marks as they were.
void reportCompile(const QString &source, const RunResult &result);

} // namespace corvane
