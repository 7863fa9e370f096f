// SPDX-License-Identifier: MIT
// The shared test helpers: a missing control fails a test instead of
// crashing it, a modal window nobody expected is reported and closed, and
// environment changes are undone.
#include "testhelpers.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace testing;

// Qt Test runs these private slots in declaration order, each against the helpers from
// testhelpers.h, in one QApplication made by QTEST_MAIN.
class tst_TestSupport : public QObject
{
    Q_OBJECT

private slots:
    void childFindsControlByName();
    void missingControlFailsTheTest();
    void unexpectedModalIsReportedAndClosed();
    void unexpectedModalFailsTheTest();
    void expectedModalsAreLeftToTheirAnswer();
    void scopedEnvRestores_data();
    void scopedEnvRestores();
    void scopedPathPrepends();
    void scriptRuns();

private:
    // Uses a control the dialog lacks the way the GUI tests do.
    void useMissingControl(QWidget *dialog, bool *reached)
    {
        // On a missing control the macro's QVERIFY2 returns from this void helper, so reached
        // stays false and setText is never called on a null pointer.
        CHILD_OR_FAIL(label, QLabel, dialog, QStringLiteral("NoSuchLabel"));
        *reached = true;
        label->setText(QStringLiteral("x"));
    }
};

void tst_TestSupport::childFindsControlByName()
{
    QDialog dialog;
    auto *label = new QLabel(&dialog);
    label->setObjectName(QStringLiteral("Label1"));
    label->setText(QStringLiteral("caption"));
    QCOMPARE(child<QLabel>(&dialog, QStringLiteral("Label1")), label);
    QCOMPARE(textOf(&dialog, QStringLiteral("Label1")), QStringLiteral("caption"));
    // A missing control, or one without a text, fails the test; what it
    // gives matches no expected text. Each QVERIFY(true) passes only when
    // textOf took the expected failure (one left over makes it an
    // unexpected pass).
    QEXPECT_FAIL("", "the dialog has no Label9", Continue);
    const QString missing = textOf(&dialog, QStringLiteral("Label9"));
    QVERIFY(true);
    QCOMPARE(missing, QStringLiteral("<no control Label9>"));
    (new QWidget(&dialog))->setObjectName(QStringLiteral("Frame1"));
    QEXPECT_FAIL("", "Frame1 has no text", Continue);
    const QString textless = textOf(&dialog, QStringLiteral("Frame1"));
    QVERIFY(true);
    QCOMPARE(textless, QStringLiteral("<no control Frame1>"));
    // A null parent skips findChild and gives nullptr, with only a warning.
    QVERIFY(!child<QLabel>(nullptr, QStringLiteral("Label1")));
    // The failure text names the control, so a report points at what was looked for.
    QVERIFY(missingControl(&dialog, QStringLiteral("Label9")).contains(u"Label9"));
}

void tst_TestSupport::missingControlFailsTheTest()
{
    QDialog dialog;
    bool reached = false;
    QEXPECT_FAIL("", "the dialog has no NoSuchLabel", Abort);
    // QVERIFY2 inside the helper returns only from the helper, so the check below still runs and
    // shows that the code after the macro was skipped.
    useMissingControl(&dialog, &reached);
    QVERIFY(!reached);
}

void tst_TestSupport::unexpectedModalIsReportedAndClosed()
{
    // With a 100 ms grace time the guard closes a modal window about 100 ms after it first sees
    // it, when no answerer is waiting.
    ModalGuard guard(ModalGuard::RecordOnly, 100);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Surprise"),
                    QStringLiteral("Nobody asked for this."), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("surpriseBox"));
    QElapsedTimer clock;
    clock.start();
    // exec() returns only once the guard has closed the box.
    QTimer::singleShot(0, &box, [&box] { box.exec(); });
    QTRY_VERIFY_WITH_TIMEOUT(!guard.reports.isEmpty(), testing::WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!box.isVisible(), testing::WaitMs);
    QCOMPARE(guard.reports.size(), 1);
    const QString report = guard.reports.constFirst();
    for (const char *part : {"QMessageBox", "surpriseBox", "Surprise", "Nobody asked for this."})
        QVERIFY2(report.contains(QLatin1String(part)), qPrintable(report));
    // Finishing well under 10 s shows the guard closed the box rather than a time limit ending it.
    QVERIFY(clock.elapsed() < 10000);
}

void tst_TestSupport::unexpectedModalFailsTheTest()
{
    ModalGuard guard(ModalGuard::Fail, 100);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Stray"));
    // In Fail mode the guard calls qFail from its timer slot while exec runs; Continue lets the
    // test go on to check the report.
    QEXPECT_FAIL("", "nobody answers the Stray dialog", Continue);
    const int result = dialog.exec();
    // The guard closes a QDialog with reject, so exec gives Rejected.
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(guard.reports.size(), 1);
    QVERIFY(guard.reports.constFirst().contains(u"Stray"));
}

void tst_TestSupport::expectedModalsAreLeftToTheirAnswer()
{
    ModalGuard guard(ModalGuard::RecordOnly, 100);
    QString text;
    // While its answer is waiting, answerModals counts as an answerer, so the guard leaves the
    // question alone; the count drops just before the last answer is applied.
    answerModals({messageBox(QMessageBox::Yes, &text)});
    QMessageBox question(QMessageBox::Question, QStringLiteral("Ask"), QStringLiteral("Sure?"),
                         QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(question.exec(), int(QMessageBox::Yes));
    QCOMPARE(text, QStringLiteral("Sure?"));
    QVERIFY(guard.reports.isEmpty());

    // The answers are used up: the next modal window is the guard's.
    QMessageBox extra(QMessageBox::Information, QStringLiteral("Extra"), QStringLiteral("More"),
                      QMessageBox::Ok);
    // No answerer is left, so the guard closes this box after its grace time and exec returns.
    extra.exec();
    QCOMPARE(guard.reports.size(), 1);
    QVERIFY(guard.reports.constFirst().contains(u"Extra"));
}

void tst_TestSupport::scopedEnvRestores_data()
{
    QTest::addColumn<bool>("setBefore");
    QTest::addColumn<bool>("setInside");
    QTest::newRow("set, changed") << true << true;
    QTest::newRow("set, removed") << true << false;
    QTest::newRow("unset, set") << false << true;
    QTest::newRow("unset, removed") << false << false;
}

void tst_TestSupport::scopedEnvRestores()
{
    QFETCH(bool, setBefore);
    QFETCH(bool, setInside);
    const char *name = "CORVANE_SCOPED_ENV_TEST";
    if (setBefore)
        qputenv(name, "before");
    else
        qunsetenv(name);
    {
        // As the check below shows, the one-argument form leaves the variable unset inside the
        // scope.
        const auto env = setInside ? std::make_unique<ScopedEnv>(name, "inside")
                                   : std::make_unique<ScopedEnv>(name);
        QCOMPARE(qEnvironmentVariableIsSet(name), setInside);
        if (setInside)
            QCOMPARE(qgetenv(name), QByteArray("inside"));
    }
    // Leaving the scope must bring back both the value and whether the variable was set at all.
    QCOMPARE(qEnvironmentVariableIsSet(name), setBefore);
    if (setBefore)
        QCOMPARE(qgetenv(name), QByteArray("before"));
    // Removes the variable so the next row, or a later test, starts without it.
    qunsetenv(name);
}

void tst_TestSupport::scopedPathPrepends()
{
    const QByteArray before = qgetenv("PATH");
    {
        const ScopedPath path(QStringLiteral("/opt/stand-ins"));
        // The directory goes first, joined to the old PATH by ':'.
        QCOMPARE(qgetenv("PATH"), QByteArray("/opt/stand-ins:") + before);
    }
    QCOMPARE(qgetenv("PATH"), before);
    {
        // Replace sets PATH to the directory alone, and the old value still comes back afterwards.
        const ScopedPath path(QStringLiteral("/nowhere"), ScopedPath::Replace);
        QCOMPARE(qgetenv("PATH"), QByteArray("/nowhere"));
    }
    QCOMPARE(qgetenv("PATH"), before);
}

void tst_TestSupport::scriptRuns()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString script = dir.filePath(QStringLiteral("bin/tool"));
    // writeScript puts "#!/bin/sh\n" (10 bytes) before the body and makes the file executable,
    // which the next two checks confirm.
    QVERIFY(writeScript(script, "echo \"ran $1\"\n"));
    QVERIFY(QFileInfo(script).isExecutable());
    QCOMPARE(readBytes(script).left(10), QByteArray("#!/bin/sh\n"));
    QProcess p;
    // Running the script directly works only through its #! line and execute bit.
    p.start(script, {QStringLiteral("once")});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.readAllStandardOutput(), QByteArray("ran once\n"));
    // A file that cannot be read gives an empty array, not a failure.
    QCOMPARE(readBytes(dir.filePath(QStringLiteral("absent"))), QByteArray());
}

QTEST_MAIN(tst_TestSupport)
#include "tst_testsupport.moc"
