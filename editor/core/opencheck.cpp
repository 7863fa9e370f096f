// SPDX-License-Identifier: MIT
#include "editor/core/opencheck.h"

#include "editor/core/textform.h"

#include <QFileInfo>
#include <QLocale>

namespace corvane {

OpenCheck checkFileToOpen(const QString &path)
{
    OpenCheck check;
    const QFileInfo info(path);
    // An empty path counts as missing before anything else is checked.
    if (path.isEmpty() || !info.exists()) {
        check.refusal = OpenRefusal::Missing;
        return check;
    }
    // QFileInfo::isFile is true for regular files only.
    if (!info.isFile()) {
        check.refusal = OpenRefusal::NotARegularFile;
        return check;
    }
    // The size is recorded for every regular file, so the message can show it; for the other
    // refusals it stays -1.
    check.size = info.size();
    // A file of exactly MaxOpenFileSize bytes is still accepted.
    if (check.size > MaxOpenFileSize)
        check.refusal = OpenRefusal::TooLarge;
    return check;
}

QString openRefusalText(const QString &path, const OpenCheck &check, const QString &reason)
{
    // Sizes are shown the same way whatever the user's locale: "65,000".
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QString why;
    // None means the check passed and the caller's read failed, so the caller's reason is used, or
    // a plain sentence when it is empty.
    switch (check.refusal) {
    case OpenRefusal::Missing:
        why = QStringLiteral("there is no such file");
        break;
    case OpenRefusal::NotARegularFile:
        why = QStringLiteral("it is not a regular file");
        break;
    case OpenRefusal::TooLarge:
        why = QStringLiteral("it is %1 bytes long, and the limit is %2 bytes")
                  .arg(english.toString(check.size), english.toString(MaxOpenFileSize));
        break;
    case OpenRefusal::None:
        why = reason.isEmpty() ? QStringLiteral("it could not be read") : reason;
        break;
    }
    // The result reads, for instance, "Cannot open a.txt: there is no such file."
    return QStringLiteral("Cannot open %1: %2.").arg(path, why);
}

} // namespace corvane
