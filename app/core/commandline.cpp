// SPDX-License-Identifier: MIT
#include "app/core/commandline.h"

#include <QDir>

namespace corvane {

QString argumentText(const QStringList &argumentsAfterProgram)
{
    return argumentsAfterProgram.join(QLatin1Char(' '));
}

StartRequest parseArgumentText(const QString &a, const std::function<bool(const QString &)> &isFile)
{
    if (a.isEmpty())
        return {};
    if (a.size() > 3 && a.left(2).toLower() == QLatin1String("/p") &&
        (a.at(2) == QLatin1Char(' ') || !isFile || !isFile(a)))
        return {StartRequest::Mode::Project, a.mid(3)};
    return {StartRequest::Mode::File, a};
}

StartRequest resolvedAgainst(StartRequest request, const QString &startDirectory)
{
    if (request.mode == StartRequest::Mode::NoArgument || request.path.isEmpty() ||
        startDirectory.isEmpty() || QDir::isAbsolutePath(request.path))
        return request;
    // No cleaning: "a/../b" stays as typed below the start directory, so a
    // symbolic link in the path keeps its meaning.
    request.path = QDir(startDirectory).filePath(request.path);
    return request;
}

} // namespace corvane
