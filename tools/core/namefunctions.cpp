// SPDX-License-Identifier: MIT
#include "tools/core/namefunctions.h"

namespace corvane {

DocumentNames deriveDocumentNames(const QString &path, const NameFunctions &names,
                                  DocumentParts parts)
{
    DocumentNames out;
    if (parts.fileName || parts.className) {
        // One fileName call serves both parts, so when it fails neither part gets a value.
        if (const auto name = names.fileName(path)) {
            if (parts.fileName)
                out.fileName = *name;
            // For example, changeFileExt turns "Hello.java" into "Hello.", and the chop below
            // leaves "Hello".
            if (parts.className) {
                // The name up to and including its last dot, then without the dot.
                QString n = names.changeFileExt(*name, QString()).value_or(*name);
                if (!n.isEmpty())
                    n.chop(1);
                out.className = n;
            }
        }
    }
    // The optional from filePath is stored as it is, so a failed call leaves directory without a
    // value.
    if (parts.directory)
        out.directory = names.filePath(path);
    if (parts.shortPath || parts.shortDirectory) {
        // The short form is asked for once and reused for the short directory.
        const QString shortPath = names.shortPath(path);
        if (parts.shortPath)
            out.shortPath = shortPath;
        if (parts.shortDirectory)
            out.shortDirectory = names.filePath(shortPath);
    }
    return out;
}

} // namespace corvane
