// The results window: one window, the output file loaded as text, a reload
// that keeps the text when the file cannot be read.
#include "toolstest.h"

#include "tools/daview.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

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

private:
    std::unique_ptr<AppDir> m_app;
    static QPlainTextEdit *rt1() { return DaView::instance()->findChild<QPlainTextEdit *>("RT1"); }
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
    QVERIFY(writeFile(m_app->outputFile(), "line one\nline two\n"));
    DaView *view = DaView::showResults();
    QVERIFY(view->isVisible());
    QCOMPARE(view->windowTitle(), QStringLiteral("Results"));
    QVERIFY(!view->parentWidget());
    QCOMPARE(view->size(), QSize(446, 268));
    QVERIFY(rt1()->isReadOnly());
    QCOMPARE(rt1()->toPlainText(), QStringLiteral("line one\nline two\n"));
    QVERIFY(!view->rect().intersects(view->findChild<QPushButton *>("Command2")->geometry()));
}

void TestDaView::reloadKeepsTextWithoutFile()
{
    QVERIFY(writeFile(m_app->outputFile(), "first run\n"));
    DaView::showResults();
    QVERIFY(QFile::remove(m_app->outputFile()));
    DaView::instance()->findChild<QPushButton *>("Command2")->click();
    QCOMPARE(rt1()->toPlainText(), QStringLiteral("first run\n"));
    // A directory in place of the file cannot be read either.
    QVERIFY(QDir().mkdir(m_app->outputFile()));
    DaView::showResults();
    QCOMPARE(rt1()->toPlainText(), QStringLiteral("first run\n"));
}

// A second run shows the same window with the new output; once closed, the
// next run loads a new one.
void TestDaView::oneWindowLoadedAfresh()
{
    QVERIFY(writeFile(m_app->outputFile(), "one\n"));
    DaView *first = DaView::showResults();
    QVERIFY(writeFile(m_app->outputFile(), "two\n"));
    QCOMPARE(DaView::showResults(), first);
    QCOMPARE(rt1()->toPlainText(), QStringLiteral("two\n"));
    first->close();
    QTRY_VERIFY(!DaView::instance());
    QVERIFY(QFile::remove(m_app->outputFile()));
    DaView::showResults();
    QVERIFY(DaView::instance());
    QCOMPARE(rt1()->toPlainText(), QString());
}

void TestDaView::textFillsWindow()
{
    DaView *view = DaView::showResults();
    view->resize(700, 500);
    QTRY_COMPARE(rt1()->geometry(), QRect(QPoint(0, 0), view->size()));
}

void TestDaView::messageInPlaceOfOutput()
{
    QVERIFY(writeFile(m_app->outputFile(), "old output\n"));
    DaView::showMessage(QStringLiteral("The tool was not run."));
    QVERIFY(DaView::instance()->isVisible());
    QCOMPARE(rt1()->toPlainText(), QStringLiteral("The tool was not run."));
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
    QVERIFY(writeFile(m_app->outputFile(), bytes));
    DaView::showResults();
    QCOMPARE(rt1()->toPlainText(), text);
}

QTEST_MAIN(TestDaView)
#include "tst_daview.moc"
