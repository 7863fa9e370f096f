// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace corvane {

// A tool command line, joined from its parts in the order they are added,
// each part written by the rule for where it came from: names of files and
// directories are shell-quoted (shellQuote), switches and text the user
// typed go in as they stand. Parts are separated by one blank, so an empty
// name still leaves its blank ("/cp " followed by nothing).
class CommandParts
{
public:
    // A program named by a path or a name on PATH.
    explicit CommandParts(const QString &program);

    // A kit tool: the kit's bin directory (with its trailing '/', or empty)
    // directly followed by the tool's name.
    static CommandParts tool(const QString &kitDirectory, const QString &toolName);

    // A switch the program itself writes ("/g", "-verbose").
    CommandParts &flag(const QString &flag);
    // A switch with a value joined to it ("/w" and "2" give "/w2"); the value
    // is quoted as one word when it needs to be.
    CommandParts &flagWithValue(const QString &flag, const QString &value);
    // A switch followed by a file or directory name ("-d" and a directory).
    CommandParts &option(const QString &flag, const QString &name);
    // A file or directory name as one argument.
    CommandParts &name(const QString &name);
    // One argument that is no name (a command handed to sh, a title).
    CommandParts &word(const QString &text);
    // Switches or arguments the user typed, as typed.
    CommandParts &typed(const QString &text);
    // Standard output into file.
    CommandParts &redirectTo(const QString &file);

    QString text() const { return m_text; }

private:
    QString m_text;
};

// A class path list the dialogs put together from the class library and a
// directory: joined with ':' and no blank (a ';' would end the command
// under sh).
QString joinClassPath(const QString &classLibrary, const QString &directory);

} // namespace corvane
