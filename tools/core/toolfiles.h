// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace corvane {

// The directory of the IDE and its companion programs mulvane and tarnwell:
// AppDirShort, unless another directory has been set (tests and benchmarks
// run the protocol from a directory of their own).
QString toolAppDir();
void setToolAppDir(const QString &directory);

// The output file `Temp` in that directory, into which the tool dialogs
// redirect the tools' output.
QString toolOutputFile();

// The path of a companion program in that directory.
QString companionProgram(const QString &name);

} // namespace corvane
