// SPDX-License-Identifier: MIT
// The insert dialog InsertBlockDialog and the object browser ObjectBrowserDialog in real
// windows: alone over a text box, and reached from a document window's menus.
#include "codeblocks/core/markedblock.h"
#include "codeblocks/insertblockdialog.h"
#include "codeblocks/objectbrowser.h"
#include "editor/documentwindow.h"
#include "idefixture.h"
#include "testhelpers.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane;
using namespace testing;

namespace {

QString block(const QString &declaration)
{
    return markedBlockText(declaration, QStringLiteral("\n"));
}

// Lead, A, Between, B and Tail join into a class that holds two marked blocks with a plain line
// between them; the browser tests compare against sums of these pieces.
const QString Lead = QStringLiteral("class X {\n");
const QString A = block(QStringLiteral("public void a(){"));
const QString Between = QStringLiteral("  int between;\n");
const QString B = block(QStringLiteral("private int b(int x){"));
const QString Tail = QStringLiteral("}\n");

// The text of the multi-line box named name inside parent.
QString boxText(const QWidget *parent, const QString &name)
{
    // A missing box yields a readable placeholder instead of a null dereference, so a failing
    // QCOMPARE names the box that was absent.
    const auto *box = parent->findChild<QPlainTextEdit *>(name);
    return box ? box->toPlainText() : QStringLiteral("<no box %1>").arg(name);
}

// Fills the dialog's fields by typing, in the order the user would.
void typeFields(QWidget *dialog, const QStringList &fields)
{
    // Fields map to these names by position: access, further modifier, result type, name,
    // parameters.
    const char *names[] = {"Combo1", "Combo2", "Combo3", "Text1", "Text3"};
    for (int i = 0; i < 5 && i < fields.size(); ++i) {
        QWidget *w = dialog->findChild<QWidget *>(QString::fromLatin1(names[i]));
        // An empty entry leaves its field untouched, so a row such as {{}, {}, {}, "run"} types
        // only the name.
        if (w && !fields.at(i).isEmpty())
            QTest::keyClicks(w, fields.at(i));
    }
}

// Picks an entry of a combo box's list the way a user does: opens the list
// and clicks the entry.
bool pickFromList(QComboBox *combo, int index)
{
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    // Without a shown popup there is nothing to click, so the caller's QVERIFY fails here rather
    // than on a later comparison.
    if (!QTest::qWaitForWindowExposed(view->window()))
        return false;
    // The click lands at the centre of the row's rectangle, as a user's click would.
    const QRect r = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    QElapsedTimer clock;
    clock.start();
    // Polls for up to 5000 ms for the popup to close; the result is true only if it did, so a
    // click that missed the row is caught.
    while (view->window()->isVisible() && !clock.hasExpired(5000))
        QTest::qWait(10);
    return !view->window()->isVisible();
}

} // namespace

// Tests the dialogs both on their own over a bare QPlainTextEdit and inside the whole IDE, which
// only some tests start.
class TestCodeBlockWindows : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Started by each test that needs the main window; cleanup stops it again after every such
    // test.
    IdeFixture m_ide;

    // The current document window, also while the browser has the focus.
    DocumentWindow *doc()
    {
        // Uses currentSubWindow, which stays set while the browser holds the focus; the result is
        // null if no sub-window is current or it is not a DocumentWindow.
        return qobject_cast<DocumentWindow *>(m_ide.main().mdiArea()->currentSubWindow());
    }
    // Null until the browser has been opened.
    QWidget *browser() { return m_ide.main().findChild<QWidget *>(QStringLiteral("OBROWSE")); }

    // The document holds text and the object browser is opened on it.
    QWidget *openBrowser(const QString &text)
    {
        doc()->setText(text);
        // The Changed flag is cleared after setting the text, so a later check of Changed shows
        // only what the browser did.
        m_ide.main().editor().table().state(doc()->slot()).Changed = false;
        doc()->action(QStringLiteral("mnuTObjectEdit"))->trigger();
        QWidget *w = browser();
        // Returns null when the browser was not created or never became exposed, so every caller
        // QVERIFYs the result.
        return w && QTest::qWaitForWindowExposed(w) ? w : nullptr;
    }

private slots:
    void cleanup()
    {
        // Runs after every test, but only a test that started the IDE has one to stop.
        if (m_ide.startup) {
            // Each open document is marked unchanged first, so stopping the IDE finds no unsaved
            // document.
            for (DocumentWindow *w : m_ide.main().editor().openWindows())
                m_ide.main().editor().table().state(w->slot()).Changed = false;
            m_ide.stop();
        }
    }

    void dialogLayout()
    {
        QPlainTextEdit document;
        InsertBlockDialog dialog(&document);
        QCOMPARE(dialog.objectName(), QStringLiteral("frmProlcn"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Procedure/Function/Class"));
        CHILD_OR_FAIL(modifiers, QComboBox, &dialog, QStringLiteral("Combo2"));
        // The further-modifier list holds "synchronized" at index 4 and no entry spelled without
        // its n.
        QCOMPARE(modifiers->findText(QStringLiteral("synchronized")), 4);
        QCOMPARE(modifiers->findText(QStringLiteral("sychronized")), -1);
        for (const char *name : {"Combo1", "Combo2", "Combo3"}) {
            CHILD_OR_FAIL(combo, QComboBox, &dialog, QString::fromLatin1(name));
            QVERIFY(combo->isEditable());
            // All three lists start with nothing picked and no text, so the generated declaration
            // begins with no modifier or type.
            QCOMPARE(combo->currentIndex(), -1);
            QCOMPARE(combo->currentText(), QString());
        }
        CHILD_OR_FAIL(bracket, QLabel, &dialog, QStringLiteral("Label3"));
        QCOMPARE(bracket->text(), QStringLiteral(")"));
        // The closing bracket label sits at an x beyond the dialog's width.
        QVERIFY(bracket->x() >= dialog.width());                        // parked out of sight
        QCOMPARE(boxText(&dialog, QStringLiteral("Text2")), QString()); // empty until a change
    }

    // Text2 follows every field as it is typed.
    void typingRebuildsTheBlock_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("declaration");
        // Parts are joined by single spaces, then the parameters go between "(" and "){"; e.g.
        // public, static, void, main and String args[] give "public static void main(String
        // args[]){".
        QTest::newRow("main") << QStringList{QStringLiteral("public"), QStringLiteral("static"),
                                             QStringLiteral("void"), QStringLiteral("main"),
                                             QStringLiteral("String args[]")}
                              << "public static void main(String args[]){";
        // Empty fields add no spaces: only the name "run" gives "run(){".
        QTest::newRow("only the name")
            << QStringList{{}, {}, {}, QStringLiteral("run")} << QStringLiteral("run(){");
        // A class is built like a method, parentheses included.
        QTest::newRow("class") << QStringList{{},
                                              {},
                                              QStringLiteral("class"),
                                              QStringLiteral("Shape")}
                               << QStringLiteral("class Shape(){");
        QTest::newRow("parameters")
            << QStringList{{}, {}, {}, QStringLiteral("f"), QStringLiteral("int a")}
            << QStringLiteral("f(int a){");
    }
    void typingRebuildsTheBlock()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, declaration);
        QPlainTextEdit document;
        InsertBlockDialog dialog(&document);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        typeFields(&dialog, fields);
        // Only the final text is compared, after every field has been typed.
        QCOMPARE(boxText(&dialog, QStringLiteral("Text2")), block(declaration));
    }

    // A screen reader names every field: by its label where it has one,
    // by its role where it has none.
    void fieldsHaveNames_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        // Each row names a control and the name a screen reader gets for it; Text3 takes its
        // label's text with the trailing "(".
        QTest::newRow("access") << "Combo1"
                                << "Access modifier";
        QTest::newRow("modifier") << "Combo2"
                                  << "Further modifier";
        QTest::newRow("type") << "Combo3"
                              << "Result type";
        QTest::newRow("name") << "Text1"
                              << "Procedure Name";
        QTest::newRow("parameters") << "Text3"
                                    << "Variable Passed To Procedure (";
        QTest::newRow("generated text") << "Text2"
                                        << "Generated text";
    }
    void fieldsHaveNames()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QPlainTextEdit document;
        InsertBlockDialog dialog(&document);
        CHILD_OR_FAIL(w, QWidget, &dialog, control);
        // queryAccessibleInterface may return null, hence the QVERIFY before the name is read.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), name);
    }

    // Tab and Shift+Tab leave the generated text as it was and move the
    // focus out of it, so the keyboard reaches OK.
    void tabLeavesTheGeneratedText()
    {
        QPlainTextEdit document;
        InsertBlockDialog dialog(&document);
        dialog.show();
        dialog.activateWindow();
        // Focus checks need an active window, so the test waits for activation rather than mere
        // exposure.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        CHILD_OR_FAIL(name, QLineEdit, &dialog, QStringLiteral("Text1"));
        CHILD_OR_FAIL(text2, QPlainTextEdit, &dialog, QStringLiteral("Text2"));
        CHILD_OR_FAIL(ok, QPushButton, &dialog, QStringLiteral("Command1"));
        QTest::keyClicks(name, QStringLiteral("run"));
        // The text generated for the name "run", kept to check that neither Tab nor Shift+Tab
        // edits it.
        const QString generated = boxText(&dialog, QStringLiteral("Text2"));
        text2->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(text2->hasFocus(), testing::WaitMs);
        // A QPlainTextEdit would type a tab character by default; here the text must stay and the
        // focus must move on to OK.
        QTest::keyClick(text2, Qt::Key_Tab);
        QCOMPARE(boxText(&dialog, QStringLiteral("Text2")), generated);
        QTRY_VERIFY_WITH_TIMEOUT(ok->hasFocus(), testing::WaitMs);
        text2->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(text2->hasFocus(), testing::WaitMs);
        QTest::keyClick(text2, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(boxText(&dialog, QStringLiteral("Text2")), generated);
        // For Shift+Tab only the leaving of Text2 is checked, not where the focus goes.
        QTRY_VERIFY_WITH_TIMEOUT(!text2->hasFocus(), testing::WaitMs);
        // The keyboard presses OK: the block goes in.
        ok->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(ok->hasFocus(), testing::WaitMs);
        // Space on a focused QPushButton clicks it.
        QTest::keyClick(ok, Qt::Key_Space);
        // The document was empty, so after OK it holds exactly the generated block.
        QCOMPARE(document.toPlainText(), generated);
    }

    void emptiedFieldsStillGiveFiveLines()
    {
        QPlainTextEdit document;
        InsertBlockDialog dialog(&document);
        CHILD_OR_FAIL(name, QLineEdit, &dialog, QStringLiteral("Text1"));
        // Typing and erasing "x" changes the field twice, which rebuilds Text2 with an empty name.
        QTest::keyClicks(name, QStringLiteral("x"));
        QTest::keyClick(name, Qt::Key_Backspace);
        // Even with every field empty the block keeps its five lines around the bare "(){".
        QCOMPARE(boxText(&dialog, QStringLiteral("Text2")),
                 QStringLiteral("/*(BEGIN) (){*/\n(){\n\n}\n/*(END) (){*/\n"));
    }

    void pickedChoiceShowsWhenTheFocusLeaves()
    {
        QPlainTextEdit document;
        InsertBlockDialog dialog(&document);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        CHILD_OR_FAIL(access, QComboBox, &dialog, QStringLiteral("Combo1"));
        CHILD_OR_FAIL(name, QLineEdit, &dialog, QStringLiteral("Text1"));
        access->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(access->hasFocus(), testing::WaitMs);
        // Entry 1 of the access list is picked through its popup, as a mouse user would.
        QVERIFY(pickFromList(access, 1));
        name->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(name->hasFocus(), testing::WaitMs);
        // Once the focus is on the name field, Text2 holds the pick: entry 1 is "private", giving
        // "private (){".
        QCOMPARE(boxText(&dialog, QStringLiteral("Text2")), block(QStringLiteral("private (){")));
    }

    // An edit of Text2 is lost when a field changes, and inserted by OK.
    void editsOfTheBlock_data()
    {
        QTest::addColumn<bool>("changeNameAfter");
        QTest::addColumn<QString>("inserted");
        // Without a later change, OK inserts the user's text; a name made "runs" regenerates the
        // block and drops the edit.
        QTest::newRow("kept by OK") << false << QStringLiteral("// my own text\n");
        QTest::newRow("lost by a change of the name") << true << block(QStringLiteral("runs(){"));
    }
    void editsOfTheBlock()
    {
        QFETCH(bool, changeNameAfter);
        QFETCH(QString, inserted);
        QPlainTextEdit document;
        InsertBlockDialog dialog(&document);
        CHILD_OR_FAIL(name, QLineEdit, &dialog, QStringLiteral("Text1"));
        CHILD_OR_FAIL(text2, QPlainTextEdit, &dialog, QStringLiteral("Text2"));
        CHILD_OR_FAIL(ok, QPushButton, &dialog, QStringLiteral("Command1"));
        QTest::keyClicks(name, QStringLiteral("run"));
        // Selecting all before typing replaces the whole generated block with the user's line.
        text2->selectAll();
        QTest::keyClicks(text2, QStringLiteral("// my own text"));
        // Return gives the line the trailing newline that the "kept by OK" row expects.
        QTest::keyClick(text2, Qt::Key_Return);
        if (changeNameAfter)
            QTest::keyClicks(name, QStringLiteral("s"));
        ok->click();
        // Both rows must end accepted, whichever text is inserted.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(document.toPlainText(), inserted);
    }

    // OK puts the block directly after the selection, which stays, as one
    // edit that Undo takes back; Cancel changes nothing.
    void okInsertsAfterTheSelection_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("after");
        const QString text = QStringLiteral("hello world");
        const QString run = block(QStringLiteral("run(){"));
        // Anchor and position set the selection and its direction; the block goes in at the larger
        // of the two, e.g. the caret at 6 puts it between "hello " and "world".
        QTest::newRow("caret") << 6 << 6 << true
                               << QStringLiteral("hello ") + run + QStringLiteral("world");
        QTest::newRow("selection forward")
            << 0 << 5 << true << QStringLiteral("hello") + run + QStringLiteral(" world");
        // A backward selection from 5 to 0 inserts at 5, the same as the forward one.
        QTest::newRow("selection backward")
            << 5 << 0 << true << QStringLiteral("hello") + run + QStringLiteral(" world");
        QTest::newRow("at the end") << 11 << 11 << true << text + run;
        // Cancel (Command2) leaves the text as it was.
        QTest::newRow("cancel") << 0 << 5 << false << text;
    }
    void okInsertsAfterTheSelection()
    {
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(bool, ok);
        QFETCH(QString, after);
        QPlainTextEdit document(QStringLiteral("hello world"));
        QTextCursor c = document.textCursor();
        c.setPosition(anchor);
        // Setting the position with KeepAnchor builds the selection from anchor to position in the
        // row's direction.
        c.setPosition(position, QTextCursor::KeepAnchor);
        document.setTextCursor(c);
        InsertBlockDialog dialog(&document);
        CHILD_OR_FAIL(name, QLineEdit, &dialog, QStringLiteral("Text1"));
        QTest::keyClicks(name, QStringLiteral("run"));
        CHILD_OR_FAIL(button, QPushButton, &dialog,
                      ok ? QStringLiteral("Command1") : QStringLiteral("Command2"));
        button->click();
        QCOMPARE(document.toPlainText(), after);
        // Both buttons must also close the dialog.
        QVERIFY(!dialog.isVisible());
        if (!ok)
            return;
        // The caret must end just after the block: for the forward selection, 5 plus the length of
        // the "run(){" block.
        const int end = std::max(anchor, position) + int(block(QStringLiteral("run(){")).size());
        QCOMPARE(document.textCursor().position(), end);
        QVERIFY(!document.textCursor().hasSelection());
        // One undo restores "hello world", so the insertion is a single undo step.
        document.undo();
        QCOMPARE(document.toPlainText(), QStringLiteral("hello world"));
    }

    // The whole IDE: Insert > Procedure/Function/Class puts the block at the
    // caret of the active document, which shows as changed and is saved with
    // CR LF line ends.
    void insertMenuAddsTheBlockAtTheCaret()
    {
        QVERIFY(m_ide.start());
        DocumentWindow *w = doc();
        QVERIFY(w);
        w->setText(QStringLiteral("class Hello {\n\n}"));
        m_ide.main().editor().table().state(w->slot()).Changed = false;
        QTextCursor c = w->textBox()->textCursor();
        // Position 14 is just past "class Hello {\n" (13 characters and the newline), at the start
        // of the empty line.
        c.setPosition(14);
        w->textBox()->setTextCursor(c);

        QString seenName;
        // The handler runs on the modal dialog that the menu opens: it records the dialog's name,
        // types all five fields and presses OK.
        answerModals({[&](QWidget *dialog) {
            seenName = dialog->objectName();
            typeFields(dialog,
                       {QStringLiteral("public"), QStringLiteral("static"), QStringLiteral("void"),
                        QStringLiteral("main"), QStringLiteral("String args[]")});
            if (auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("Command1")))
                ok->click();
        }});
        // The menu action returns only once the modal dialog has closed, so its results can be
        // checked right after.
        w->action(QStringLiteral("mnuproln"))->trigger();
        QCOMPARE(seenName, QStringLiteral("frmProlcn"));
        const QString main = block(QStringLiteral("public static void main(String args[]){"));
        // The block goes in at the caret, before the "\n}" that followed it.
        QCOMPARE(w->text(), QStringLiteral("class Hello {\n") + main + QStringLiteral("\n}"));
        QVERIFY(m_ide.main().editor().table().state(w->slot()).Changed);
        // The caret ends just after the inserted block.
        QCOMPARE(w->textBox()->textCursor().position(), 14 + int(main.size()));

        const QString path = m_dir.filePath(QStringLiteral("Hello.java"));
        QVERIFY(m_ide.main().editor().SaveDocument(path, w));
        // Saving writes CR LF for every line and ends the last line "}" with CR LF as well,
        // although the text held none there.
        QCOMPARE(readBytes(path),
                 QByteArray("class Hello {\r\n"
                            "/*(BEGIN) public static void main(String args[]){*/\r\n"
                            "public static void main(String args[]){\r\n"
                            "\r\n"
                            "}\r\n"
                            "/*(END) public static void main(String args[]){*/\r\n"
                            "\r\n"
                            "}\r\n"));
    }

    void objectEditListsPicksAndUpdates()
    {
        QVERIFY(m_ide.start());
        DocumentWindow *w = doc();
        QAction *item = w->action(QStringLiteral("mnuTObjectEdit"));
        QVERIFY(item);
        // The menu item is hidden, yet triggering it still opens the browser.
        QVERIFY(!item->isVisible());
        QWidget *ob = openBrowser(Lead + A + Between + B + Tail);
        QVERIFY(ob);
        QCOMPARE(ob->windowTitle(), QStringLiteral("OBROWSE"));
        QVERIFY(!item->isVisible());
        CHILD_OR_FAIL(list, QComboBox, ob, QStringLiteral("Combo1"));
        CHILD_OR_FAIL(editor, QPlainTextEdit, ob, QStringLiteral("RichTextBox2"));
        CHILD_OR_FAIL(update, QPushButton, ob, QStringLiteral("Command9"));
        QCOMPARE(update->text(), QStringLiteral("Update && Close"));
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemText(0), QStringLiteral(" public void a(){*/"));
        QCOMPARE(list->itemText(1), QStringLiteral(" private int b(int x){*/"));
        // No label names them on screen; a screen reader names them by what
        // they hold. (Qt on Linux reads a combo box that holds text by that
        // text, and by its accessible name only while it is empty.)
        QCOMPARE(list->accessibleName(), QStringLiteral("Marked blocks"));
        QCOMPARE(QAccessible::queryAccessibleInterface(editor)->text(QAccessible::Name),
                 QStringLiteral("Block editor"));

        QVERIFY(pickFromList(list, 0));
        // A picked block runs from its BEGIN marker to the next BEGIN marker, so block A comes
        // with the Between line; the last block runs to the end of the text (B plus Tail below).
        QCOMPARE(editor->toPlainText(), A + Between);
        // After a pick the list's text shows the whole marker line, not the title.
        QCOMPARE(list->currentText(), QStringLiteral("/*(BEGIN) public void a(){*/"));

        // An edit typed in the block editor, reached by the keyboard alone.
        const QString firstLines = A.section(QLatin1Char('\n'), 0, 1) + QLatin1Char('\n');
        editor->setFocus();
        QTextCursor c = editor->textCursor();
        c.setPosition(int(firstLines.size()));
        editor->setTextCursor(c);
        QTest::keyClicks(editor, QStringLiteral("  return;"));
        // The expected text of A once "  return;" fills its empty line.
        const QString edited = firstLines + QStringLiteral("  return;") + A.mid(firstLines.size());

        QVERIFY(pickFromList(list, 1));
        QCOMPARE(editor->toPlainText(), B + Tail);
        // Picking another block writes the edit of the previous one into the copy RichTextBox1
        // first.
        QCOMPARE(boxText(ob, QStringLiteral("RichTextBox1")), Lead + edited + Between + B + Tail);
        // Picking wrote into the copy only.
        QCOMPARE(w->text(), Lead + A + Between + B + Tail);

        update->click();
        // Update writes the copy into the document and flags it as changed; despite its label the
        // browser stays open.
        QCOMPARE(w->text(), Lead + edited + Between + B + Tail);
        QVERIFY(m_ide.main().editor().table().state(w->slot()).Changed);
        QVERIFY(ob->isVisible());
        // Again without a new pick: nothing moves.
        update->click();
        // The second Update finds no new pick and writes the same text.
        QCOMPARE(w->text(), Lead + edited + Between + B + Tail);
        // Undo takes the update back as one edit.
        w->textBox()->undo();
        // The second Update left its own undo step with unchanged text, so the first undo shows
        // nothing and the second takes back the whole first update as one edit.
        QCOMPARE(w->text(), Lead + edited + Between + B + Tail);
        w->textBox()->undo();
        QCOMPARE(w->text(), Lead + A + Between + B + Tail);
    }

    void browserTables_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("no markers") << QStringLiteral("class X {}\n") << QStringList{};
        // Lower-case "(begin)" markers are found as well.
        QTest::newRow("lower-case markers") << QStringLiteral("/*(begin) f(){*/\nf(){\n}\n")
                                            << QStringList{QStringLiteral(" f(){*/")};
        QString sixty;
        QStringList titles;
        // Sixty blocks named m0 to m59, all of which the list must show in order.
        for (int i = 0; i < 60; ++i) {
            sixty += block(QStringLiteral("void m%1(){").arg(i));
            titles << QStringLiteral(" void m%1(){*/").arg(i);
        }
        QTest::newRow("60 blocks") << sixty << titles;
    }
    void browserTables()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, titles);
        QVERIFY(m_ide.start());
        QWidget *ob = openBrowser(text);
        QVERIFY(ob);
        CHILD_OR_FAIL(list, QComboBox, ob, QStringLiteral("Combo1"));
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        QCOMPARE(shown, titles);
        // Before any pick the list's text is "Combo1", in every row, an empty list included.
        QCOMPARE(list->currentText(), QStringLiteral("Combo1"));
    }

    void updateBeforeAnyPickGivesTheCopyBack()
    {
        QVERIFY(m_ide.start());
        const QString text = Lead + A + B + Tail;
        QWidget *ob = openBrowser(text);
        QVERIFY(ob);
        CHILD_OR_FAIL(editor, QPlainTextEdit, ob, QStringLiteral("RichTextBox2"));
        // Text typed into the block editor before any pick is not written back by Update.
        QTest::keyClicks(editor, QStringLiteral("stray"));
        CHILD_OR_FAIL(update, QPushButton, ob, QStringLiteral("Command9"));
        update->click();
        QCOMPARE(doc()->text(), text);
        // The document text is unchanged, yet Update still flags it as changed.
        QVERIFY(m_ide.main().editor().table().state(doc()->slot()).Changed);
    }

    // The browser stays with the document it copied; once that is closed,
    // Update & Close says so and writes into no other document.
    void updateAfterTheDocumentClosed()
    {
        QVERIFY(m_ide.start());
        Editor &editor = m_ide.main().editor();
        DocumentWindow *first = doc();
        QWidget *ob = openBrowser(Lead + A + Tail);
        QVERIFY(ob);
        // The new document becomes the current window, so the browser is triggered from another
        // document next.
        DocumentWindow *other = editor.NewDocument();
        QVERIFY(other);
        other->setText(QStringLiteral("other"));
        editor.table().state(other->slot()).Changed = false;
        // Shown again while open, the browser keeps its copy.
        other->action(QStringLiteral("mnuTObjectEdit"))->trigger();
        QCOMPARE(browser(), ob);
        // Triggering it there shows the one existing browser, still on its copy of the first
        // document.
        QCOMPARE(m_ide.main().findChildren<ObjectBrowserDialog *>().size(), 1);

        CHILD_OR_FAIL(list, QComboBox, ob, QStringLiteral("Combo1"));
        QVERIFY(pickFromList(list, 0));
        CHILD_OR_FAIL(update, QPushButton, ob, QStringLiteral("Command9"));
        update->click();
        // The update writes into the document the browser copied, never into the current one.
        QCOMPARE(first->text(), Lead + A + Tail); // into its own document
        QCOMPARE(other->text(), QStringLiteral("other"));

        // Cleared so the window closes without asking about unsaved changes.
        editor.table().state(first->slot()).Changed = false;
        // The QPointer becomes null once the window is deleted, which the wait below relies on.
        QPointer<DocumentWindow> gone = first;
        first->close();
        QTRY_VERIFY_WITH_TIMEOUT(!gone, testing::WaitMs);
        // Records the message Update brings up and answers it with Ok.
        ModalRecorder modals(QMessageBox::Ok);
        update->click();
        QCOMPARE(modals.texts, QStringList{documentClosedMessage()});
        QCOMPARE(modals.titles, QStringList{QStringLiteral("Corvane")});
        QCOMPARE(other->text(), QStringLiteral("other"));
        // The other document is neither written nor flagged.
        QVERIFY(!editor.table().state(other->slot()).Changed);
    }
};

// QTEST_MAIN creates a full QApplication, which the windows, focus and popups here need.
QTEST_MAIN(TestCodeBlockWindows)
#include "tst_codeblockwindows.moc"
