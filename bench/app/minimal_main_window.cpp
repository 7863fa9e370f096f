// The yardstick of the start-up benchmark: a Qt 6 program that only shows a
// QMainWindow, reporting like corvane when its event loop first goes idle.
#include <QApplication>
#include <QMainWindow>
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
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(506, 412);
    window.show();
    QTimer::singleShot(0, &app, [] {
        std::printf("ready %ld\n", peakResidentKb());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return QApplication::exec();
}
