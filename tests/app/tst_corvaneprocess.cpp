// SPDX-License-Identifier: MIT
// The real program started as a user starts it: each command line brings the
// IDE up to an idle main window (it reports that moment when asked to), never
// a crash.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestCorvaneProcess : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void startsWithAnyCommandLine_data()
    {
        QTest::addColumn<QString>("shellArguments");
        QTest::newRow("none") << "";
        QTest::newRow("one character") << "x";
        QTest::newRow("slash p alone") << "/p";
        QTest::newRow("project in two arguments") << "/p /no/such/dir/demo.vjp";
        QTest::newRow("project in one argument") << "'/p /no/such/dir/demo.vjp'";
        QTest::newRow("bytes that are not UTF-8") << "\"$(printf '\\377\\376.java')\"";
        QTest::newRow("long argument") << "\"$(head -c 10000 /dev/zero | tr '\\0' a)\"";
        QTest::newRow("a directory") << "/";
    }
    void startsWithAnyCommandLine()
    {
        QFETCH(QString, shellArguments);
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORVANE_STARTUP_PROBE"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        const QString corvane =
            qEnvironmentVariable("CORVANE_APP_DIR") + QStringLiteral("/corvane");
        p.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("exec \"$0\" ") + shellArguments, corvane});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY2(p.readAllStandardOutput().startsWith("ready"),
                 p.readAllStandardError().constData());
    }
};

QTEST_GUILESS_MAIN(TestCorvaneProcess)
#include "tst_corvaneprocess.moc"
