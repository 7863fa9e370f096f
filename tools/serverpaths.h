// SPDX-License-Identifier: MIT
#pragma once

// The tool dialogs' calls into the text utility server and their pickers:
// the name functions of a derivation, the directory picker and the
// open-file dialog. A failed call gives no value, and the caller leaves its
// field as it was.

#include "platform/quorlitclient/quorlitclient.h"
#include "tools/core/namefunctions.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace corvane {

// One derivation of names through the text utility server. The first call
// that finds the server gone (no answer in time, 462; it cannot be started,
// 429; it offers another interface, 430) stops the derivation: that call
// and every later one give no value at once, without asking the server
// again, so a stopped server costs one time limit, not one per field.
class ServerDerivation
{
public:
    // How a call reaches the server: the method's name and its arguments.
    using Caller = std::function<ServerResult(const QString &method, const QStringList &arguments)>;

    // Calls go to the IDE's QuorlitClient, or to caller when one is given.
    explicit ServerDerivation(Caller caller = {});
    ServerDerivation(const ServerDerivation &) = delete;
    ServerDerivation &operator=(const ServerDerivation &) = delete;

    // The server's name functions, with ShortPath for the short form.
    const NameFunctions &names() const { return m_names; }

    // Any other method of the server within the derivation.
    std::optional<QString> call(const QString &method, const QStringList &arguments);

    // Whether a call found the server gone; failure() is that call's result.
    bool serverLost() const { return m_failure.has_value(); }
    const ServerResult &failure() const { return *m_failure; }

private:
    Caller m_caller;
    NameFunctions m_names;
    std::optional<ServerResult> m_failure;
};

// Whether a failed call means the server is gone rather than that the call
// itself failed.
bool isServerLost(const ServerResult &result);

// What a dialog says when the server did not answer: names the server and
// what went wrong.
QString serverLostMessage(const ServerResult &failure);

// The part of path after its last '/' (FindFileName).
std::optional<QString> serverFileName(const QString &path);

// The part of path up to and including its last '/' (FindFilePath).
std::optional<QString> serverFilePath(const QString &path);

// The directory the user picked in the server's directory picker, started at
// start with the window title caption; the start directory on Cancel
// (PathBrowser).
std::optional<QString> serverPathBrowser(const QString &start, const QString &caption);

// The open-file dialog CD1 over parent in the current directory, filter
// written "Desc|pattern|...", titled title when one is given; the chosen
// path, nothing on Cancel.
std::optional<QString> pickFile(QWidget *parent, const QString &filter, const QString &title = {});

// The server's directory picker started at start (empty: the current
// directory); field := the picked directory in long form. False when the
// server gave nothing.
bool pickDirectory(const QString &caption, QLineEdit *field, const QString &start = {});

// As pickDirectory, in short form: longBox := the picked directory,
// shortBox := its ShortPath, field := the short form and '/'. longBox may be
// null.
bool pickShortDirectory(const QString &caption, QLineEdit *field, QLineEdit *shortBox,
                        QLineEdit *longBox = nullptr);

} // namespace corvane
