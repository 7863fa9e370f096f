// SPDX-License-Identifier: MIT
// Recovery copies benchmark: listing the copies left by instances that are
// gone (thousands of them), and what a 1 MB copy costs the thread that asks
// for it and the worker that writes it.
//
// Run:  build/bench/editor/bench_recovery
// It works in a temporary folder of its own, never the user's.
#include "editor/core/recoverystore.h"
#include "editor/core/recoverywriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace corvane;

namespace {

// Sorts its own copy and takes the middle element, the upper one for an even count: of 5 runs it
// is index 2, the third smallest. An empty list gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// Repeats the method line until there are at least `size` characters, then cuts to exactly that
// many, so the last line may end part-way: source(4096) is 4096 UTF-16 characters.
QString source(qsizetype size)
{
    QString out;
    int n = 0;
    while (out.size() < size)
        out += QStringLiteral("    public void method%1() { return; } // class body\n").arg(n++);
    out.truncate(size);
    return out;
}

// Copies of `instances` instances that are gone, `perInstance` each.
void fill(const QString &dir, int instances, int perInstance, qsizetype textSize)
{
    QDir().mkpath(dir);
    RecoveryCopy copy;
    copy.text = source(textSize);
    // Every copy shares this one time stamp; only the title, file path and file name differ.
    copy.written = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < instances; ++i) {
        // The instance number i + 1 as 16 zero-padded hex digits: i = 0 gives "0000000000000001"
        // and i = 254 gives "00000000000000ff". With n, it names the file "<id>-<n>.recovery".
        const QString id = QStringLiteral("%1").arg(i + 1, 16, 16, QLatin1Char('0'));
        for (int n = 1; n <= perInstance; ++n) {
            copy.title = QStringLiteral("/home/user/src/Class%1_%2.java").arg(i).arg(n);
            copy.filePathName = copy.title.toUtf8();
            QFile f(QStringLiteral("%1/%2-%3.recovery").arg(dir, id).arg(n));
            f.open(QIODevice::WriteOnly);
            f.write(encodeRecoveryCopy(copy));
        }
    }
}

double listing(const QString &dir, int *count)
{
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        RecoveryListing l = listRecoverable(dir, QString());
        *count = int(l.entries().size());
        // The time taken includes this call as well as the listing.
        l.later();
        runs.push_back(ms(t));
    }
    return median(runs);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Every case folder and the writer's store sit under this folder, which is removed when main
    // returns.
    QTemporaryDir tmp;

    std::printf("listing the copies of instances that are gone (header and size of each, "
                "original file looked at), median of 5\n");
    struct Case
    {
        const char *what;
        int instances;
        int perInstance;
        qsizetype textSize;
    };
    const Case cases[] = {
        {"2,000 copies of 20 instances, 4 KB each", 20, 100, 4096},
        {"2,000 copies of 2,000 instances, 4 KB each", 2000, 1, 4096},
        {"20 copies of 1 MB", 2, 10, 1024 * 1024},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Each case has its own folder (case0, case1, case2), so a listing never sees another
        // case's copies.
        const QString dir = tmp.filePath(QStringLiteral("case%1").arg(n++));
        fill(dir, c.instances, c.perInstance, c.textSize);
        int count = 0;
        const double t = listing(dir, &count);
        std::printf("  %-44s %8.2f ms (%d listed)\n", c.what, t, count);
    }

    // What asking for a 1 MB copy costs the caller, and the worker's write.
    RecoveryStore store(tmp.filePath(QStringLiteral("writer")));
    const QString text = source(1024 * 1024);
    // The lambda holds `text` by reference. `text` is declared before the writer, so it lives as
    // long as the writer does.
    RecoveryWriter writer(&store, [&text] {
        RecoveryCopy copy;
        copy.title = QStringLiteral("/home/user/src/Huge.java");
        copy.text = text;
        return RecoveryWriter::Snapshot{copy, {}};
    });
    QElapsedTimer written;
    std::vector<double> handOver, write;
    QEventLoop loop;
    // The write time runs from just before flush() to copyWritten, so it also includes the
    // hand-over.
    QObject::connect(&writer, &RecoveryWriter::copyWritten, &loop, [&] {
        write.push_back(ms(written));
        loop.quit();
    });
    for (int run = 0; run < 20; ++run) {
        writer.changed();
        QElapsedTimer t;
        t.start();
        written.start();
        writer.flush();
        handOver.push_back(ms(t));
        // Blocks until the copyWritten handler quits the loop, so each run starts only after the
        // previous copy is on the disk.
        loop.exec();
    }
    writer.dropCopy();
    std::printf("1 MB document (text given as it is): hand-over on the caller's thread %.3f ms, "
                "written on the worker (encoded, checksummed, on the disk) %.2f ms, median of 20\n",
                median(handOver), median(write));
    return 0;
}
