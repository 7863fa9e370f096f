// SPDX-License-Identifier: MIT
// The real program started as a user starts it: each command line brings the
// IDE up to an idle main window (it reports that moment when asked to), never
// a crash; a first start finds the installed JDK and selects it.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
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
        // The probe prints the start-up steps, then "ready" once the IDE is idle.
        const QByteArray out = p.readAllStandardOutput();
        QVERIFY2(out.startsWith("ready") || out.contains("\nready "),
                 QByteArray(out + p.readAllStandardError()).constData());
    }

    // A first start with no settings at all stores the JDK it finds as the
    // kit in use, so the JSDK menu is enabled from then on.
    void firstStartSelectsTheInstalledJdk()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("javac")).isEmpty())
            QSKIP("needs an installed JDK");
        QTemporaryDir config;
        QVERIFY(config.isValid());
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        p.setProcessEnvironment(env);
        p.start(qEnvironmentVariable("CORVANE_APP_DIR") + QStringLiteral("/corvane"), {});
        QVERIFY(p.waitForStarted(20000));
        const QString settings = config.filePath(QStringLiteral("20211796/settings.ini"));
        const auto value = [&settings](const char *key) {
            QFile f(settings);
            if (!f.open(QIODevice::ReadOnly))
                return QString();
            const QByteArray prefix = QByteArray(key) + '=';
            for (const QByteArray &line : f.readAll().split('\n')) {
                if (line.startsWith(prefix))
                    return QString::fromUtf8(line.mid(prefix.size()).trimmed());
            }
            return QString();
        };
        (void)QTest::qWaitFor(
            [&] {
                return value("JSDKSel") == QLatin1String("True") || p.state() != QProcess::Running;
            },
            60000);
        const QString jdk = value("JSDKPath");
        const QString msdk = value("MSDKSel");
        p.terminate();
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(value("JSDKSel"), QStringLiteral("True"));
        QCOMPARE(msdk, QStringLiteral("False"));
        QVERIFY2(jdk.endsWith(QLatin1Char('/')), qPrintable(jdk));
        const QFileInfo javac(jdk + QStringLiteral("javac"));
        QVERIFY2(javac.isFile() && javac.isExecutable(), qPrintable(jdk));
    }
};

QTEST_GUILESS_MAIN(TestCorvaneProcess)
#include "tst_corvaneprocess.moc"
