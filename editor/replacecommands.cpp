// SPDX-License-Identifier: MIT
// The Replace dialog's Find Next, Replace and Replace All.
#include "editor/editor.h"

#include "editor/documentwindow.h"
#include "editor/replacedialog.h"
#include "uicommon/ui.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace corvane {

namespace {

// The text cursor's selection in characters of the document's text; with nothing selected, start
// is the cursor's position and length 0.
struct Selection
{
    qsizetype start = 0;
    qsizetype length = 0;
};

Selection selectionOf(const DocumentWindow *doc)
{
    const QTextCursor c = doc->textBox()->textCursor();
    // selectionStart and selectionEnd are ordered whichever end holds the anchor.
    return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
}

QString noDocumentText()
{
    return QStringLiteral("No document is open.");
}

} // namespace

ReplaceDialog *Editor::replaceDialog() const
{
    return m_replace.data();
}

void Editor::showReplaceDialog()
{
    // Built on first use, its three requests connected once; later calls reuse it while m_replace
    // holds it.
    if (!m_replace) {
        m_replace = new ReplaceDialog(m_replaceOptions, mainWindow());
        connect(m_replace, &ReplaceDialog::findNextRequested, this, &Editor::replaceFindNext);
        connect(m_replace, &ReplaceDialog::replaceRequested, this, &Editor::replaceOne);
        connect(m_replace, &ReplaceDialog::replaceAllRequested, this, &Editor::replaceAll);
    }
    // A selection within one line is what to look for; a longer one is not.
    const DocumentWindow *doc = activeDocument();
    const QString selected = doc ? doc->selectedText() : QString();
    // Selecting "foo" on one line puts "foo" in Find what; a selection over two lines, or none,
    // falls back to the last Replace text, or to m_search's FindText when that is empty.
    if (!selected.isEmpty() && !selected.contains(u'\n'))
        m_replace->setFindText(selected);
    else
        m_replace->setFindText(m_replaceOptions.findWhat.isEmpty() ? m_search.FindText
                                                                   : m_replaceOptions.findWhat);
    m_replace->open();
}

void Editor::replaceSearch(const QString &text, qsizetype from, qsizetype length)
{
    DocumentWindow *doc = activeDocument();
    // Without the dialog there is nowhere to show a result.
    if (!m_replace)
        return;
    if (!doc) {
        m_replace->showMessage(noDocumentText(), true);
        return;
    }
    const ReplaceEngine engine(m_replaceOptions);
    const FindResult found = engine.findNext(text, from, length);
    if (found.status == SearchStatus::Found) {
        QPlainTextEdit *box = doc->textBox();
        QTextCursor c = box->textCursor();
        // Anchoring at the start and moving to the end selects the match with the cursor at its
        // end; the qsizetype positions are narrowed to int for QTextCursor.
        c.setPosition(int(found.start));
        c.setPosition(int(found.start + found.length), QTextCursor::KeepAnchor);
        box->setTextCursor(c);
        box->ensureCursorVisible();
        m_replace->showMessage(QString());
        if (found.wrapped)
            showStatus(ReplaceEngine::wrappedNote());
    } else {
        // NotFound is shown as a plain message; any other status is shown as an error.
        m_replace->showMessage(engine.messageFor(found.status),
                               found.status != SearchStatus::NotFound);
    }
    // The dialog is raised and activated again, so the next press of Enter goes to it.
    m_replace->takeFocus();
}

void Editor::replaceFindNext()
{
    if (DocumentWindow *doc = activeDocument()) {
        const Selection s = selectionOf(doc);
        replaceSearch(doc->text(), s.start, s.length);
    } else if (m_replace) {
        m_replace->showMessage(noDocumentText(), true);
    }
}

// Returns null after telling the dialog why: no open document, or an expression the engine cannot
// use.
DocumentWindow *Editor::replaceTarget(const ReplaceEngine &engine)
{
    if (!m_replace)
        return nullptr;
    DocumentWindow *doc = activeDocument();
    if (!doc) {
        m_replace->showMessage(noDocumentText(), true);
        return nullptr;
    }
    if (!engine.isValid()) {
        m_replace->showMessage(engine.errorText(), true);
        return nullptr;
    }
    return doc;
}

void Editor::replaceOne()
{
    const ReplaceEngine engine(m_replaceOptions);
    DocumentWindow *doc = replaceTarget(engine);
    if (!doc)
        return;
    const QString text = doc->text();
    const Selection s = selectionOf(doc);
    // The selection is replaced only when it is a match; either way the next
    // match is selected.
    const std::optional<TextEdit> edit = engine.replaceSelection(text, s.start, s.length);
    // When the selection is not a match, nothing is replaced and the search runs from the
    // selection as Find Next would.
    if (!edit) {
        replaceSearch(text, s.start, s.length);
        return;
    }
    doc->replaceRange(edit->start, edit->length, edit->text);
    // The new text is passed as the selection to search from, in the document as it is after the
    // replacement.
    replaceSearch(doc->text(), edit->start, edit->text.size());
}

void Editor::replaceAll()
{
    const ReplaceEngine engine(m_replaceOptions);
    DocumentWindow *doc = replaceTarget(engine);
    if (!doc)
        return;
    const QString text = doc->text();
    ReplaceAllResult result;
    {
        // The wait cursor lasts for the search and the edit only; the message is shown after it is
        // gone.
        WaitCursor wait;
        result = engine.replaceAll(text);
        if (result.status == SearchStatus::Found) {
            // One change from the first match to the last: one step for Undo.
            const TextEdit joined = joinEdits(text, result.edits);
            doc->replaceRange(joined.start, joined.length, joined.text);
            doc->textBox()->ensureCursorVisible();
        }
    }
    // On Found the dialog shows how many were replaced from result.count; NotFound is plain, any
    // other status an error.
    if (result.status == SearchStatus::Found)
        m_replace->showMessage(ReplaceEngine::replacedText(result.count));
    else
        m_replace->showMessage(engine.messageFor(result.status),
                               result.status != SearchStatus::NotFound);
    m_replace->takeFocus();
}

} // namespace corvane
