// SPDX-License-Identifier: MIT
// What reading the settings costs when the settings file is large: a 50 MB
// file (a hand-made or damaged one) is read once, and afterwards a read of a
// value (what every Run menu and every new document window does) costs a
// look at the file's stamp. Prints the first read, the mean of later reads,
// a save, and a read after another program changed the file.
//
// How to run (from the build directory):
//   cmake --build . --target bench_settingsstore
//   bench/platform/bench_settingsstore

#include "platform/settingsstore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using corvane::SettingsStore;

namespace {

double msSince(const QElapsedTimer &clock)
{
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        // 50 MB of comment lines ahead of the keys, as a damaged file may hold.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        const QByteArray line = "; " + QByteArray(96, 'c') + '\n';
        for (int i = 0; i < 50 * 1024 * 1024 / line.size(); ++i)
            file.write(line);
        file.write("[JSDKSel]\nJSDKSel=True\n[MSDKSel]\nMSDKSel=False\n");
    }
    const auto read = [](const SettingsStore &store) {
        return store.readAll({{QStringLiteral("JSDKSel"), QStringLiteral("JSDKSel")},
                              {QStringLiteral("MSDKSel"), QStringLiteral("MSDKSel")}});
    };

    SettingsStore store(path);
    QElapsedTimer clock;
    clock.start();
    const QStringList first = read(store);
    const double firstMs = msSince(clock);

    constexpr int Reads = 1000;
    clock.restart();
    for (int i = 0; i < Reads; ++i)
        read(store);
    const double laterMs = msSince(clock) / Reads;

    clock.restart();
    const QString error = store.save(QStringLiteral("Browser"), QStringLiteral("Browser"),
                                     QStringLiteral("/usr/bin/firefox"));
    const double saveMs = msSince(clock);
    clock.restart();
    read(store);
    const double afterSaveMs = msSince(clock);

    // Another instance writes the file: the next read parses it again.
    SettingsStore other(path);
    (void)other.save(QStringLiteral("Browser"), QStringLiteral("Browser"),
                     QStringLiteral("/usr/bin/chromium"));
    clock.restart();
    const QString browser = store.read(QStringLiteral("Browser"), QStringLiteral("Browser"));
    const double changedMs = msSince(clock);

    std::printf("settings file: 50 MB, values %s\n", qPrintable(first.join(u',')));
    std::printf("first read (reads and parses the file): %8.1f ms\n", firstMs);
    std::printf("later reads, mean of %d:                %8.4f ms\n", Reads, laterMs);
    std::printf("save of one value:                      %8.1f ms %s\n", saveMs,
                error.isEmpty() ? "" : qPrintable(error));
    std::printf("read after own save:                    %8.4f ms\n", afterSaveMs);
    std::printf("read after another instance's save:     %8.1f ms (%s)\n", changedMs,
                qPrintable(browser));
    return 0;
}
