// SPDX-License-Identifier: MIT
// quorlit: the text utility server. Started by the session bus when a client
// first calls Quorlib.Quorlit; `quorlit --register` writes the activation
// file that lets the bus do so.

#include "activationfile.h"
#include "quorlitservice.h"

#include <QApplication>
#include <QDBusConnection>

#include <cstdio>
#include <cstring>
#include <malloc.h>

namespace {

int registerServer()
{
    const QString program = QCoreApplication::applicationFilePath();
    const QString problem = quorlit::writeActivationFile(program);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "quorlit: %s\n", qPrintable(problem));
        return 1;
    }
    std::printf("%s\n", qPrintable(quorlit::activationFilePath()));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool registering = argc > 1 && std::strcmp(argv[1], "--register") == 0;
    if (registering) {
        QCoreApplication app(argc, argv);
        return registerServer();
    }
    if (argc > 1) {
        std::fprintf(stderr, "usage: quorlit [--register]\n");
        return 2;
    }

    // Texts of many megabytes pass through in both directions: keep freed
    // memory for the next call instead of faulting it in afresh each time.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);

    // Without a display the server still answers every call but the picker.
    const bool platformChosen = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    if (!platformChosen)
        qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const bool windowsShown =
        platformChosen || QGuiApplication::platformName() != QLatin1String("offscreen");

    quorlit::QuorlitService service(QDBusConnection::sessionBus(), windowsShown);
    if (!service.publish()) {
        std::fprintf(stderr, "quorlit: cannot take the name %s on the session bus\n",
                     quorlit::BusName);
        return 1;
    }
    return app.exec();
}
