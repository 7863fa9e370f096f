// SPDX-License-Identifier: MIT
#include "editor/documentwindow.h"

#include "editor/core/documentlines.h"
#include "editor/editor.h"
#include "editor/indentkeys.h"
#include "editor/javahighlighter.h"
#include "editor/linenumbers.h"
#include "editor/recentmenu.h"
#include "tools/core/buildandrun.h"
#include "tools/core/kitsettings.h"
#include "tools/core/tooltable.h"
#include "uicommon/menuitems.h"
#include "uicommon/toolbaricons.h"

#include <QAbstractUndoItem>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

namespace corvane {

namespace {

// The text box reports its focus to the editor, which then follows the
// document's directory.
class TextBox : public NumberedTextEdit
{
public:
    TextBox(DocumentWindow *window, Editor &editor)
        : NumberedTextEdit(window), m_window(window), m_editor(editor)
    {
    }

protected:
    // The base handler runs first, so the box already has focus when the editor is told.
    void focusInEvent(QFocusEvent *event) override
    {
        QPlainTextEdit::focusInEvent(event);
        m_editor.textBoxFocused(m_window);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // A key the indent handling takes goes no further; any other key gets the box's normal
        // editing.
        if (handleIndentingKey(this, event, m_editor.indentSettings()))
            event->accept();
        else
            NumberedTextEdit::keyPressEvent(event);
    }

    // The box's own copy and drag give the text as the file has it.
    QMimeData *createMimeDataFromSelection() const override
    {
        auto *data = new QMimeData;
        data->setText(m_window->selectedText());
        return data;
    }

    // And its own paste and drop take it back the same way.
    void insertFromMimeData(const QMimeData *source) override
    {
        // Data without text is left entirely to the base class.
        if (!source || !source->hasText()) {
            NumberedTextEdit::insertFromMimeData(source);
            return;
        }
        QMimeData held;
        // The local copy lives for the whole call, and the base inserts from it while it is still
        // alive.
        held.setText(m_window->heldForInsertion(source->text()));
        NumberedTextEdit::insertFromMimeData(&held);
    }

    std::optional<MarkSeverity> lineMark(const QTextBlock &block) const override
    {
        return m_window->markSeverityOf(block);
    }

    QString lineMarkMessage(const QTextBlock &block) const override
    {
        return m_window->markMessagesOf(block);
    }

    // Over an underlined place, the compiler's message.
    bool viewportEvent(QEvent *event) override
    {
        // The position under the mouse picks the mark. An empty message hides any tip still shown,
        // and returning true keeps the base class from showing one of its own.
        if (event->type() == QEvent::ToolTip) {
            const auto *help = static_cast<QHelpEvent *>(event);
            const QString message =
                m_window->markMessageAt(cursorForPosition(help->pos()).position());
            if (message.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), message, viewport());
            return true;
        }
        return NumberedTextEdit::viewportEvent(event);
    }

private:
    // The window is the box's parent, so this pointer stays valid for as long as the box exists.
    DocumentWindow *m_window;
    Editor &m_editor;
};

} // namespace

DocumentWindow::DocumentWindow(Editor &editor, int slot) : m_editor(editor), m_slot(slot)
{
    setObjectName(QStringLiteral("frmNotePad"));
    setProperty("Tag", QString::number(slot));
    // After an accepted close the window deletes itself; closeEvent has already told the editor by
    // then.
    setAttribute(Qt::WA_DeleteOnClose);
    // An icon of our own spares the style's theme lookup for every window.
    static const QIcon icon = symbolIcon(ToolbarSymbol::Edit);
    setWindowIcon(icon);

    m_text = new TextBox(this, editor);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A fixed-width font keeps columns lined up with the compiler's column numbers and the bracket
    // places.
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setWidget(m_text);
    resize(420, 300);

    // Colour changes, flagged by m_recolouring, are not edits. A slot that is no longer in use in
    // the table is left alone. Any other change marks the slot Changed and, once recovery is on,
    // tells the writer.
    connect(m_text->document(), &QTextDocument::contentsChanged, this, [this] {
        if (m_recolouring || !m_editor.table().inUse(m_slot))
            return;
        m_editor.table().state(m_slot).Changed = true;
        if (m_recovery)
            m_recovery->changed();
    });
    // The title is the file name: Java colours follow it through Save As,
    // and a screen reader names the text box by it.
    connect(this, &QWidget::windowTitleChanged, this, &DocumentWindow::updateHighlighting);
    connect(this, &QWidget::windowTitleChanged, m_text, &QWidget::setAccessibleName);
    connect(this, &QWidget::windowTitleChanged, this, &DocumentWindow::updateBuildAndRun);
    // After the colours of a change: the bracket search reads the states the
    // highlighter leaves on the lines. In a long document a bracket with no
    // partner sends the search through the whole text, so there it waits
    // for a pause in the typing instead of holding up a keystroke.
    m_bracketTimer.setSingleShot(true);
    connect(&m_bracketTimer, &QTimer::timeout, this, &DocumentWindow::updateBracketMatch);
    const auto scheduleBracketMatch = [this] {
        // Above 200,000 characters each keystroke restarts a 150 ms wait, so the search runs once
        // the typing pauses. Below that, a 0 ms timer runs it as soon as the current event is
        // done.
        constexpr int LongDocument = 200 * 1000; // characters
        m_bracketTimer.start(m_text->document()->characterCount() > LongDocument ? 150 : 0);
    };
    // Both a caret move and an edit can change which bracket pair is under the caret.
    connect(m_text, &QPlainTextEdit::cursorPositionChanged, this, scheduleBracketMatch);
    connect(m_text->document(), &QTextDocument::contentsChanged, this, scheduleBracketMatch);
    buildMenus();
    // The window's own system menu closes it with Ctrl+W as well; the File
    // menu's Close holds that key, which two items cannot share.
    if (QMenu *system = systemMenu()) {
        // removeAll reports how many it took out; only actions that really held Ctrl+W are given
        // the shorter list.
        for (QAction *a : system->actions()) {
            QList<QKeySequence> keys = a->shortcuts();
            if (keys.removeAll(QKeySequence(QStringLiteral("Ctrl+W"))) > 0)
                a->setShortcuts(keys);
        }
    }
}

// The menu gets the window as its parent and is listed in m_menus; buildMenus goes through that
// list when it finishes.
QMenu *DocumentWindow::addMenu(const QString &name, const QString &caption)
{
    auto *menu = new QMenu(caption, this);
    menu->setObjectName(name);
    m_menus << menu;
    return menu;
}

// findChild searches every descendant by object name and gives nullptr when nothing matches;
// callers here count on buildMenus having created the menu.
QMenu *DocumentWindow::menu(const QString &objectName) const
{
    return findChild<QMenu *>(objectName);
}

QAction *DocumentWindow::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

void DocumentWindow::buildMenus()
{
    Editor &e = m_editor;
    // Each item is named, given its keys and wired to its slot with the window as context, so the
    // connection ends when the window goes.
    const auto item = [this](QMenu *menu, const char *name, const QString &caption, auto &&slot,
                             const QList<QKeySequence> &keys = {}) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcuts(keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    QMenu *file = addMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
    item(
        file, "mnuFNew", QStringLiteral("&New"), [&e] { e.NewDocument(); },
        platformKeys(QKeySequence::New, QKeySequence(QStringLiteral("Ctrl+N"))));
    item(
        file, "mnuFOpen", QStringLiteral("&Open..."), [&e] { e.OpenCommand(); },
        platformKeys(QKeySequence::Open, QKeySequence(QStringLiteral("Ctrl+O"))));
    // Reached by F4 through the main window's shortcut.
    item(file, "mnuCLOpener", QStringLiteral("CLOpen&er"), [&e] {
        e.host().clipboardOpenRequest();
    })->setVisible(false);
    // close() goes through closeEvent, where the editor may still refuse.
    item(file, "mnuFClose", QStringLiteral("&Close"), [this] { close(); },
         {QKeySequence(QStringLiteral("Ctrl+W"))});
    item(
        file, "mnuFSave", QStringLiteral("&Save"), [this, &e] { e.Save(this); },
        platformKeys(QKeySequence::Save, QKeySequence(QStringLiteral("Ctrl+S"))));
    item(
        file, "mnuFSaveAs", QStringLiteral("Save &As..."), [this, &e] { e.SaveAs(this); },
        platformKeys(QKeySequence::SaveAs, QKeySequence(QStringLiteral("Ctrl+Shift+S"))));
    file->addSeparator();
    item(file, "mnuFExit", QStringLiteral("E&xit"), [&e] { e.Exit(); });
    m_recent = new RecentMenu(file);
    connect(m_recent, &RecentMenu::chosen, &e, &Editor::openRecent);

    QMenu *edit = addMenu(QStringLiteral("mnuEdit"), QStringLiteral("&Edit"));
    // The text box's own undo stack, which every command that changes the
    // text feeds one step at a time.
    QAction *undo = item(
        edit, "mnuEUndo", QStringLiteral("&Undo"), [this] { m_text->undo(); },
        platformKeys(QKeySequence::Undo, QKeySequence(QStringLiteral("Ctrl+Z"))));
    QAction *redo = item(
        edit, "mnuERedo", QStringLiteral("&Redo"), [this] { m_text->redo(); },
        platformKeys(QKeySequence::Redo, QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                     QKeySequence(QStringLiteral("Ctrl+Y"))));
    // The signals below only report changes, so the starting state is read once here.
    undo->setEnabled(m_text->document()->isUndoAvailable());
    redo->setEnabled(m_text->document()->isRedoAvailable());
    connect(m_text, &QPlainTextEdit::undoAvailable, undo, &QAction::setEnabled);
    connect(m_text, &QPlainTextEdit::redoAvailable, redo, &QAction::setEnabled);
    edit->addSeparator();
    // Cut, Copy, Paste and Delete go through the editor rather than straight to this box.
    item(edit, "mnuECut", QStringLiteral("Cu&t"), [&e] { e.cut(); },
         {QKeySequence(QStringLiteral("Ctrl+X"))});
    item(edit, "mnuECopy", QStringLiteral("&Copy"), [&e] { e.copy(); },
         {QKeySequence(QStringLiteral("Ctrl+C"))});
    item(edit, "mnuEPaste", QStringLiteral("&Paste"), [&e] { e.paste(); },
         {QKeySequence(QStringLiteral("Ctrl+V"))});
    item(edit, "mnuEDelete", QStringLiteral("De&lete"), [&e] { e.deleteCommand(); },
         {QKeySequence(Qt::Key_Delete)});
    edit->addSeparator();
    item(
        edit, "mnuESelectAll", QStringLiteral("Select &All"), [&e] { e.selectAll(); },
        platformKeys(QKeySequence::SelectAll, QKeySequence(QStringLiteral("Ctrl+A"))));
    item(edit, "mnuETimeDate", QStringLiteral("Time/&Date"), [&e] { e.timeDate(); });
    QMenu *search = edit->addMenu(QStringLiteral("&Search"));
    search->setObjectName(QStringLiteral("mnuESearch"));
    item(
        search, "mnuEFind", QStringLiteral("&Find"), [&e] { e.showFindDialog(); },
        platformKeys(QKeySequence::Find, QKeySequence(QStringLiteral("Ctrl+F"))));
    // F3 alone: the platform's other Find Next key is Go to Line's.
    item(search, "mnuEFindNext", QStringLiteral("Find &Next"), [&e] { e.FindNext(); },
         {QKeySequence(Qt::Key_F3)});
    item(
        search, "mnuEReplace", QStringLiteral("&Replace\u2026"), [&e] { e.showReplaceDialog(); },
        platformKeys(QKeySequence::Replace, QKeySequence(QStringLiteral("Ctrl+H"))));
    item(edit, "mnuEGoToLine", QStringLiteral("&Go to Line\u2026"),
         [&e] { e.showGoToLineDialog(); }, {QKeySequence(QStringLiteral("Ctrl+G"))});

    QMenu *options = addMenu(QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    item(options, "mnuOViewProject", QStringLiteral("&View Project"),
         [&e] { e.host().showProjectWindow(); });
    // The check is refreshed from the host each time the menu opens, since the toolbar can be
    // toggled elsewhere.
    QAction *toolbar = options->addAction(QStringLiteral("&Toolbar"));
    toolbar->setObjectName(QStringLiteral("mnuOToolbar"));
    toolbar->setCheckable(true);
    connect(toolbar, &QAction::triggered, this,
            [toolbar, &e] { e.host().toggleToolbar(toolbar, true); });
    connect(options, &QMenu::aboutToShow, this,
            [toolbar, &e] { toolbar->setChecked(e.host().toolbarVisible()); });
    QMenu *fonts = options->addMenu(QStringLiteral("&Font"));
    fonts->setObjectName(QStringLiteral("mnuFont"));
    // The screen fonts are listed when the menu is first opened: asking the
    // font system for them is too slow to do for every new window.
    connect(fonts, &QMenu::aboutToShow, this, [this, fonts, &e] {
        // Filled only once: after the first opening the menu is never empty again. Each item's
        // object name carries its index in the family list.
        if (!fonts->isEmpty())
            return;
        const QStringList families = QFontDatabase::families();
        for (int i = 0; i < families.size(); ++i) {
            QAction *a = fonts->addAction(families.at(i));
            a->setObjectName(QStringLiteral("mnuFontName(%1)").arg(i));
            connect(a, &QAction::triggered, this,
                    [this, &e, family = families.at(i)] { e.setFont(this, family); });
        }
    });
    item(options, "mnuOIndentation", QStringLiteral("&Indentation\u2026"),
         [&e] { e.showIndentationDialog(); });

    // The tool items come from the one tool table, which names each item and
    // the dialog it opens.
    const auto toolItems = [this, &e](QMenu *menu, ToolMenu which) {
        // Items keep the order of the tool table; entries of other menus are skipped, and
        // separators are copied in place.
        for (const ToolEntry &entry : toolEntries()) {
            if (entry.menu != which)
                continue;
            if (entry.isSeparator()) {
                menu->addSeparator();
                continue;
            }
            QAction *a = menu->addAction(entry.itemCaption);
            a->setObjectName(entry.itemName);
            // The entry is copied into the handler, so the item does not depend on the table's
            // storage.
            connect(a, &QAction::triggered, this, [this, &e, entry] { e.openTool(entry, this); });
        }
    };

    QMenu *insert = addMenu(QStringLiteral("mnuInsert"), QStringLiteral("&Insert"));
    toolItems(insert, ToolMenu::Insert);
    // These items are created hidden and left unconnected, so choosing one does nothing. Their
    // object names carry their index in this array.
    const char *hiddenInserts[] = {"&Class",       "&Frame",     "&Panel",     "&Button",
                                   "&Label",       "C&heckBox",  "&OptionBox", "Cho&ice Menu",
                                   "&Text Fields", "Text &Area", "&List",      "ScrollBars",
                                   "Sliders",      "Canvases",   "Menus"};
    for (int i = 0; i < int(std::size(hiddenInserts)); ++i) {
        QAction *a = insert->addAction(QString::fromLatin1(hiddenInserts[i]));
        a->setObjectName(QStringLiteral("mnuInsertItem(%1)").arg(i));
        a->setVisible(false);
    }

    QMenu *run = addMenu(QStringLiteral("mnuRuner"), QStringLiteral("&Run"));
    QMenu *msdk = run->addMenu(QStringLiteral("MSDK"));
    msdk->setObjectName(QStringLiteral("mnuMSDK"));
    toolItems(msdk, ToolMenu::Msdk);
    QMenu *jsdk = run->addMenu(QStringLiteral("JSDK"));
    jsdk->setObjectName(QStringLiteral("mnuJSDK"));
    toolItems(jsdk, ToolMenu::Jsdk);
    run->addSeparator();
    toolItems(run, ToolMenu::Run);
    run->addSeparator();
    // Kept so that updateBuildAndRun can enable the item and set its tip later on.
    m_buildAndRun = item(run, "mnuBuildAndRun", QStringLiteral("&Build and Run"),
                         [this, &e] { e.buildAndRun(this); }, {QKeySequence(Qt::Key_F5)});
    item(run, "mnuNextMessage", QStringLiteral("&Next Compiler Message"),
         [this] { goToCompilerMark(true); }, {QKeySequence(Qt::Key_F8)});
    item(run, "mnuPreviousMessage", QStringLiteral("&Previous Compiler Message"),
         [this] { goToCompilerMark(false); }, {QKeySequence(Qt::SHIFT | Qt::Key_F8)});
    // A disabled Build and Run says why.
    run->setToolTipsVisible(true);
    // The editor is asked to update the menu each time it opens.
    connect(run, &QMenu::aboutToShow, this, [this, &e] { e.runMenuOpened(this); });

    QMenu *tools = addMenu(QStringLiteral("mnuTools"), QStringLiteral("&Tools"));
    item(tools, "mnuTConvert", QStringLiteral("&Convert Text to ASCII"),
         [&e] { e.convertTextToAscii(); });
    item(tools, "mnuTObjectEdit", QStringLiteral("&Object Edit"), [&e] {
        e.objectEdit();
    })->setVisible(false);

    QMenu *window = addMenu(QStringLiteral("mnuWindow"), QStringLiteral("&Window"));
    item(window, "mnuWCascade", QStringLiteral("&Cascade"),
         [&e] { e.host().mdiArea()->cascadeSubWindows(); });
    item(window, "mnuWTileV", QStringLiteral("Tile &Vertical"),
         [&e] { e.arrange(Editor::Arrangement::SideBySide); });
    item(window, "mnuWTileH", QStringLiteral("Tile &Horizontal"),
         [&e] { e.arrange(Editor::Arrangement::Stacked); });
    item(window, "mnuWArrange", QStringLiteral("&Arrange Icons"),
         [&e] { e.arrange(Editor::Arrangement::Icons); });
    // The separator's place marks where the window list begins; every later action is rebuilt.
    QAction *listStart = window->addSeparator();
    listStart->setObjectName(QStringLiteral("mnuWListSeparator"));
    connect(window, &QMenu::aboutToShow, this, [this, window, listStart, &e] {
        // The list of open document windows follows the fixed items.
        const QList<QAction *> all = window->actions();
        // Each opening first deletes the list built last time; deleting an action also takes it
        // out of the menu.
        for (qsizetype i = all.indexOf(listStart) + 1; i < all.size(); ++i)
            delete all.at(i);
        int n = 1;
        for (DocumentWindow *w : e.openWindows()) {
            // A '&' of a file name is shown, not taken for a mnemonic.
            QString title = w->windowTitle();
            title.replace(QLatin1Char('&'), QStringLiteral("&&"));
            // Items are numbered from 1, each number serving as the item's mnemonic.
            QAction *a = window->addAction(QStringLiteral("&%1 %2").arg(n++).arg(title));
            a->setCheckable(true);
            // Only the active document's item is checked.
            a->setChecked(w == e.activeDocument());
            connect(a, &QAction::triggered, this,
                    [w, &e] { e.host().mdiArea()->setActiveSubWindow(w); });
        }
    });
    // A hidden item is no choice: screen readers are not offered it.
    for (QMenu *m : std::as_const(m_menus))
        offerOnlyShownItems(m);
    // This needs the MSDK and JSDK submenus made above.
    updateKitMenus();
}

QString DocumentWindow::text() const
{
    // The document keeps a U+2029 between blocks; a file's own U+2029 is held
    // as a stand-in and comes back here.
    QString raw = m_text->document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return m_held.release(raw);
}

QString DocumentWindow::selectedText() const
{
    // The cursor reports block breaks inside the selection as U+2029, which are turned into '\n'
    // here too.
    QString selected = m_text->textCursor().selectedText();
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return m_held.release(selected);
}

void DocumentWindow::setText(const QString &text)
{
    // Marks of another text mean nothing in this one.
    m_markSelections.clear();
    m_messagePlaces.clear();
    m_text->setPlainText(m_held.hold(text));
    // The view loses the old marks at once, since the mark list was emptied above.
    updateExtraSelections();
}

void DocumentWindow::loadText(const DecodedText &decoded)
{
    // The form comes first; setForm signals only when the form really differs.
    setForm(decoded.form);
    setText(decoded.text);
}

void DocumentWindow::setForm(const TextForm &form)
{
    if (form.utf8 == m_form.utf8 && form.lineEnd == m_form.lineEnd)
        return;
    m_form = form;
    emit formChanged();
}

namespace {

// The form's part of a whole-text replacement on the box's undo stack.
class FormChange : public QAbstractUndoItem
{
public:
    // Appended inside the same edit block as the text replacement, so one Undo restores both the
    // text and the form.
    FormChange(DocumentWindow *window, const TextForm &before, const TextForm &after)
        : m_window(window), m_before(before), m_after(after)
    {
    }
    void undo() override
    {
        // The QPointer becomes null once the window is destroyed, and then undo and redo do
        // nothing.
        if (m_window)
            m_window->setForm(m_before);
    }
    void redo() override
    {
        if (m_window)
            m_window->setForm(m_after);
    }

private:
    QPointer<DocumentWindow> m_window;
    TextForm m_before;
    TextForm m_after;
};

} // namespace

void DocumentWindow::replaceText(const QString &text, const TextForm &form)
{
    // Replacing the whole text collapses every cursor into it, so the caret, the marks and the
    // message places are saved as lines and columns first.
    const QTextCursor caret = m_text->textCursor();
    const int line = caret.blockNumber();
    const int column = caret.positionInBlock();
    // The whole text goes, and the marks' places with it: they keep their
    // lines and columns instead, as do the places the messages named.
    const QList<DiagnosticMark> marks = compilerMarks();
    QHash<std::pair<int, int>, std::pair<int, int>> places;
    for (auto it = m_messagePlaces.cbegin(); it != m_messagePlaces.cend(); ++it)
        places.insert(it.key(), {it->blockNumber(), it->positionInBlock()});
    QTextCursor edit(m_text->document());
    edit.beginEditBlock();
    edit.select(QTextCursor::Document);
    edit.insertText(m_held.holdAgain(text));
    m_text->document()->appendUndoItem(new FormChange(this, m_form, form));
    edit.endEditBlock();
    // The undo item is only appended above, so the new form is set here directly.
    setForm(form);
    placeMarks(marks);
    placeMessages(places);

    const QTextBlock block =
        m_text->document()->findBlockByNumber(std::min(line, m_text->document()->blockCount() - 1));
    QTextCursor placed(block);
    placed.setPosition(block.position() + std::min(column, block.length() - 1));
    m_text->setTextCursor(placed);
}

void DocumentWindow::replaceRange(qsizetype start, qsizetype length, const QString &replacement)
{
    QTextCursor edit(m_text->document());
    edit.beginEditBlock();
    edit.setPosition(int(start));
    edit.setPosition(int(start + length), QTextCursor::KeepAnchor);
    edit.insertText(m_held.holdAgain(replacement));
    edit.endEditBlock();
    edit.setPosition(int(start));
    m_text->setTextCursor(edit);
}

void DocumentWindow::updateBracketMatch()
{
    const bool hadPair = !m_bracketSelections.isEmpty();
    m_bracketSelections.clear();
    const QTextCursor caret = m_text->textCursor();
    // Nothing is matched while text is selected.
    if (!caret.hasSelection()) {
        QTextDocument *document = m_text->document();
        const std::optional<BracketMatch> match = findMatchingBracket(
            TextDocumentLines(document), {caret.blockNumber(), caret.positionInBlock()});
        // A bracket with no partner shows nothing.
        if (match && match->partner) {
            QTextEdit::ExtraSelection pair;
            // A colour of its own, apart from the selection's, dark text
            // staying well readable on it.
            pair.format.setBackground(QColor(0xb8, 0xe0, 0xc8));
            // The same selection is reused for both: the format stays and the cursor is replaced,
            // each one covering exactly one character.
            for (const TextPlace &place : {match->bracket, *match->partner}) {
                const QTextBlock block = document->findBlockByNumber(place.line);
                pair.cursor = QTextCursor(document);
                pair.cursor.setPosition(block.position() + place.column);
                pair.cursor.setPosition(block.position() + place.column + 1,
                                        QTextCursor::KeepAnchor);
                m_bracketSelections << pair;
            }
        }
    }
    // Most keystrokes are nowhere near a bracket: nothing to repaint then.
    if (hadPair || !m_bracketSelections.isEmpty())
        updateExtraSelections();
}

void DocumentWindow::updateExtraSelections()
{
    // Bracket highlights and compiler marks share the box's one list of extra selections.
    m_text->setExtraSelections(m_bracketSelections + m_markSelections);
}

void DocumentWindow::stampFile(const QString &path, const FileStamp &stamp)
{
    m_stampedPath = path;
    m_stamp = stamp;
}

bool DocumentWindow::changedOnDisk(const QString &path) const
{
    // No stamp yet, a stamp taken when no file existed, or a different path (compared as absolute
    // paths) all count as unchanged.
    if (m_stampedPath.isEmpty() || !m_stamp.exists ||
        QFileInfo(path).absoluteFilePath() != QFileInfo(m_stampedPath).absoluteFilePath())
        return false;
    const FileStamp now = fileStamp(path);
    // A file that has since disappeared also counts as unchanged; only an existing file with a
    // different stamp is reported.
    return now.exists && now != m_stamp;
}

void DocumentWindow::keepRecoveryCopies(RecoveryStore *store)
{
    // One writer per window at most; a null store turns nothing on. The writer has the window as
    // its parent.
    if (m_recovery || !store)
        return;
    m_recovery = new RecoveryWriter(
        store, [this] { return recoverySnapshot(); }, this);
}

RecoveryWriter::Snapshot DocumentWindow::recoverySnapshot() const
{
    RecoveryCopy copy;
    copy.title = windowTitle();
    copy.form = m_form;
    // Untitled documents have no file on disk to stamp.
    if (!isUntitled())
        copy.stamp = m_stamp;
    // One copy of the raw text here; the rest of the work waits for the worker.
    copy.text = m_text->document()->toRawText();
    // The release work is captured with a copy of m_held, so a later hold on this window cannot
    // change how this snapshot is turned back.
    return {copy, [held = m_held](QString raw) {
                raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
                return held.release(std::move(raw));
            }};
}

void DocumentWindow::dropRecoveryCopy()
{
    if (m_recovery)
        m_recovery->dropCopy();
}

void DocumentWindow::updateHighlighting()
{
    // Called on each title change: a highlighter is made the first time the title qualifies and
    // deleted when it no longer does.
    const bool java = JavaHighlighter::appliesTo(windowTitle());
    // The document reports new colours as a change of its contents; the text
    // stays as it was, so the window must not count it as changed. A text
    // already there is coloured at once for that reason, not later by the
    // highlighter on its own.
    const QScopedValueRollback recolouring(m_recolouring, true);
    if (java && !m_highlighter) {
        m_highlighter = new JavaHighlighter(m_text->document());
        // The rehighlight happens while m_recolouring is still set, so the change signals it
        // causes never mark the document Changed.
        if (!m_text->document()->isEmpty())
            m_highlighter->rehighlight();
    } else if (!java && m_highlighter) {
        delete m_highlighter; // takes its colours off the document
        m_highlighter = nullptr;
    }
}

bool DocumentWindow::isUntitled() const
{
    // Any title starting with these eight characters counts, whatever follows them.
    return windowTitle().left(8) == QLatin1String("Untitled");
}

void DocumentWindow::updateKitMenus()
{
    const KitSettings &kit = kitSettings();
    // These lookups rely on buildMenus having created both submenus.
    menu(QStringLiteral("mnuMSDK"))->setEnabled(kit.msdkSelected());
    menu(QStringLiteral("mnuJSDK"))->setEnabled(kit.jsdkSelected());
    updateBuildAndRun();
}

void DocumentWindow::updateBuildAndRun()
{
    // Title changes can reach this slot before buildMenus has stored the item.
    if (!m_buildAndRun)
        return;
    const QString reason =
        buildAndRunUnavailableReason(kitSettings(), isUntitled() ? QString() : windowTitle());
    m_buildAndRun->setEnabled(reason.isEmpty());
    m_buildAndRun->setToolTip(
        reason.isEmpty() ? QStringLiteral("Save, compile with javac and run the class (F5)")
                         : reason);
}

namespace {

// Each underline carries what the status bar, the tool tip and the margin say.
constexpr int SeverityProperty = QTextFormat::UserProperty;

QTextCharFormat markFormat(MarkSeverity severity, const QString &message)
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    // Red for errors, orange for anything else. The severity is kept as an int property and the
    // message as the tool tip, and compilerMarks later reads both back from the format.
    format.setUnderlineColor(severity == MarkSeverity::Error ? QColor(0xc8, 0x10, 0x1e)
                                                             : QColor(0xd8, 0x8a, 0x00));
    format.setProperty(SeverityProperty, int(severity));
    format.setToolTip(message);
    return format;
}

MarkSeverity severityOf(const QTextEdit::ExtraSelection &selection)
{
    return MarkSeverity(selection.format.intProperty(SeverityProperty));
}

} // namespace

void DocumentWindow::setCompilerMarks(const QList<SourceMessage> &messages)
{
    // Messages are keyed by their own 1-based line and column and stored as 0-based places.
    // Messages whose line lies outside the text are dropped, and two messages at the same place
    // keep one entry.
    placeMarks(marksForText(messages, TextDocumentLines(m_text->document())));
    QHash<std::pair<int, int>, std::pair<int, int>> places;
    for (const SourceMessage &m : messages) {
        if (m.line >= 1 && m.line <= m_text->document()->blockCount())
            places.insert({m.line, m.column}, {m.line - 1, m.column - 1});
    }
    placeMessages(places);
}

void DocumentWindow::placeMessages(const QHash<std::pair<int, int>, std::pair<int, int>> &places)
{
    const QTextDocument *doc = m_text->document();
    m_messagePlaces.clear();
    for (auto it = places.cbegin(); it != places.cend(); ++it) {
        const auto [line, column] = it.value();
        const QTextBlock block = doc->findBlockByNumber(std::clamp(line, 0, doc->blockCount() - 1));
        QTextCursor place(block);
        place.setPosition(block.position() + std::clamp(column, 0, block.length() - 1));
        m_messagePlaces.insert(it.key(), place);
    }
}

std::optional<int> DocumentWindow::messagePosition(int line, int column) const
{
    // The key is the message's original 1-based line and column, not where that text stands now.
    const auto found = m_messagePlaces.constFind({line, column});
    if (found == m_messagePlaces.constEnd())
        return std::nullopt;
    return found->position();
}

void DocumentWindow::placeMarks(const QList<DiagnosticMark> &marks)
{
    const QTextDocument *doc = m_text->document();
    m_markSelections.clear();
    // marks are expected in document order; marksStartingIn runs binary searches over the list
    // this builds.
    m_markSelections.reserve(marks.size());
    // Blocks are looked up in order, each from the one before: no search
    // from the top for each of a thousand marks.
    QTextBlock block = doc->firstBlock();
    for (const DiagnosticMark &mark : marks) {
        // Clipped to the text, which may have changed since the marks were
        // worked out.
        const int line = std::clamp(mark.line, 0, doc->blockCount() - 1);
        if (block.blockNumber() > line || line - block.blockNumber() > 64)
            block = doc->findBlockByNumber(line);
        while (block.blockNumber() < line)
            block = block.next();
        // last is the column of the block's end. The end column is kept at least at the start, so
        // a mark never runs backwards: start 10 and end 4 make an empty mark at 10.
        const int last = block.length() - 1;
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(block);
        selection.cursor.setPosition(block.position() + std::clamp(mark.startColumn, 0, last));
        selection.cursor.setPosition(block.position() +
                                         std::clamp(mark.endColumn, mark.startColumn, last),
                                     QTextCursor::KeepAnchor);
        selection.format = markFormat(mark.severity, mark.message);
        m_markSelections.append(selection);
    }
    updateExtraSelections();
    // The margin shows each line's worst severity, which has just changed.
    static_cast<NumberedTextEdit *>(m_text)->lineNumberMargin()->update();
}

// Builds one mark per selection in the same order, so an index into this list is also an index
// into m_markSelections.
QList<DiagnosticMark> DocumentWindow::compilerMarks() const
{
    QList<DiagnosticMark> marks;
    marks.reserve(m_markSelections.size());
    for (const QTextEdit::ExtraSelection &selection : m_markSelections) {
        const QTextCursor &range = selection.cursor;
        const QTextBlock block = m_text->document()->findBlock(range.selectionStart());
        DiagnosticMark mark;
        mark.line = block.blockNumber();
        mark.startColumn = range.selectionStart() - block.position();
        // An edit that joined lines may have carried the end further.
        mark.endColumn = std::min(range.selectionEnd() - block.position(), block.length() - 1);
        mark.severity = severityOf(selection);
        mark.message = selection.format.toolTip();
        marks.append(mark);
    }
    return marks;
}

// The binary searches give the half-open index range of marks whose start lies in [from, to).
std::pair<qsizetype, qsizetype> DocumentWindow::marksStartingIn(int from, int to) const
{
    // Edits move the marks' places but never change their order.
    const auto startsBefore = [](const QTextEdit::ExtraSelection &s, int position) {
        return s.cursor.selectionStart() < position;
    };
    const auto first =
        std::lower_bound(m_markSelections.begin(), m_markSelections.end(), from, startsBefore);
    const auto last = std::lower_bound(first, m_markSelections.end(), to, startsBefore);
    return {first - m_markSelections.begin(), last - m_markSelections.begin()};
}

QString DocumentWindow::markMessageOnLine(int line) const
{
    const QTextBlock block = m_text->document()->findBlockByNumber(line);
    if (!block.isValid())
        return QString();
    // The block's length includes its end, so a mark starting at the line end counts, while the
    // next line's first position does not.
    const auto [first, last] = marksStartingIn(block.position(), block.position() + block.length());
    if (first == last)
        return QString();
    // javac's detail lines follow on the same line of the bar.
    QString message = m_markSelections.at(first).format.toolTip();
    message.replace(QLatin1Char('\n'), QStringLiteral("; "));
    return message;
}

QString DocumentWindow::markMessageAt(int position) const
{
    for (const QTextEdit::ExtraSelection &s : m_markSelections) {
        // The list is in start order, so the scan stops at the first mark beyond the position.
        if (s.cursor.selectionStart() > position)
            break;
        // Empty marks are skipped; the end is inclusive, so a position just after a mark's last
        // character still shows its message.
        if (s.cursor.hasSelection() && position <= s.cursor.selectionEnd())
            return s.format.toolTip();
    }
    return QString();
}

std::optional<MarkSeverity> DocumentWindow::markSeverityOf(const QTextBlock &block) const
{
    const auto [first, last] = marksStartingIn(block.position(), block.position() + block.length());
    std::optional<MarkSeverity> worst;
    for (qsizetype i = first; i < last; ++i) {
        // An error settles it at once; otherwise any mark makes the line a warning, and no mark
        // gives no value.
        if (severityOf(m_markSelections.at(i)) == MarkSeverity::Error)
            return MarkSeverity::Error;
        worst = MarkSeverity::Warning;
    }
    return worst;
}

QString DocumentWindow::markMessagesOf(const QTextBlock &block) const
{
    const auto [first, last] = marksStartingIn(block.position(), block.position() + block.length());
    QStringList messages;
    for (qsizetype i = first; i < last; ++i)
        messages << m_markSelections.at(i).format.toolTip();
    // A blank line separates the messages of different marks.
    return messages.join(QStringLiteral("\n\n"));
}

void DocumentWindow::goToCompilerMark(bool forward)
{
    const QTextCursor caret = m_text->textCursor();
    const TextPlace place{caret.blockNumber(), caret.positionInBlock()};
    const QList<DiagnosticMark> marks = compilerMarks();
    const MarkStep step = forward ? nextMark(marks, place) : previousMark(marks, place);
    // A negative index means there is no mark to go to.
    if (step.index < 0) {
        m_editor.host().showStatusMessage(
            QStringLiteral("There are no compiler messages in this document."));
        return;
    }
    QTextCursor to(m_text->document());
    // The step's index fits m_markSelections as well, since compilerMarks builds its list in the
    // same order.
    to.setPosition(m_markSelections.at(step.index).cursor.selectionStart());
    m_text->setTextCursor(to);
    m_text->centerCursor();
    m_text->setFocus();
    if (step.wrapped)
        m_editor.host().showStatusMessage(
            forward ? QStringLiteral("Passed the last compiler message: back at the first.")
                    : QStringLiteral("Passed the first compiler message: back at the last."));
}

void DocumentWindow::closeEvent(QCloseEvent *event)
{
    // An ignored event keeps the window open.
    if (!m_editor.queryUnload(this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
    // The base class may still refuse; the editor is told only once the close is really accepted,
    // just before the window deletes itself.
    if (event->isAccepted())
        m_editor.unloaded(this);
}

} // namespace corvane
