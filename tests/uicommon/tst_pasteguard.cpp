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

    // "ab" with the caret between the two letters; returns what the box then
    // holds after the key.
    const auto pasteInto = [&](auto *edit) {
        std::unique_ptr<QWidget> owner(edit);
        edit->setPlainText(QStringLiteral("ab"));
        QTextCursor c = edit->textCursor();
        c.setPosition(1);
        edit->setTextCursor(c);
        edit->show();
        if (!QTest::qWaitForWindowExposed(edit))
            return QStringLiteral("<box not shown>");
        QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        return edit->toPlainText();
    };
    const QString text = rich ? pasteInto(new QTextEdit) : pasteInto(new QPlainTextEdit);
    QCOMPARE(text, expected);
}

QTEST_MAIN(PasteGuardTest)
#include "tst_pasteguard.moc"
