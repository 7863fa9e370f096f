#include "app/core/commandline.h"

namespace corvane {

QString argumentText(const QStringList &argumentsAfterProgram)
{
    return argumentsAfterProgram.join(QLatin1Char(' '));
}

StartRequest parseArgumentText(const QString &a)
{
    if (a.isEmpty())
        return {};
    if (a.size() > 3 && a.left(2).toLower() == QLatin1String("/p"))
        return {StartRequest::Mode::Project, a.mid(3)};
    return {StartRequest::Mode::File, a};
}

} // namespace corvane
