#include "editor/core/textform.h"

#include <QStringDecoder>

namespace corvane {

DecodedText decodeText(const QByteArray &bytes)
{
    DecodedText out;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        out.form.utf8 = false;
        text = QString::fromLatin1(bytes);
    }
    if (bytes.contains("\r\n")) {
        out.form.lineEnd = LineEnd::CrLf;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    } else if (bytes.contains('\n')) {
        out.form.lineEnd = LineEnd::Lf;
    }
    out.text = std::move(text);
    return out;
}

QByteArray encodeTextForSave(const QString &text, const TextForm &form)
{
    QString body = text;
    if (!body.endsWith(QLatin1Char('\n')))
        body += QLatin1Char('\n');
    if (form.lineEnd == LineEnd::CrLf)
        body.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (!form.utf8) {
        const bool fitsLatin1 =
            std::all_of(body.cbegin(), body.cend(), [](QChar c) { return c.unicode() <= 0xff; });
        if (fitsLatin1)
            return body.toLatin1();
    }
    return body.toUtf8();
}

} // namespace corvane
