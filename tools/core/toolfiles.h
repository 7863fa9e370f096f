// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvane {

// The directory of the IDE and its companion programs mulvane and tarnwell:
// AppDirShort, unless another directory has been set (tests and benchmarks
// run the protocol from a directory of their own).
QString toolAppDir();
void setToolAppDir(const QString &directory);

// The output file `Temp`, into which the tool dialogs redirect the tools'
// output and which the results window shows. It lives with the run's status
// file in this program's private run directory (instanceRunDirectory), never
// in the application directory: that may be read-only and shared by every
// user of an installed copy, and each running IDE keeps its own output.
QString toolOutputFile();

// A directory of this program's own for the files a tool writes that the
// user does not want (the class files of "javac -h"), beside the output
// file. Not made by this call.
QString toolScratchDirectory();

// Why a run could not keep its output (no private run directory, or no room
// to write in it), as a sentence for the user; empty when it can. Checked
// before a run whose output is shown starts anything.
QString toolOutputProblem();

// The output file's text (UTF-8, or else Latin-1); nothing when it cannot be
// read. The safe reader: a FIFO or a device at its name is refused instead
// of blocking or filling memory.
std::optional<QString> readToolOutput();
// The same as the bytes the tool wrote, for a reader that decodes them
// itself.
std::optional<QByteArray> readToolOutputBytes();

// The path of a companion program in the application directory.
QString companionProgram(const QString &name);

} // namespace corvane
