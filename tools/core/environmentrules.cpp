// SPDX-License-Identifier: MIT
#include "tools/core/environmentrules.h"

namespace corvane {

std::optional<QString> deriveClassPath(const QString &jdkBinDirectory)
{
    // Dropping the last five characters assumes the directory ends in "/bin/": "/jdk/bin/" (9
    // characters) keeps "/jdk" and gives "/jdk/lib/classes.zip".
    if (jdkBinDirectory.size() < 5)
        return std::nullopt;
    return jdkBinDirectory.left(jdkBinDirectory.size() - 5) + QStringLiteral("/lib/classes.zip");
}

std::optional<bool> readTruthValue(const QString &text, bool emptyIsFalse)
{
    if (text.isEmpty()) {
        if (emptyIsFalse)
            return false;
        return std::nullopt;
    }
    // The empty test comes before trimming, so blank text such as "  " trims to "", matches
    // neither word nor a number, and gives no value even when emptyIsFalse.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (ok)
        return number != 0.0;
    return std::nullopt;
}

} // namespace corvane
