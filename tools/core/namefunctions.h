// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace corvane {

// The name functions the dialogs split paths with: in the IDE those of the
// text utility server (FindFileName, FindFilePath, ChangeFileExt) and the
// short form of a path. A function whose call fails gives no value, and the
// field it would fill keeps its text.
struct NameFunctions
{
    using Split = std::function<std::optional<QString>(const QString &)>;
    Split fileName; // the part after the last '/'
    Split filePath; // the part up to and including the last '/'
    // The name up to and including its last '.', then extension.
    std::function<std::optional<QString>(const QString &name, const QString &extension)>
        changeFileExt;
    // The short form of a path; empty for a path that does not exist.
    std::function<QString(const QString &)> shortPath;
};

// Which names deriveDocumentNames works out; the others cost no call.
struct DocumentParts
{
    bool fileName = false;
    bool className = false;
    bool directory = false;
    bool shortPath = false;
    bool shortDirectory = false;
};

// The names a tool dialog takes from a document path. No value: not asked
// for, or its step failed (the field keeps its text).
struct DocumentNames
{
    std::optional<QString> fileName;       // the name after the last '/'
    std::optional<QString> className;      // that name without its extension
    std::optional<QString> directory;      // up to and including the last '/'
    std::optional<QString> shortPath;      // the short form of the path
    std::optional<QString> shortDirectory; // the directory of that short form
};

// Derives the parts asked for from path, each step through names.
DocumentNames deriveDocumentNames(const QString &path, const NameFunctions &names,
                                  DocumentParts parts);

} // namespace corvane
