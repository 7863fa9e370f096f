// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace corvane {

// The text of a settings file held line by line. Lines that are not sections
// or keys (comments, blanks, damaged lines) are kept byte for byte and
// written back unchanged; only a key that is saved gets its line rewritten.
// Names and values are UTF-8; a byte that is not (a file name another program
// wrote, say) is kept as one of the characters U+DC80 to U+DCFF and written
// back as the same byte, also when the text is saved under another key.
class IniDocument
{
public:
    static IniDocument parse(const QByteArray &bytes);
    QByteArray serialize() const;

    // The first value of the key in the first sections of that name, if any.
    bool value(const QString &section, const QString &key, QString *out) const;
    QList<std::pair<QString, QString>> section(const QString &section) const;
    // Creates or overwrites the value; false when the stored value was already
    // the same (nothing to write).
    bool setValue(const QString &section, const QString &key, const QString &value);

    // Escaping of section names, keys and values in the file.
    static QByteArray escapeSection(const QString &text);
    static QByteArray escapeKey(const QString &text);
    static QByteArray escapeValue(const QString &text);
    static QString unescape(const QByteArray &field);

private:
    struct Line
    {
        QByteArray raw;
        bool isKey = false;
        QString key;
        QString value;
    };
    struct Block
    {
        // The first block holds the lines before any section header; it and
        // the blocks under damaged headers are never looked into.
        bool reachable = false;
        QString name;
        QByteArray header;
        QList<Line> lines;
    };

    const Line *find(const QString &section, const QString &key) const;
    Line *find(const QString &section, const QString &key);
    static QByteArray keyLine(const QString &key, const QString &value);

    QList<Block> m_blocks;
};

} // namespace corvane
