// SPDX-License-Identifier: MIT
// mulvane: writes the batch file temp1.bat for one tool run of Corvane.
//
//   mulvane "WORKDIR;command;"
//
// The batch goes into WORKDIR; the program ends as soon as it is written.
// Exit status 0 when the batch was written, 2 for a request it cannot read,
// 1 when the batch could not be written.
#include "tools/core/batch.h"
#include "tools/core/freshfile.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

int fail(const QString &message, int status)
{
    std::fprintf(stderr, "mulvane: %s\n", qUtf8Printable(message));
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2)
        return fail(QStringLiteral("expects one argument, the request \"WORKDIR;command;\"."), 2);

    corvane::BatchRequest request;
    QString error;
    if (!corvane::parseBatchRequest(args.at(1), &request, &error))
        return fail(error, 2);

    // The working directory may be shared with other users: whatever is at
    // the batch's name is replaced, never written through.
    const QString path = corvane::batchFilePath(request.workDir);
    error = corvane::writeFreshFile(path, corvane::batchFileContent(request));
    if (!error.isEmpty())
        return fail(error, 1);
    return 0;
}
