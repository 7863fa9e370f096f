// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace corvane {

// A document keeps the form of the file it came from: valid UTF-8 is edited as
// text, anything else byte for byte (Latin-1), and its line ends (CR LF or LF)
// are written back as they were read. In the editor a line end is one '\n'.
enum class LineEnd
{
    CrLf,
    Lf
};

struct TextForm
{
    bool utf8 = true;
    LineEnd lineEnd = LineEnd::CrLf; // new documents use CR LF
};

struct DecodedText
{
    QString text;
    TextForm form;
};

DecodedText decodeText(const QByteArray &bytes);

// The form a whole-text save writes text in: its own, except that a Latin-1
// text holding characters that Latin-1 cannot carry is written as UTF-8, so
// that nothing typed is lost.
TextForm formForSave(const QString &text, const TextForm &form);

// The bytes of a whole-text save: the text in formForSave, followed by one
// line end unless it already ends with one.
QByteArray encodeTextForSave(const QString &text, const TextForm &form);

// The limit of the open commands, measured on the file's size.
constexpr qint64 MaxOpenFileSize = 65000;

// A QTextDocument ends a block at a lone carriage return, at U+2029 and at
// the noncharacters U+FDD0 and U+FDD1, so a file's own ones would come back
// as line ends. The editor holds each of them as a private-use character
// that the text does not contain, and gives them back on the way out. A
// stand-in is one character, as is what it stands for, so positions agree.
class HeldCharacters
{
public:
    // The text (line ends as '\n') as the editor holds it. Picks fresh
    // stand-ins for it, so call it for a whole new text only.
    QString hold(const QString &text);
    // A text that came from release of this document's own text (changed in
    // other ways) held with the stand-ins already chosen, so that the text
    // before and after the change both release right, as Undo needs.
    QString holdAgain(QString text) const;
    // The held text as it was: every stand-in back to its character.
    QString release(QString text) const;

private:
    QString m_standIns; // per held character, or a null QChar when unused
};

} // namespace corvane
