#include "app/core/commandline.h"
#include "app/firstfrm.h"
#include "app/frmmdi.h"
#include "app/startup.h"
#include "platform/settingsstore.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

// The peak resident memory so far, in kB, from /proc/self/status.
static long peakResidentKb()
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
            break;
    }
    std::fclose(f);
    return kb;
}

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
    if (qEnvironmentVariableIsSet("CORVANE_STARTUP_PROBE")) {
        // For the start-up benchmark: report the first idle moment and end.
        QTimer::singleShot(0, &app, [] {
            std::printf("ready %ld\n", peakResidentKb());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }
    return QApplication::exec();
}
