// SPDX-License-Identifier: MIT
#include "app/core/commandline.h"
#include "app/firstjdk.h"
#include "app/mainwindow.h"
#include "app/splashwindow.h"
#include "app/startup.h"
#include "app/startupwarmup.h"
#include "platform/settingsstore.h"
#include "platform/startupprobe.h"
#include "uicommon/applicationicon.h"
#include "uicommon/deferrediconstyle.h"
#include "uicommon/pasteguard.h"
#include "uicommon/startupreport.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    corvane::startupStep(nullptr);
    // Beside the connection to the display, which mostly waits on the server.
    corvane::WarmUp fontConfig(corvane::readFontConfiguration);
    QApplication app(argc, argv);
    corvane::startupStep("Qt application");
    corvane::useDeferredIconStyle();
    corvane::useApplicationIcon();
    corvane::useEmptyClipboardGuard();
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    // The program ends when the main window says so (ended()), not when some
    // window happens to be the last one closed.
    QApplication::setQuitOnLastWindowClosed(false);

    fontConfig.wait();
    corvane::startupStep("font configuration read");
    auto *splash = new corvane::SplashWindow;
    corvane::startupStep("splash window built");
    splash->show();
    // The first window shown: the style and the fonts are set up here.
    corvane::startupStep("splash window shown");
    splash->close();
    corvane::startupStep("splash window closed");

    corvane::SettingsStore store;
    corvane::startupStep("settings store");
    corvane::Startup startup(store);
    QObject::connect(&startup.mainForm(), &corvane::MainWindow::ended, &app,
                     [] { QCoreApplication::exit(0); });
    startup.run(corvane::argumentText(QApplication::arguments().mid(1)));
    // Qt hands every file name to the system as UTF-8, so a name made of other
    // bytes reached us with replacement characters and cannot be opened by
    // the name we were given: say so instead of a puzzling "not found".
    for (int i = 1; i < argc; ++i) {
        const QByteArray raw(argv[i]);
        if (QString::fromUtf8(raw).toUtf8() != raw) {
            startup.mainForm().showStatusMessage(
                QStringLiteral("The file name %1 is not valid UTF-8; rename the file to open it.")
                    .arg(QString::fromUtf8(raw)));
            break;
        }
    }
    // After the window is up: the search asks javac programs for their versions.
    corvane::detectJdkOnFirstStart(store, startup.mainForm());
    corvane::reportStartupWhenIdle();
    return QApplication::exec();
}
