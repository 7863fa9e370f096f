// SPDX-License-Identifier: MIT
// Start-up benchmark: the time from starting `corvane` until the windows it
// shows are drawn and its event loop is idle, beside the same figure for two
// yardsticks: a minimal Qt 6 program that only shows a QMainWindow, and one
// that shows a main window with menus, a tool bar and a line of text (what
// any Qt editor pays for the font system and its first glyphs); and the peak
// resident memory of each.
//
// corvane also times each step of its start-up (QElapsedTimer, from the start
// of main); the benchmark prints each step's median and its share of the
// whole start, the time before main (loading the program and its libraries)
// included.
//
// Run on a display, e.g.:  xvfb-run -a build/bench/app/bench_startup [runs]
// The runs use private XDG directories, never the user's own.
#include "platform/settingsstore.h"
#include "tools/core/javacversion.h"
#include "tools/core/jdkfinder.h"
#include "tools/core/kitsettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Sample
{
    double ms = 0;
    long maxRssKb = 0;
    // The program's own start-up steps in the order they ended, in ms.
    std::vector<std::pair<std::string, double>> steps;
};

// Starts the program with CORVANE_STARTUP_PROBE set: once its windows are
// drawn and its event loop is idle it prints "ready" and its peak resident
// memory, and ends.
Sample runOnce(const QString &program, const QString &home)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANE_STARTUP_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    QElapsedTimer clock;
    clock.start();
    p.start(program, {});
    Sample s;
    while (p.state() != QProcess::NotRunning || p.bytesAvailable()) {
        if (p.canReadLine() || p.waitForReadyRead(10000)) {
            const QByteArray line = p.readLine();
            if (line.startsWith("step ")) {
                const QList<QByteArray> parts = line.mid(5).trimmed().split('\t');
                if (parts.size() == 2)
                    s.steps.emplace_back(parts.at(0).toStdString(), parts.at(1).toLong() / 1000.0);
            } else if (line.startsWith("ready")) {
                s.ms = clock.nsecsElapsed() / 1e6;
                s.maxRssKb = line.mid(6).trimmed().toLong();
                break;
            }
        } else {
            break;
        }
    }
    p.waitForFinished(10000);
    return s;
}

// A home as after the first start: the kit the first start finds is stored,
// so the measured starts do not look for one again (the probe ends every
// start before the search could store what it found).
void storeFoundKit(const QString &home)
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/config")));
    const std::optional<corvane::FoundJdk> jdk =
        corvane::findJdk(corvane::currentJdkSearch(), [](const QString &javac) {
            return corvane::javacVersions().version(javac, corvane::VersionQuestion());
        });
    corvane::KitSettings kit;
    if (jdk)
        kit.JSDKPath = jdk->binDirectory;
    kit.JSDKSel = QStringLiteral("True");
    kit.MSDKSel = QStringLiteral("False");
    corvane::SettingsStore store;
    const QString error = corvane::SaveKitSettings(store, kit);
    if (!error.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(error));
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Adds the steps of one run to the lists of all runs: a step that comes more
// than once in a run counts once, summed; what the program did not time is
// the time before its main.
void addSteps(const Sample &s, std::vector<std::string> *order,
              std::map<std::string, std::vector<double>> *all)
{
    const std::string beforeMain = "before main (loading the program)";
    if (order->empty())
        order->push_back(beforeMain);
    std::map<std::string, double> inRun;
    double sum = 0;
    for (const auto &[name, ms] : s.steps) {
        if (std::find(order->begin(), order->end(), name) == order->end())
            order->push_back(name);
        inRun[name] += ms;
        sum += ms;
    }
    inRun[beforeMain] = s.ms - sum;
    for (const auto &[name, ms] : inRun)
        (*all)[name].push_back(ms);
}

void printSteps(const char *program, const std::vector<std::string> &order,
                std::map<std::string, std::vector<double>> &all, double wholeMs)
{
    std::printf("%s's start-up steps, median ms and share of its median start\n", program);
    for (const std::string &name : order) {
        const double ms = median(all[name]);
        std::printf("  %-36s %8.1f ms %6.1f %%\n", name.c_str(), ms,
                    wholeMs > 0 ? 100.0 * ms / wholeMs : 0.0);
    }
}

struct Program
{
    Program(const char *label, const QString &path) : label(label), path(path) {}
    const char *label;
    QString path;
    std::vector<double> ms;
    long maxRssKb = 0;
    std::vector<std::string> stepOrder;
    std::map<std::string, std::vector<double>> stepMs;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(10, atoi(argv[1])) : 15;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "No DISPLAY: run under xvfb-run -a\n");
        return 2;
    }
    const QString dir = QCoreApplication::applicationDirPath();
    std::vector<Program> programs;
    programs.emplace_back("minimal QMainWindow", dir + QStringLiteral("/minimal_main_window"));
    programs.emplace_back("minimal editor window", dir + QStringLiteral("/minimal_editor_window"));
    programs.emplace_back("corvane", QStringLiteral(CORVANE_APP_DIR "/corvane"));
    Program &bare = programs[0], &editor = programs[1], &corvane = programs[2];

    // One private home for all runs; a first, unmeasured start of corvane
    // writes the file associations, as after an install.
    QTemporaryDir home;
    storeFoundKit(home.path());
    runOnce(corvane.path, home.path());
    // The programs take turns, so a busy moment of the machine falls on all
    // alike.
    for (int i = 0; i < runs; ++i) {
        for (Program &program : programs) {
            const Sample s = runOnce(program.path, home.path());
            program.ms.push_back(s.ms);
            program.maxRssKb = std::max(program.maxRssKb, s.maxRssKb);
            addSteps(s, &program.stepOrder, &program.stepMs);
        }
    }
    std::printf("start-up until the windows shown are drawn and the event loop is idle, "
                "median of %d runs\n",
                runs);
    for (const Program &program : programs)
        std::printf("  %-22s %8.1f ms   peak RSS %6.1f MB\n", program.label, median(program.ms),
                    program.maxRssKb / 1024.0);
    const double b = median(bare.ms), e = median(editor.ms), c = median(corvane.ms);
    std::printf(
        "  ratio corvane/minimal QMainWindow: %.2f (goal <= 1.15); corvane RSS goal < 32 MB\n",
        b > 0 ? c / b : 0.0);
    std::printf("  ratio corvane/minimal editor window: %.2f (Corvane's own part of the start)\n",
                e > 0 ? c / e : 0.0);
    for (Program &program : programs)
        printSteps(program.label, program.stepOrder, program.stepMs, median(program.ms));
    return 0;
}
