// SPDX-License-Identifier: MIT
// Figures for the text utility server, measured through the session bus with
// the IDE's own client class.
//
// How to run (from the build directory, with a display for the progress
// window):
//   cmake --build . --target bench_quorlit quorlit
//   xvfb-run -a -s '-screen 0 1280x1024x24' bench/server/bench_quorlit
// The benchmark starts its own private session bus (dbus-run-session) with a
// temporary XDG_DATA_HOME and registers quorlit there; nothing of the user's
// own bus or files is touched. It prints:
//   - the warm round trip of FindFileName on a short path (median of 1,000);
//   - CTextUnxToDos of 10 MB with mixed line ends against unix2dos on the same
//     bytes, and their ratio (goal: within 3x);
//   - CTextUnxToDos of a 65,000-byte document, progress window shown and
//     closed (goal: under 100 ms).

#include "quorlitclient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char InnerMarker[] = "QUORLIT_BENCH_ON_PRIVATE_BUS";

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(double(values.size()) * p))];
}

// Runs this program again on a private bus of its own.
int runOnPrivateBus(const QString &self)
{
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    QDir(root.path()).mkpath(QStringLiteral("data"));
    QDir(root.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
    env.insert(QString::fromLatin1(InnerMarker), QStringLiteral("1"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QProcess inner;
    inner.setProcessEnvironment(env);
    inner.setProcessChannelMode(QProcess::ForwardedChannels);
    inner.start(QStringLiteral("dbus-run-session"), {QStringLiteral("--"), self});
    if (!inner.waitForStarted() || !inner.waitForFinished(-1))
        return 1;
    return inner.exitCode();
}

// Lines of 20 to 100 characters ending in LF, CR LF or a lone CR.
QString mixedText(qsizetype bytes)
{
    QRandomGenerator random(20211796);
    QString text;
    text.reserve(bytes + 128);
    while (text.size() < bytes) {
        const int length = random.bounded(20, 100);
        for (int i = 0; i < length; ++i)
            text += QChar(u'a' + random.bounded(26));
        const int end = random.bounded(10);
        text += end < 6   ? QStringLiteral("\n")
                : end < 9 ? QStringLiteral("\r\n")
                          : QStringLiteral("\r");
    }
    text.truncate(bytes);
    return text;
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

int benchmark()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        std::printf("note: no DISPLAY; the progress window is not really shown\n");

    QProcess reg;
    reg.start(QStringLiteral(QUORLIT_PROGRAM), {QStringLiteral("--register")});
    if (!reg.waitForFinished() || reg.exitCode() != 0) {
        std::fprintf(stderr, "cannot register quorlit\n");
        return 1;
    }
    corvane::QuorlitClient &server = corvane::QuorlitClient::instance();

    QElapsedTimer timer;
    timer.start();
    if (!server.FindFileName(QStringLiteral("/usr/src/Hello.java")).ok()) {
        std::fprintf(stderr, "the server does not answer\n");
        return 1;
    }
    std::printf("first call with activation: %.2f ms\n", msSince(timer));

    std::vector<double> trips;
    for (int i = 0; i < 1000; ++i) {
        timer.restart();
        server.FindFileName(QStringLiteral("/usr/src/Hello.java"));
        trips.push_back(msSince(timer));
    }
    std::printf("warm FindFileName round trip: median %.3f ms, 90th percentile %.3f ms "
                "(1,000 calls)\n",
                median(trips), percentile(trips, 0.9));

    const QString big = mixedText(10'000'000);
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.txt"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    {
        QFile file(in);
        file.open(QIODevice::WriteOnly);
        file.write(big.toLatin1());
    }
    std::vector<double> ours;
    std::vector<double> theirs;
    for (int round = 0; round < 5; ++round) {
        timer.restart();
        const corvane::ServerResult converted = server.CTextUnxToDos(big);
        ours.push_back(msSince(timer));
        if (!converted.ok() || converted.value.size() <= big.size()) {
            std::fprintf(stderr, "CTextUnxToDos failed: %s\n", qPrintable(converted.message));
            return 1;
        }
        timer.restart();
        QProcess unix2dos;
        unix2dos.start(QStringLiteral("unix2dos"),
                       {QStringLiteral("-q"), QStringLiteral("-n"), in, out});
        if (!unix2dos.waitForFinished(-1) || unix2dos.exitCode() != 0) {
            std::fprintf(stderr, "unix2dos failed\n");
            return 1;
        }
        theirs.push_back(msSince(timer));
    }
    const double oursMs = median(ours);
    const double theirsMs = median(theirs);
    std::printf("CTextUnxToDos of 10 MB through the bus: median %.1f ms\n", oursMs);
    std::printf("unix2dos of the same 10 MB: median %.1f ms\n", theirsMs);
    std::printf("ratio: %.2fx (goal: within 3x)\n", oursMs / theirsMs);

    const QString document = mixedText(65'000);
    std::vector<double> small;
    for (int round = 0; round < 20; ++round) {
        timer.restart();
        server.CTextUnxToDos(document);
        small.push_back(msSince(timer));
    }
    std::printf("CTextUnxToDos of 65,000 bytes, window shown and closed: median %.1f ms, "
                "worst %.1f ms (goal: under 100 ms)\n",
                median(small), *std::max_element(small.begin(), small.end()));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!qEnvironmentVariableIsSet(InnerMarker))
        return runOnPrivateBus(QCoreApplication::applicationFilePath());
    return benchmark();
}
