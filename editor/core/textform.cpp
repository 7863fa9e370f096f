// SPDX-License-Identifier: MIT
#include "editor/core/textform.h"

#include "platform/textdecode.h"

#include <algorithm>
#include <array>
#include <vector>

namespace corvane {

namespace {

constexpr std::array<char16_t, 4> heldCharacters{u'\r', u'\u2029', u'\ufdd0', u'\ufdd1'};
constexpr char16_t firstPrivateUse = 0xe000;
constexpr char16_t lastPrivateUse = 0xf8ff;

} // namespace

// Any CR LF marks the file CrLf and turns every CR LF into one '\n'; only LF marks it Lf; no LF at
// all keeps TextForm's default CrLf. A lone CR stays in the text.
DecodedText decodeText(const QByteArray &bytes)
{
    DecodedText out;
    bool utf8 = true;
    QString text = decodeUtf8OrLatin1(bytes, &utf8);
    out.form.utf8 = utf8;
    // A file that mixes the two counts as CrLf, so on save its lone LFs are written as CR LF too.
    if (bytes.contains("\r\n")) {
        out.form.lineEnd = LineEnd::CrLf;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    } else if (bytes.contains('\n')) {
        out.form.lineEnd = LineEnd::Lf;
    }
    out.text = std::move(text);
    return out;
}

// For example, Latin-1 text "café" stays Latin-1 (é is U+00E9), while adding "€" (U+20AC) makes it
// UTF-8; a UTF-8 form is never turned back.
TextForm formForSave(const QString &text, const TextForm &form)
{
    TextForm written = form;
    if (!form.utf8)
        written.utf8 =
            !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xff; });
    return written;
}

QByteArray encodeTextForSave(const QString &text, const TextForm &form)
{
    QString body = text;
    if (!body.endsWith(QLatin1Char('\n')))
        body += QLatin1Char('\n');
    if (form.lineEnd == LineEnd::CrLf)
        body.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // The form is judged on the unchanged text; the added line-end characters are below U+0100 and
    // cannot change the answer.
    return formForSave(text, form).utf8 ? body.toUtf8() : body.toLatin1();
}

} // namespace corvane

namespace corvane {

QString HeldCharacters::hold(const QString &text)
{
    m_standIns = QString(qsizetype(heldCharacters.size()), QChar());
    std::array<bool, heldCharacters.size()> present{};
    std::vector<bool> taken(lastPrivateUse - firstPrivateUse + 1, false);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= firstPrivateUse && u <= lastPrivateUse)
            taken[u - firstPrivateUse] = true;
        for (size_t i = 0; i < heldCharacters.size(); ++i)
            present[i] = present[i] || u == heldCharacters[i];
    }
    // Free characters go out lowest first in the order of heldCharacters: a text holding '\r',
    // U+2029 and U+E000 gets U+E001 for '\r' and U+E002 for U+2029.
    char16_t next = firstPrivateUse;
    for (size_t i = 0; i < heldCharacters.size(); ++i) {
        if (!present[i])
            continue;
        while (next <= lastPrivateUse && taken[next - firstPrivateUse])
            ++next;
        // A text that holds every private-use character keeps this one as
        // the document makes it (a line end).
        if (next > lastPrivateUse)
            break;
        m_standIns[qsizetype(i)] = QChar(next++);
    }
    QString out = text;
    for (size_t i = 0; i < heldCharacters.size(); ++i) {
        if (!m_standIns.at(qsizetype(i)).isNull())
            out.replace(QChar(heldCharacters[i]), m_standIns.at(qsizetype(i)));
    }
    return out;
}

QString HeldCharacters::holdAgain(QString text) const
{
    for (qsizetype i = 0; i < m_standIns.size(); ++i) {
        if (!m_standIns.at(i).isNull())
            text.replace(QChar(heldCharacters[size_t(i)]), m_standIns.at(i));
    }
    return text;
}

QString HeldCharacters::release(QString text) const
{
    for (qsizetype i = 0; i < m_standIns.size(); ++i) {
        if (!m_standIns.at(i).isNull())
            text.replace(m_standIns.at(i), QChar(heldCharacters[size_t(i)]));
    }
    return text;
}

} // namespace corvane
