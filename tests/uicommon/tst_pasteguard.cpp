// SPDX-License-Identifier: MIT
// The paste keys in the application's text boxes with an empty clipboard:
// nothing is pasted and nothing crashes; with text, the text is pasted as
// before.
#include "uicommon/pasteguard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include <memory>

using namespace corvane;

class PasteGuardTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useEmptyClipboardGuard(); }
    void pasteKeys_data();
    void pasteKeys();
};

void PasteGuardTest::pasteKeys_data()
{
    QTest::addColumn<bool>("rich");
    QTest::addColumn<QString>("clipboard"); // null: nothing on the clipboard
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");

    const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    for (const bool rich : {false, true}) {
        const char *kind = rich ? "rich" : "plain";
        QTest::addRow("%s, empty, Ctrl+V", kind)
            << rich << QString() << int(Qt::Key_V) << ctrl << QStringLiteral("ab");
        QTest::addRow("%s, empty, Shift+Insert", kind)
            << rich << QString() << int(Qt::Key_Insert) << shift << QStringLiteral("ab");
        QTest::addRow("%s, text, Ctrl+V", kind)
            << rich << QStringLiteral("xy") << int(Qt::Key_V) << ctrl << QStringLiteral("axyb");
        QTest::addRow("%s, text, Shift+Insert", kind)
            << rich << QStringLiteral("xy") << int(Qt::Key_Insert) << shift
            << QStringLiteral("axyb");
    }
}

void PasteGuardTest::pasteKeys()
{
    QFETCH(bool, rich);
    QFETCH(QString, clipboard);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);

    QClipboard *board = QGuiApplication::clipboard();
    if (clipboard.isNull())
        board->clear(); // no owner: the clipboard offers no format at all
    else
        board->setText(clipboard);
    QTRY_COMPARE_WITH_TIMEOUT(board->text(), clipboard.isNull() ? QString() : clipboard, 5000);
    if (clipboard.isNull())
        QVERIFY(board->mimeData()->formats().isEmpty());

    std::unique_ptr<QWidget> box;
    if (rich) {
        auto *edit = new QTextEdit;
        edit->setPlainText(QStringLiteral("ab"));
        QTextCursor c = edit->textCursor();
        c.setPosition(1);
        edit->setTextCursor(c);
        box.reset(edit);
    } else {
        auto *edit = new QPlainTextEdit;
        edit->setPlainText(QStringLiteral("ab"));
        QTextCursor c = edit->textCursor();
        c.setPosition(1);
        edit->setTextCursor(c);
        box.reset(edit);
    }
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QTest::keyClick(box.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const QString text = rich ? static_cast<QTextEdit *>(box.get())->toPlainText()
                              : static_cast<QPlainTextEdit *>(box.get())->toPlainText();
    QCOMPARE(text, expected);
}

QTEST_MAIN(PasteGuardTest)
#include "tst_pasteguard.moc"
