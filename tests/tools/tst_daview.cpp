// SPDX-License-Identifier: MIT
// The results window: one window, the output file loaded as text, a reload
// that keeps the text when the file cannot be read.
#include "toolstest.h"

#include "tools/daview.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

using namespace corvane;
using namespace toolstest;

class TestDaView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsOutputFile();
    void reloadKeepsTextWithoutFile();
    void oneWindowLoadedAfresh();
    void textFillsWindow();
    void messageInPlaceOfOutput();
    void textForms_data();
    void textForms();
    void fixedPitchFont();
    void noteAfterOutput_data();
    void noteAfterOutput();
    void outputThatIsNoFile_data();
    void outputThatIsNoFile();
    void textHasAName();

private:
    std::unique_ptr<AppDir> m_app;
    static QPlainTextEdit *rt1()
    {
        return DaView::instance() ? testing::child<QPlainTextEdit>(DaView::instance(), "RT1")
                                  : nullptr;
    }
    // The text shown, or a placeholder that fails the comparison.
    static QString resultsText()
    {
        return rt1() ? rt1()->toPlainText() : QStringLiteral("<no results text>");
    }
};

void TestDaView::init()
{
    m_app = std::make_unique<AppDir>();
    QVERIFY(m_app->isValid());
}

void TestDaView::cleanup()
{
    delete DaView::instance();
    m_app.reset();
}

void TestDaView::showsOutputFile()
{
    QVERIFY(writeBytes(m_app->outputFile(), "line one\nline two\n"));
    DaView *view = DaView::showResults();
    QVERIFY(view->isVisible());
    QCOMPARE(view->windowTitle(), QStringLiteral("Results"));
    QVERIFY(!view->parentWidget());
    QCOMPARE(view->size(), QSize(446, 268));
    QVERIFY(rt1());
    QVERIFY(rt1()->isReadOnly());
    QCOMPARE(resultsText(), QStringLiteral("line one\nline two\n"));
    CHILD_OR_FAIL(reload, QPushButton, view, QStringLiteral("Command2"));
    QVERIFY(!view->rect().intersects(reload->geometry()));
}

void TestDaView::reloadKeepsTextWithoutFile()
{
    QVERIFY(writeBytes(m_app->outputFile(), "first run\n"));
    DaView::showResults();
    QVERIFY(QFile::remove(m_app->outputFile()));
    {
        CHILD_OR_FAIL(reload, QPushButton, DaView::instance(), QStringLiteral("Command2"));
        reload->click();
    }
    QCOMPARE(resultsText(), QStringLiteral("first run\n"));
    // A directory in place of the file cannot be read either.
    QVERIFY(QDir().mkdir(m_app->outputFile()));
    DaView::showResults();
    QCOMPARE(resultsText(), QStringLiteral("first run\n"));
}

// A second run shows the same window with the new output; once closed, the
// next run loads a new one.
void TestDaView::oneWindowLoadedAfresh()
{
    QVERIFY(writeBytes(m_app->outputFile(), "one\n"));
    DaView *first = DaView::showResults();
    QVERIFY(writeBytes(m_app->outputFile(), "two\n"));
    QCOMPARE(DaView::showResults(), first);
    QCOMPARE(resultsText(), QStringLiteral("two\n"));
    first->close();
    QTRY_VERIFY(!DaView::instance());
    QVERIFY(QFile::remove(m_app->outputFile()));
    DaView::showResults();
    QVERIFY(DaView::instance());
    QCOMPARE(resultsText(), QString());
}

void TestDaView::textFillsWindow()
{
    DaView *view = DaView::showResults();
    view->resize(700, 500);
    QVERIFY(rt1());
    QTRY_COMPARE(rt1()->geometry(), QRect(QPoint(0, 0), view->size()));
}

void TestDaView::messageInPlaceOfOutput()
{
    QVERIFY(writeBytes(m_app->outputFile(), "old output\n"));
    DaView::showMessage(QStringLiteral("The tool was not run."));
    QVERIFY(DaView::instance()->isVisible());
    QCOMPARE(resultsText(), QStringLiteral("The tool was not run."));
}

void TestDaView::textForms_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8") << QByteArray("Fehler: ungültig\n")
                           << QStringLiteral("Fehler: ungültig\n");
    QTest::newRow("Latin-1") << QByteArray("Fehler: ung\xfcltig\n")
                             << QStringLiteral("Fehler: ungültig\n");
}

void TestDaView::textForms()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QVERIFY(writeBytes(m_app->outputFile(), bytes));
    DaView::showResults();
    QCOMPARE(resultsText(), text);
}

// A compiler's '^' marks a column of the line above it: it must stand
// under the same character, which only a fixed-pitch font gives.
void TestDaView::fixedPitchFont()
{
    DaView::showResults();
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QVERIFY(rt1());
    QCOMPARE(rt1()->font().family(), fixed.family());
    QVERIFY(QFontInfo(rt1()->font()).fixedPitch());
    const QFontMetrics metrics(rt1()->font());
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiii")),
             metrics.horizontalAdvance(QStringLiteral("WWWW")));
}

void TestDaView::noteAfterOutput_data()
{
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("shown");
    QTest::newRow("output ending in a line end")
        << true << QByteArray("Hello.java:2: error\n") << "Hello.java:2: error\n\nNOTE";
    QTest::newRow("output without a last line end")
        << true << QByteArray("partial") << "partial\n\nNOTE";
    QTest::newRow("empty output") << true << QByteArray() << "NOTE";
    QTest::newRow("no output file") << false << QByteArray() << "NOTE";
}

// A run whose console was closed early shows what the output file holds,
// then the note; the output of an earlier run is not kept.
void TestDaView::noteAfterOutput()
{
    QFETCH(bool, fileThere);
    QFETCH(QByteArray, output);
    QFETCH(QString, shown);
    QVERIFY(writeBytes(m_app->outputFile(), "earlier run\n"));
    DaView::showResults();
    if (fileThere)
        QVERIFY(writeBytes(m_app->outputFile(), output));
    else
        QVERIFY(QFile::remove(m_app->outputFile()));
    DaView *view = DaView::showResultsWithNote(QStringLiteral("NOTE"));
    QVERIFY(view->isVisible());
    QCOMPARE(resultsText(), shown);
}

void TestDaView::outputThatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO without a writer") << "fifo";
    QTest::newRow("link to an endless device") << "/dev/zero";
}

// Something other than a file at the output file's name neither blocks the
// IDE nor fills its memory: the reload keeps the text it had, and a note
// stands alone.
void TestDaView::outputThatIsNoFile()
{
    QFETCH(QString, kind);
    QVERIFY(writeBytes(m_app->outputFile(), "first run\n"));
    DaView::showResults();
    QVERIFY(QFile::remove(m_app->outputFile()));
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(m_app->outputFile()).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(kind, m_app->outputFile()));

    {
        CHILD_OR_FAIL(reload, QPushButton, DaView::instance(), QStringLiteral("Command2"));
        reload->click();
    }
    QCOMPARE(resultsText(), QStringLiteral("first run\n"));
    DaView::showResultsWithNote(QStringLiteral("NOTE"));
    QCOMPARE(resultsText(), QStringLiteral("NOTE"));
}

void TestDaView::textHasAName()
{
    DaView *view = DaView::showResults();
    QCOMPARE(accessibleNameOf(view, QStringLiteral("RT1")), QStringLiteral("Results"));
    QCOMPARE(namelessControls(view), QStringList());
}

QTEST_MAIN(TestDaView)
#include "tst_daview.moc"
