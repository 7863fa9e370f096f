// SPDX-License-Identifier: MIT
// The edit commands of a document window.
#include "editor/editor.h"

#include "editor/documentwindow.h"
#include "editor/gotolinedialog.h"
#include "editor/indentationdialog.h"
#include "platform/quorlitclient/quorlitclient.h"
#include "uicommon/ui.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>

namespace corvane {

namespace {
QPlainTextEdit *textOf(DocumentWindow *w)
{
    return w ? w->textBox() : nullptr;
}

// The selection replaced by text as one step of its own for Undo, never
// merged with the typing before or after it.
void replaceSelection(QPlainTextEdit *box, const QString &text)
{
    QTextCursor c = box->textCursor();
    c.beginEditBlock();
    c.insertText(text);
    c.endEditBlock();
    box->setTextCursor(c);
}
} // namespace

void Editor::cut()
{
    if (QPlainTextEdit *t = textOf(activeDocument())) {
        QApplication::clipboard()->setText(activeDocument()->selectedText());
        replaceSelection(t, QString());
    }
}

void Editor::copy()
{
    if (DocumentWindow *doc = activeDocument())
        QApplication::clipboard()->setText(doc->selectedText());
}

void Editor::paste()
{
    DocumentWindow *doc = activeDocument();
    const QString text = QApplication::clipboard()->text();
    if (doc && !text.isNull())
        replaceSelection(doc->textBox(), doc->heldForInsertion(text));
}

void Editor::deleteCommand()
{
    QWidget *focus = QApplication::focusWidget();
    if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        line->del();
        return;
    }
    auto *t = qobject_cast<QPlainTextEdit *>(focus);
    if (!t)
        t = textOf(activeDocument());
    if (!t)
        return;
    QTextCursor c = t->textCursor();
    if (!c.hasSelection()) {
        if (c.atEnd())
            return;
        // A line end is one character here, so the whole line end goes.
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    } else if (c.selectionStart() == t->document()->characterCount() - 1) {
        return;
    }
    t->setTextCursor(c);
    replaceSelection(t, QString());
}

void Editor::selectAll()
{
    if (QPlainTextEdit *t = textOf(activeDocument()))
        t->selectAll();
}

void Editor::timeDate()
{
    if (QPlainTextEdit *t = textOf(activeDocument()))
        replaceSelection(t, QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
}

void Editor::setFont(DocumentWindow *window, const QString &family)
{
    QFont f = window->textBox()->font();
    f.setFamily(family);
    window->textBox()->setFont(f);
}

void Editor::convertTextToAscii()
{
    DocumentWindow *doc = activeDocument();
    if (!doc)
        return;
    const ServerResult r = QuorlitClient::instance().CTextUnxToDos(doc->text());
    if (!r.ok()) {
        QMessageBox::warning(mainWindow(), applicationTitle(),
                             QStringLiteral("The text could not be converted:\n%1").arg(r.message));
        return;
    }
    // The box counts a CR LF pair as one line end; the text now has CR LF
    // line ends, and that is what the next save writes. One edit, which
    // Undo takes back whole, line ends included.
    QString converted = r.value;
    converted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    doc->replaceText(converted, TextForm{doc->form().utf8, LineEnd::CrLf});
    m_table.state(doc->slot()).Changed = true;
}

void Editor::showGoToLineDialog()
{
    QPointer<DocumentWindow> doc = activeDocument();
    if (!doc)
        return;
    QPlainTextEdit *box = doc->textBox();
    const QTextDocument *text = box->document();
    GoToLineDialog dialog(
        text->blockCount(),
        [text](int line) { return text->findBlockByNumber(line - 1).length() - 1; }, mainWindow());
    if (dialog.exec() != QDialog::Accepted || !doc)
        return;
    const LineColumn place = dialog.place();
    const QTextBlock block = text->findBlockByNumber(place.line - 1);
    QTextCursor caret(block);
    caret.setPosition(block.position() + std::clamp(place.column - 1, 0, block.length() - 1));
    box->setTextCursor(caret);
    box->centerCursor();
    // The keyboard back in the document, whose window the dialog had.
    box->activateWindow();
    box->setFocus();
}

const IndentSettings &Editor::indentSettings()
{
    if (!m_indent)
        m_indent = readIndentSettings(m_store);
    return *m_indent;
}

void Editor::showIndentationDialog()
{
    IndentationDialog dialog(indentSettings(), mainWindow());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const IndentSettings chosen = dialog.settings();
    if (const QString error = saveIndentSettings(m_store, chosen); !error.isEmpty()) {
        QMessageBox::warning(mainWindow(), applicationTitle(), error);
        return;
    }
    m_indent = chosen;
}

} // namespace corvane
