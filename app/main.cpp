#include "app/core/commandline.h"
#include "app/firstfrm.h"
#include "app/frmmdi.h"
#include "app/startup.h"
#include "platform/settingsstore.h"
#include "platform/startupprobe.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    // The program ends when the main window has unloaded, not when some
    // window happens to be the last one.
    QApplication::setQuitOnLastWindowClosed(false);

    auto *splash = new corvane::Firstfrm;
    splash->show();
    splash->close();

    corvane::SettingsStore store;
    corvane::Startup startup(store);
    QObject::connect(&startup.mainForm(), &corvane::frmMDI::ended, &app,
                     [] { QCoreApplication::exit(0); });
    startup.run(corvane::argumentText(QApplication::arguments().mid(1)));
    corvane::reportStartupWhenIdle();
    return QApplication::exec();
}
