// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The bus activation file that lets the session bus start the server.
namespace quorlit {

inline constexpr char BusName[] = "Quorlib.Quorlit";

// $XDG_DATA_HOME/dbus-1/services/Quorlib.Quorlit.service, with
// ~/.local/share when XDG_DATA_HOME is unset or not absolute.
QString activationFilePath();

// The file's contents: the bus name and an Exec= line that starts `program`.
QString activationFileText(const QString &program);

// Writes the activation file for `program` (an absolute path), creating its
// directory. Returns the empty text on success, otherwise what went wrong.
QString writeActivationFile(const QString &program);

} // namespace quorlit
