// SPDX-License-Identifier: MIT
#include "app/core/openrequest.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

namespace corvane {

namespace {

constexpr QLatin1String RequestPrefix("ZOBEK");

// A name the local decoding could not read holds replacement characters;
// such a name reaches no file.
void addDecoded(const QByteArray &bytes, QStringList *out)
{
    const QString name = QFile::decodeName(bytes);
    // A name already listed is skipped, so a decoded form equal to an earlier candidate is not
    // tried twice.
    if (!name.isEmpty() && !name.contains(QChar::ReplacementCharacter) && !out->contains(name))
        out->append(name);
}

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

bool hasPercentEscape(const QString &path)
{
    // An escape needs two characters after the '%', so the loop stops at a '%' among the last two.
    // In "%zz%4A" the first '%' fails and the second one counts.
    for (qsizetype i = path.indexOf(QLatin1Char('%')); i >= 0 && i + 2 < path.size();
         i = path.indexOf(QLatin1Char('%'), i + 1)) {
        if (isHexDigit(path.at(i + 1)) && isHexDigit(path.at(i + 2)))
            return true;
    }
    return false;
}

} // namespace

bool parseOpenRequest(const QString &text, QString *path)
{
    if (!text.startsWith(RequestPrefix, Qt::CaseSensitive))
        return false;
    *path = text.mid(RequestPrefix.size());
    return true;
}

QStringList openRequestCandidates(const QString &path)
{
    QStringList out{path};
    if (path.isEmpty())
        return out;
    if (hasPercentEscape(path))
        addDecoded(QByteArray::fromPercentEncoding(path.toUtf8()), &out);
    bool latin1 = true;
    bool high = false;
    for (const QChar c : path) {
        // Latin-1 bytes exist only when every character is at most 0xFF. At least one character at
        // 0x80 or above is needed, since pure ASCII would give back the path itself: "é"
        // qualifies, "€" does not.
        latin1 = latin1 && c.unicode() <= 0xff;
        high = high || c.unicode() >= 0x80;
    }
    if (latin1 && high)
        addDecoded(path.toLatin1(), &out);
    return out;
}

QString resolveOpenRequest(const QString &path)
{
    // The path as it stands is tried first, so an existing file by that literal name wins over a
    // decoded form.
    for (const QString &candidate : openRequestCandidates(path)) {
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return path;
}

} // namespace corvane
