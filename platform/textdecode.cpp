// SPDX-License-Identifier: MIT
#include "platform/textdecode.h"

#include <QStringDecoder>

namespace corvane {

QString decodeUtf8OrLatin1(const QByteArray &bytes, bool *isUtf8)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    const bool valid = !utf8.hasError();
    if (isUtf8)
        *isUtf8 = valid;
    return valid ? text : QString::fromLatin1(bytes);
}

} // namespace corvane
