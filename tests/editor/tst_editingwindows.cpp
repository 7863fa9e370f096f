// SPDX-License-Identifier: MIT
// Editing a document with the keys a user presses: Undo and Redo, the
// platform's shortcuts, Replace, Go to Line, indentation on Enter, Tab and
// '}', the indentation settings, and the matching bracket.
#include "app/mainwindow.h"
#include "editor/core/indentation.h"
#include "editor/documentwindow.h"
#include "editor/editor.h"
#include "editor/finddialog.h"
#include "editor/replacedialog.h"
#include "idefixture.h"
#include "platform/settingsstore.h"
#include "testhelpers.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

using namespace corvane;
using namespace testing;

namespace {

// A text with '|' where the caret stands.
struct Marked
{
    // The text with the marker removed.
    QString text;
    // Offset of the caret in text, or -1 when the string had no '|'.
    int caret = -1;
};

// Only the first '|' is removed, so a '|' meant as text can follow the marker.
Marked unmark(QString text)
{
    const int caret = int(text.indexOf(u'|'));
    if (caret >= 0)
        text.remove(caret, 1);
    return {text, caret};
}

} // namespace

// init starts a fresh IDE through m_ide before each test and cleanup stops it afterwards, so no
// window, dialog or setting a test leaves behind reaches the next one; m_guard is made before the
// start and reset before the stop.
class TestEditingWindows : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    IdeFixture m_ide;
    std::unique_ptr<ModalGuard> m_guard;

    MainWindow &main() { return m_ide.main(); }
    Editor &editor() { return main().editor(); }
    QList<DocumentWindow *> docs() { return editor().openWindows(); }
    DocumentWindow *first() { return docs().first(); }

    // The main window active and the keyboard in the document.
    bool focusDocument(DocumentWindow *w)
    {
        // The order matters: the main window must be active before the sub-window and the text box
        // can take the keyboard, and key() sends its keys to whatever widget has focus.
        main().activateWindow();
        if (!QTest::qWaitForWindowActive(&main()))
            return false;
        main().mdiArea()->setActiveSubWindow(w);
        w->textBox()->setFocus();
        // Returns false instead of failing here, so callers wrap the call in QVERIFY and the
        // failure is reported where it happened.
        return QTest::qWaitFor([w] { return QApplication::focusWidget() == w->textBox(); });
    }
    // A fresh text with the caret at '|', and the keyboard in it.
    bool startWith(DocumentWindow *w, const QString &marked)
    {
        const Marked m = unmark(marked);
        w->setText(m.text);
        QTextCursor c = w->textBox()->textCursor();
        // Without a marker the caret goes to the end of the text.
        c.setPosition(m.caret >= 0 ? m.caret : int(m.text.size()));
        w->textBox()->setTextCursor(c);
        return focusDocument(w);
    }
    static QString withCaret(DocumentWindow *w)
    {
        // Puts '|' back at the caret so the result compares with strings written in the same
        // notation as startWith's.
        QString text = w->text();
        return text.insert(w->textBox()->textCursor().position(), u'|');
    }
    static void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Sent to the focused widget, not to a fixed one, so shortcuts travel the way they do when
        // a user presses them.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), mods);
    }
    // Types keys where the keyboard is: '\n' is Enter, '\t' Tab, '\b' Shift+Tab.
    static void type(const QString &keys)
    {
        // Enter, Tab and Shift+Tab go as single key clicks; every other character is typed on its
        // own, so each one reaches the editor as a separate key press.
        for (QChar c : keys) {
            if (c == u'\n')
                key(Qt::Key_Return);
            else if (c == u'\t')
                key(Qt::Key_Tab);
            else if (c == u'\b')
                key(Qt::Key_Backtab, Qt::ShiftModifier);
            else
                QTest::keyClicks(QApplication::focusWidget(), QString(c));
        }
    }
    static QString accessibleName(QWidget *w)
    {
        // Empty when the widget has no accessible interface.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
        return face ? face->text(QAccessible::Name) : QString();
    }
    // The places the text box shows as a bracket pair.
    static QList<int> highlighted(DocumentWindow *w)
    {
        // Collects where each extra selection starts and sorts the offsets, so the order the text
        // box keeps them in does not matter; for "f(|a)" the pair shows as {1, 3}.
        QList<int> at;
        for (const QTextEdit::ExtraSelection &s : w->textBox()->extraSelections())
            at << s.cursor.selectionStart();
        std::sort(at.begin(), at.end());
        return at;
    }
    ReplaceDialog *openReplace(const QString &find, const QString &replaceWith)
    {
        // Ctrl+H opens Replace; returns null if the dialog never shows or its find box never takes
        // focus, so callers QVERIFY the result.
        key(Qt::Key_H, Qt::ControlModifier);
        ReplaceDialog *dialog = editor().replaceDialog();
        if (!dialog || !QTest::qWaitFor([dialog] { return dialog->isVisible(); }))
            return nullptr;
        auto *findBox = dialog->findChild<QLineEdit *>(QStringLiteral("txtFind"));
        auto *replaceBox = dialog->findChild<QLineEdit *>(QStringLiteral("txtReplace"));
        if (!findBox || !replaceBox || !QTest::qWaitFor([findBox] { return findBox->hasFocus(); }))
            return nullptr;
        // Typed as a user would: the field's text is selected on opening.
        QTest::keyClicks(findBox, find);
        // The replace box is given focus by the test, since typing into the find box does not move
        // it there.
        replaceBox->setFocus();
        QTest::keyClicks(replaceBox, replaceWith);
        return dialog;
    }
    static void click(QWidget *dialog, const char *name)
    {
        auto *b = dialog->findChild<QPushButton *>(QString::fromLatin1(name));
        QVERIFY2(b, name);
        b->click();
    }
    static void check(QWidget *dialog, const char *name, bool on)
    {
        auto *box = dialog->findChild<QCheckBox *>(QString::fromLatin1(name));
        QVERIFY2(box, name);
        box->setChecked(on);
    }

private slots:
    // Runs once, before the first test and before any IDE is started.
    void initTestCase() { QVERIFY(registerServer()); }

    void init()
    {
        m_guard = std::make_unique<ModalGuard>();
        QVERIFY(m_ide.start());
    }

    void cleanup()
    {
        // The Replace dialog is not modal and can outlive the documents, so it is closed here on
        // its own.
        m_guard.reset();
        if (ReplaceDialog *r = editor().replaceDialog())
            static_cast<QDialog *>(r)->reject();
        // Every open document is marked unchanged before the IDE stops, so the edits the test made
        // are not treated as unsaved work.
        for (DocumentWindow *w : docs())
            editor().table().state(w->slot()).Changed = false;
        m_ide.stop();
    }

    // Undo and Redo must be the first two items of the Edit menu and start disabled while nothing
    // has been typed.
    void undoAndRedoLeadTheEditMenu()
    {
        DocumentWindow *w = first();
        const QList<QAction *> items = w->menu(QStringLiteral("mnuEdit"))->actions();
        QCOMPARE(items.at(0)->objectName(), QStringLiteral("mnuEUndo"));
        QCOMPARE(items.at(0)->text(), QStringLiteral("&Undo"));
        QCOMPARE(items.at(1)->objectName(), QStringLiteral("mnuERedo"));
        QAction *undo = items.at(0);
        QAction *redo = items.at(1);
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());

        QVERIFY(startWith(w, QStringLiteral("first|")));
        type(QStringLiteral(" typed"));
        QCOMPARE(w->text(), QStringLiteral("first typed"));
        QVERIFY(undo->isEnabled());
        // Ctrl+Z undoes all the typed characters in one step, which leaves nothing more to undo.
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->text(), QStringLiteral("first"));
        QVERIFY(!undo->isEnabled());
        QVERIFY(redo->isEnabled());
        // Redo is reached both through Ctrl+Shift+Z and, below, through Ctrl+Y; triggering the
        // menu item undoes in between.
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w->text(), QStringLiteral("first typed"));
        undo->trigger();
        QCOMPARE(w->text(), QStringLiteral("first"));
        key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(w->text(), QStringLiteral("first typed"));

        // Each window's items follow its own text box.
        DocumentWindow *other = editor().NewDocument();
        QVERIFY(!other->action(QStringLiteral("mnuEUndo"))->isEnabled());
        QVERIFY(undo->isEnabled());
    }

    // Every command that changes the text is one step of its own: the
    // typing before it stays when Undo takes the command back.
    void commandsAreOneUndoStepEach_data()
    {
        QTest::addColumn<QString>("item");
        // selectFrom moves only the caret with KeepAnchor, so the selection runs from there to the
        // end of the typed text.
        QTest::addColumn<int>("selectFrom"); // -1: the caret stays at the end
        QTest::newRow("paste") << "mnuEPaste" << -1;
        QTest::newRow("paste over a selection") << "mnuEPaste" << 2;
        QTest::newRow("time and date") << "mnuETimeDate" << -1;
        QTest::newRow("cut") << "mnuECut" << 4;
        QTest::newRow("delete a selection") << "mnuEDelete" << 0;
    }
    // Each command must undo alone: the first Ctrl+Z restores the typed text, the second removes
    // the typing; with "one\ntwoxy" and selectFrom 4, Cut takes "twoxy".
    void commandsAreOneUndoStepEach()
    {
        QFETCH(QString, item);
        QFETCH(int, selectFrom);
        DocumentWindow *w = first();
        QVERIFY(startWith(w, QStringLiteral("one\ntwo|")));
        type(QStringLiteral("xy"));
        const QString typed = w->text();
        // Two lines on the clipboard, so a paste also inserts a line break.
        QApplication::clipboard()->setText(QStringLiteral("PASTED\nTEXT"));
        if (selectFrom >= 0) {
            QTextCursor c = w->textBox()->textCursor();
            c.setPosition(selectFrom, QTextCursor::KeepAnchor);
            w->textBox()->setTextCursor(c);
        }
        w->action(item)->trigger();
        QVERIFY(w->text() != typed);
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->text(), typed);
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->text(), QStringLiteral("one\ntwo"));
    }

    // The platform's keys reach the described commands.
    void platformShortcuts()
    {
        const QString path = m_dir.filePath(QStringLiteral("Keys.java"));
        QVERIFY(writeBytes(path, "class Keys {}\n"));
        // The path is set before OpenRequestedFile is called, and the file opens in a new window
        // at the end of the list, titled with its path.
        editor().OpenRequestPath = path;
        editor().OpenRequestedFile(false);
        DocumentWindow *w = docs().last();
        QCOMPARE(w->windowTitle(), path);
        QVERIFY(startWith(w, QStringLiteral("class Keys {}|\n")));
        type(QStringLiteral(" // saved"));

        // Ctrl+S writes the file and clears the document's changed flag.
        key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(readBytes(path), QByteArray("class Keys {} // saved\n"));
        QVERIFY(!editor().table().state(w->slot()).Changed);

        key(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w->selectedText(), w->text());

        key(Qt::Key_F, Qt::ControlModifier);
        // The Find dialog may show after the key press has been handled, hence the wait.
        QTRY_VERIFY_WITH_TIMEOUT(editor().findDialog() && editor().findDialog()->isVisible(),
                                 testing::WaitMs);
        static_cast<QDialog *>(editor().findDialog())->reject();

        const int before = int(docs().size());
        QVERIFY(focusDocument(w));
        key(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(docs().size(), before + 1);
        DocumentWindow *added = docs().last();
        QVERIFY(focusDocument(added));
        key(Qt::Key_W, Qt::ControlModifier);
        // Ctrl+W closes the added window after the key press returns, so the count is polled.
        QTRY_COMPARE_WITH_TIMEOUT(docs().size(), before, testing::WaitMs);

        // The file dialogs: Open, and Save As with its own question.
        QVERIFY(focusDocument(w));
        {
            // Each shortcut must bring up exactly one modal window; the unchanged file afterwards
            // shows that neither dialog saved anything.
            ModalRecorder recorder;
            key(Qt::Key_O, Qt::ControlModifier);
            QCOMPARE(recorder.titles.size(), 1);
        }
        {
            ModalRecorder recorder;
            key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(recorder.titles.size(), 1);
        }
        QCOMPARE(readBytes(path), QByteArray("class Keys {} // saved\n"));

        // With no document open, the main window's own New takes Ctrl+N.
        for (DocumentWindow *d : docs())
            d->close();
        QTRY_VERIFY_WITH_TIMEOUT(docs().isEmpty(), testing::WaitMs);
        main().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main()));
        // No document is left to hold the keyboard, so the key goes to the main window itself.
        QTest::keyClick(&main(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(docs().size(), 1);
    }

    // The dialog outlives the documents: it says there is none to search.
    void replaceWithoutADocument()
    {
        QVERIFY(focusDocument(first()));
        ReplaceDialog *dialog = openReplace(QStringLiteral("a"), QStringLiteral("b"));
        QVERIFY(dialog);
        first()->close();
        QTRY_VERIFY_WITH_TIMEOUT(docs().isEmpty(), testing::WaitMs);
        for (const char *button : {"cmdFindNext", "cmdReplace", "cmdReplaceAll"}) {
            // The message is cleared before each button, so each button must set "No document is
            // open." itself.
            dialog->showMessage(QString());
            click(dialog, button);
            QCOMPARE(dialog->message(), QStringLiteral("No document is open."));
        }
    }

    // "food" contains "foo", so plain Replace All counts three occurrences; one Ctrl+Z then
    // restores the whole text, and no undo step is left, not even for the text startWith set.
    void replaceAllIsOneUndoStep()
    {
        DocumentWindow *w = first();
        QVERIFY(startWith(w, QStringLiteral("foo x foo\nfood|")));
        ReplaceDialog *dialog = openReplace(QStringLiteral("foo"), QStringLiteral("bar"));
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Replace"));
        QVERIFY(!dialog->isModal());
        click(dialog, "cmdReplaceAll");
        QCOMPARE(w->text(), QStringLiteral("bar x bar\nbard"));
        QCOMPARE(dialog->message(), QStringLiteral("Replaced 3 occurrences."));
        QVERIFY(editor().table().state(w->slot()).Changed);
        // The dialog stays; the document takes the keyboard back.
        QVERIFY(dialog->isVisible());
        QVERIFY(focusDocument(w));
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->text(), QStringLiteral("foo x foo\nfood"));
        QVERIFY(!w->textBox()->document()->isUndoAvailable());

        // Whole words and back-references through the dialog's boxes.
        check(dialog, "chkWholeWord", true);
        click(dialog, "cmdReplaceAll");
        QCOMPARE(w->text(), QStringLiteral("bar x bar\nfood"));
        QCOMPARE(dialog->message(), QStringLiteral("Replaced 2 occurrences."));
        check(dialog, "chkWholeWord", false);
        check(dialog, "chkRegex", true);
        auto *findBox = dialog->findChild<QLineEdit *>(QStringLiteral("txtFind"));
        auto *replaceBox = dialog->findChild<QLineEdit *>(QStringLiteral("txtReplace"));
        // In the replacement \2 and \1 refer to the groups, giving "ab", while $0 stays literal
        // text.
        findBox->setText(QStringLiteral("(b)(a)r x"));
        replaceBox->setText(QStringLiteral("\\2\\1 $0"));
        click(dialog, "cmdReplaceAll");
        QCOMPARE(w->text(), QStringLiteral("ab $0 bar\nfood"));
        QCOMPARE(dialog->message(), QStringLiteral("Replaced 1 occurrence."));
    }

    // The caret starts before "a3", so Find Next selects the 'a' at 6 without wrapping and without
    // a status message.
    void replaceStepsThroughMatchesAndWraps()
    {
        DocumentWindow *w = first();
        QVERIFY(startWith(w, QStringLiteral("a1 a2 |a3")));
        QSignalSpy status(&editor(), &Editor::statusMessage);
        ReplaceDialog *dialog = openReplace(QStringLiteral("a"), QStringLiteral("b"));
        QVERIFY(dialog);
        click(dialog, "cmdFindNext");
        QCOMPARE(w->textBox()->textCursor().selectionStart(), 6);
        QCOMPARE(w->selectedText(), QStringLiteral("a"));
        QVERIFY(status.isEmpty());
        // Replace: the selected match goes, the next one (past the end, from
        // the top) is selected, and the status bar says the search wrapped.
        click(dialog, "cmdReplace");
        QCOMPARE(w->text(), QStringLiteral("a1 a2 b3"));
        QCOMPARE(w->textBox()->textCursor().selectionStart(), 0);
        QCOMPARE(w->selectedText(), QStringLiteral("a"));
        QVERIFY(!status.isEmpty());
        QCOMPARE(status.last().at(0).toString(),
                 QStringLiteral("Passed the end of the document; continued from the top."));
        // The two further Replace clicks change the 'a' at 0 and then the one in "a2"; after that
        // Find Next finds nothing, which is reported in the dialog but not as an error.
        click(dialog, "cmdReplace");
        click(dialog, "cmdReplace");
        QCOMPARE(w->text(), QStringLiteral("b1 b2 b3"));
        click(dialog, "cmdFindNext");
        QCOMPARE(dialog->message(), QStringLiteral("Cannot find \"a\""));
        QVERIFY(!dialog->messageIsError());
    }

    // An expression that cannot be used, or that needs too much work, is
    // said in the dialog and changes nothing.
    void badExpressionsAreShownNotApplied_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replaceWith");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("says");
        // An empty says only checks that an error is shown, not its wording.
        QTest::newRow("does not compile") << "(ab"
                                          << "x"
                                          << "ab ab"
                                          << "";
        QTest::newRow("names a missing group") << "(ab)"
                                               << "\\2"
                                               << "ab ab"
                                               << "";
        // The nested quantifier on a megabyte of 'a' with no 'b' makes the match fail only after
        // exponential backtracking, which must be stopped and reported.
        QTest::newRow("runaway") << "(a+)+b"
                                 << "x" << QString(1024 * 1024, u'a')
                                 << "Gave up: the regular expression needs too much work on "
                                    "this text. Nothing was changed; try a more specific "
                                    "expression.";
    }
    void badExpressionsAreShownNotApplied()
    {
        QFETCH(QString, find);
        QFETCH(QString, replaceWith);
        QFETCH(QString, text);
        QFETCH(QString, says);
        DocumentWindow *w = first();
        QVERIFY(startWith(w, text));
        ReplaceDialog *dialog = openReplace(QString(), QString());
        QVERIFY(dialog);
        check(dialog, "chkRegex", true);
        dialog->findChild<QLineEdit *>(QStringLiteral("txtFind"))->setText(find);
        dialog->findChild<QLineEdit *>(QStringLiteral("txtReplace"))->setText(replaceWith);
        // Every button must leave the text unchanged and show an error, and no undo step may be
        // recorded for any of them.
        for (const char *button : {"cmdReplaceAll", "cmdReplace", "cmdFindNext"}) {
            click(dialog, button);
            QCOMPARE(w->text(), text);
            QVERIFY2(!dialog->message().isEmpty(), button);
            QVERIFY2(dialog->messageIsError(), qPrintable(dialog->message()));
            if (!says.isEmpty())
                QCOMPARE(dialog->message(), says);
        }
        QVERIFY(!w->textBox()->document()->isUndoAvailable());
        // Changing the question takes the old answer away.
        dialog->findChild<QLineEdit *>(QStringLiteral("txtFind"))->setText(QStringLiteral("a"));
        QCOMPARE(dialog->message(), QString());
    }

    void dialogFieldsAreNamedByTheirLabels()
    {
        QVERIFY(focusDocument(first()));
        ReplaceDialog *dialog = openReplace(QString(), QString());
        QVERIFY(dialog);
        for (const auto &[name, label] :
             {std::pair{"txtFind", "Find what:"}, std::pair{"txtReplace", "Replace with:"}}) {
            auto *field = dialog->findChild<QLineEdit *>(QString::fromLatin1(name));
            QVERIFY(field);
            QCOMPARE(accessibleName(field), QString::fromLatin1(label));
        }
        // The modal ones, looked at while they are up.
        QStringList names;
        // Each handler gets the modal dialog that the next trigger opens, reads the field's
        // accessible name and closes the dialog, so the two names are appended in order.
        answerModals({[&names](QWidget *w) {
            names << accessibleName(w->findChild<QLineEdit *>(QStringLiteral("txtLine")));
            dismissModal(w);
        }});
        first()->action(QStringLiteral("mnuEGoToLine"))->trigger();
        answerModals({[&names](QWidget *w) {
            names << accessibleName(w->findChild<QSpinBox *>(QStringLiteral("spnWidth")));
            dismissModal(w);
        }});
        first()->action(QStringLiteral("mnuOIndentation"))->trigger();
        QCOMPARE(names, (QStringList{QStringLiteral("Line (1 to 1; line:column for a column):"),
                                     QStringLiteral("Width of one level (columns):")}));
    }

    void goToLine_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("line");   // 1-based; 0: refused
        QTest::addColumn<int>("column"); // 1-based
        QTest::newRow("line 3") << "3" << 3 << 1;
        QTest::newRow("line and column") << "2:3" << 2 << 3;
        // "line1" has five characters, so column 99 is clamped to 6.
        QTest::newRow("column past the end") << "1,99" << 1 << 6;
        QTest::newRow("last line") << "200" << 200 << 1;
        QTest::newRow("zero") << "0" << 0 << 0;
        QTest::newRow("negative") << "-4" << 0 << 0;
        QTest::newRow("beyond the end") << "201" << 0 << 0;
        QTest::newRow("not a number") << "three" << 0 << 0;
        QTest::newRow("empty") << "" << 0 << 0;
    }
    void goToLine()
    {
        QFETCH(QString, input);
        QFETCH(int, line);
        QFETCH(int, column);
        DocumentWindow *w = first();
        QStringList lines;
        for (int i = 1; i <= 200; ++i)
            lines << QStringLiteral("line%1").arg(i);
        // The leading '|' puts the caret at offset 0, the position a refused input must leave it
        // in.
        QVERIFY(startWith(w, QStringLiteral("|") + lines.join(u'\n')));
        QString error;
        bool stayedOpen = false;
        answerModals({[&](QWidget *dialog) {
            auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("txtLine"));
            // Any other modal dialog is just closed.
            if (!box) {
                dismissModal(dialog);
                return;
            }
            QTest::keyClicks(box, input);
            QTest::keyClick(box, Qt::Key_Return);
            // An accepted line closes the dialog on Return; a refused one keeps it open with the
            // error label filled, and only then does the test close it.
            stayedOpen = dialog->isVisible();
            error = dialog->findChild<QLabel *>(QStringLiteral("lblError"))->text();
            if (stayedOpen)
                dismissModal(dialog);
        }});
        key(Qt::Key_G, Qt::ControlModifier);
        QPlainTextEdit *box = w->textBox();
        if (line == 0) {
            QVERIFY(stayedOpen);
            QVERIFY(!error.isEmpty());
            QCOMPARE(box->textCursor().position(), 0);
            return;
        }
        QVERIFY(!stayedOpen);
        QCOMPARE(box->textCursor().blockNumber() + 1, line);
        QCOMPARE(box->textCursor().positionInBlock() + 1, column);
        // After an accepted line the keyboard must return to the text box, which may happen after
        // the dialog has closed.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box, testing::WaitMs);
    }

    void goToLineCentresTheLine()
    {
        DocumentWindow *w = first();
        QStringList lines;
        for (int i = 1; i <= 300; ++i)
            lines << QStringLiteral("line%1").arg(i);
        QVERIFY(startWith(w, QStringLiteral("|") + lines.join(u'\n')));
        answerModals({[](QWidget *dialog) {
            auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("txtLine"));
            QTest::keyClicks(box, QStringLiteral("150"));
            QTest::keyClick(box, Qt::Key_Return);
        }});
        key(Qt::Key_G, Qt::ControlModifier);
        QPlainTextEdit *box = w->textBox();
        QCOMPARE(box->textCursor().blockNumber(), 149);
        const int middle = box->viewport()->height() / 2;
        // The caret's vertical centre must lie within one line spacing of the middle of the
        // visible area.
        QVERIFY2(qAbs(box->cursorRect().center().y() - middle) <= box->fontMetrics().lineSpacing(),
                 qPrintable(QStringLiteral("caret at %1, middle %2")
                                .arg(box->cursorRect().center().y())
                                .arg(middle)));
    }

    // Enter, '}', Tab and Shift+Tab typed into the box, with the default
    // settings (four spaces).
    void indentingKeys_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        // Each row types its keys into the text given by start and compares the whole text, caret
        // included, with expected.
        QTest::newRow("enter keeps the indentation") << "    int x;|"
                                                     << "\n"
                                                     << "    int x;\n    |";
        QTest::newRow("enter after a brace") << "class A {|"
                                             << "\n"
                                             << "class A {\n    |";
        // The brace sits inside a string, so Enter keeps the four spaces without adding a level.
        QTest::newRow("enter after a brace in a string") << "    s = \"{|\";"
                                                         << "\n"
                                                         << "    s = \"{\n    |\";";
        QTest::newRow("enter between braces") << "    void f() {|}"
                                              << "\n"
                                              << "    void f() {\n        |\n    }";
        // After "int x;" Enter keeps four spaces, and the typed '}' takes that level back, leaving
        // the brace in column 0.
        QTest::newRow("closing brace goes back a level") << "class A {|"
                                                         << "\nint x;\n}"
                                                         << "class A {\n    int x;\n}|";
        QTest::newRow("closing brace after text stays") << "    x|"
                                                        << "}"
                                                        << "    x}|";
        QTest::newRow("tab at the caret") << "ab|"
                                          << "\t"
                                          << "ab  |";
        // With no selection Shift+Tab unindents the caret's line, and the caret stays after the
        // 'x'.
        QTest::newRow("shift+tab on the caret's line") << "        x|"
                                                       << "\b"
                                                       << "    x|";
    }
    void indentingKeys()
    {
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        DocumentWindow *w = first();
        QVERIFY(startWith(w, start));
        type(keys);
        QCOMPARE(withCaret(w), expected);
    }

    // Each of those keys is one step for Undo.
    void indentingKeyIsOneUndoStep()
    {
        DocumentWindow *w = first();
        QVERIFY(startWith(w, QStringLiteral("    if (x) {|}")));
        // Enter between the braces inserts two line breaks and both indentations, yet one Ctrl+Z
        // restores "    if (x) {}".
        type(QStringLiteral("\n"));
        QCOMPARE(w->text(), QStringLiteral("    if (x) {\n        \n    }"));
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->text(), QStringLiteral("    if (x) {}"));
        QVERIFY(startWith(w, QStringLiteral("{\n        |")));
        // The '}' both takes the level back and is typed, and one Ctrl+Z restores the eight blanks
        // without the brace.
        type(QStringLiteral("}"));
        QCOMPARE(w->text(), QStringLiteral("{\n    }"));
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->text(), QStringLiteral("{\n        "));
    }

    void tabShiftsTheSelectedLines()
    {
        DocumentWindow *w = first();
        QVERIFY(startWith(w, QStringLiteral("a\n  b\n\nc\nd")));
        QPlainTextEdit *box = w->textBox();
        // From inside line 1 to the very start of line 5: lines 1 to 4.
        QTextCursor c = box->textCursor();
        c.setPosition(1);
        c.setPosition(int(w->text().indexOf(u'd')), QTextCursor::KeepAnchor);
        box->setTextCursor(c);
        type(QStringLiteral("\t"));
        // The empty third line gets no indentation.
        QCOMPARE(w->text(), QStringLiteral("    a\n      b\n\n    c\nd"));
        // The lines stay selected: the key can be pressed again.
        type(QStringLiteral("\t"));
        QCOMPARE(w->text(), QStringLiteral("        a\n          b\n\n        c\nd"));
        // Shift+Tab goes back to the tab stop before each line's text.
        type(QStringLiteral("\b"));
        QCOMPARE(w->text(), QStringLiteral("    a\n        b\n\n    c\nd"));
        // Eight spaces before 'b' go back to the stop at 4 and then to 0, while lines already at
        // column 0 stay.
        type(QStringLiteral("\b"));
        QCOMPARE(w->text(), QStringLiteral("a\n    b\n\nc\nd"));
        type(QStringLiteral("\b"));
        QCOMPARE(w->text(), QStringLiteral("a\nb\n\nc\nd"));
        // The last Shift+Tab changed only the 'b' line, and one Ctrl+Z takes it back as a single
        // step.
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->text(), QStringLiteral("a\n    b\n\nc\nd"));
    }

    // Options > Indentation stores its choice and Enter follows it.
    void indentationSettings()
    {
        DocumentWindow *w = first();
        // Before the dialog is used the editor holds the default-constructed settings, which the
        // dialog shows as width 4 with tabs off; the false flag prints as 0.
        QCOMPARE(editor().indentSettings(), IndentSettings{});
        QString shown;
        answerModals({[&shown](QWidget *dialog) {
            auto *width = dialog->findChild<QSpinBox *>(QStringLiteral("spnWidth"));
            auto *tabs = dialog->findChild<QCheckBox *>(QStringLiteral("chkTabs"));
            shown = QStringLiteral("%1 %2").arg(width->value()).arg(tabs->isChecked());
            width->setValue(2);
            tabs->setChecked(true);
            click(dialog, "cmdOK");
        }});
        w->action(QStringLiteral("mnuOIndentation"))->trigger();
        QCOMPARE(shown, QStringLiteral("4 0"));
        // The choice is read back from the IDE's store, and the raw value checks that the width is
        // written as plain text.
        QCOMPARE(readIndentSettings(*m_ide.store), (IndentSettings{2, true}));
        QCOMPARE(m_ide.store->read(QStringLiteral("Indentation"), QStringLiteral("IndentWidth")),
                 QStringLiteral("2"));
        QVERIFY(startWith(w, QStringLiteral("{|")));
        type(QStringLiteral("\n"));
        // Enter after "{" now inserts one tab for the level.
        QCOMPARE(w->text(), QStringLiteral("{\n\t"));

        // Cancel changes nothing.
        answerModals({[](QWidget *dialog) {
            // The width is changed but the dialog is dismissed, so the settings must stay as they
            // were.
            dialog->findChild<QSpinBox *>(QStringLiteral("spnWidth"))->setValue(8);
            dismissModal(dialog);
        }});
        w->action(QStringLiteral("mnuOIndentation"))->trigger();
        QCOMPARE(editor().indentSettings(), (IndentSettings{2, true}));
    }

    void bracketAtTheCaretIsHighlighted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("pair");
        // pair holds the offsets of the two highlighted brackets in the text without '|', or
        // nothing when no pair is shown.
        QTest::newRow("after an opening bracket") << "f(|a)" << QList<int>{1, 3};
        QTest::newRow("before a closing brace") << "{ x |}" << QList<int>{0, 4};
        // The caret is between two ")"; the one before it is used, so the inner pair at 1 and 3
        // shows.
        QTest::newRow("nested") << "((a)|)" << QList<int>{1, 3};
        QTest::newRow("skips a bracket in a string") << "f(\")\"|)" << QList<int>{1, 5};
        QTest::newRow("in a string") << "s = \"(|\";" << QList<int>{};
        QTest::newRow("in a comment") << "// (|)" << QList<int>{};
        QTest::newRow("in a character literal") << "c = '{|';" << QList<int>{};
        QTest::newRow("unbalanced") << "f(|a" << QList<int>{};
        QTest::newRow("no bracket") << "ab|c" << QList<int>{};
    }
    void bracketAtTheCaretIsHighlighted()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, pair);
        DocumentWindow *w = first();
        // From a caret next to a bracket pair, so that a stale pair would show.
        QVERIFY(startWith(w, QStringLiteral("()|")));
        // The pair may be drawn after the text or caret change has been handled, so every check
        // here polls.
        QTRY_COMPARE_WITH_TIMEOUT(highlighted(w), (QList<int>{0, 1}), testing::WaitMs);
        QVERIFY(startWith(w, text));
        QTRY_COMPARE_WITH_TIMEOUT(highlighted(w), pair, testing::WaitMs);
    }

    // The pair follows the caret as it moves and the text as it is typed.
    void bracketPairFollowsTheCaret()
    {
        DocumentWindow *w = first();
        QVERIFY(startWith(w, QStringLiteral("if (a) {|")));
        // The "{" before the caret has no partner, so nothing is highlighted.
        QTRY_COMPARE_WITH_TIMEOUT(highlighted(w), QList<int>{}, testing::WaitMs);
        type(QStringLiteral("}"));
        QTRY_COMPARE_WITH_TIMEOUT(highlighted(w), (QList<int>{7, 8}), testing::WaitMs);
        // At the start of the line the caret has no bracket next to it, so the pair disappears
        // until End brings the caret back.
        key(Qt::Key_Home);
        QTRY_COMPARE_WITH_TIMEOUT(highlighted(w), QList<int>{}, testing::WaitMs);
        key(Qt::Key_End);
        QTRY_COMPARE_WITH_TIMEOUT(highlighted(w), (QList<int>{7, 8}), testing::WaitMs);
    }
};

QTEST_MAIN(TestEditingWindows)
#include "tst_editingwindows.moc"
