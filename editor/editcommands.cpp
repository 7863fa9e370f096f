// SPDX-License-Identifier: MIT
// The edit commands of a document window.
#include "editor/editor.h"

#include "editor/documentwindow.h"
#include "platform/quorlitclient/quorlitclient.h"
#include "uicommon/ui.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace corvane {

namespace {
QPlainTextEdit *textOf(DocumentWindow *w)
{
    return w ? w->textBox() : nullptr;
}
} // namespace

void Editor::cut()
{
    if (QPlainTextEdit *t = textOf(activeDocument())) {
        QApplication::clipboard()->setText(activeDocument()->selectedText());
        t->textCursor().removeSelectedText();
    }
}

void Editor::copy()
{
    if (DocumentWindow *doc = activeDocument())
        QApplication::clipboard()->setText(doc->selectedText());
}

void Editor::paste()
{
    QPlainTextEdit *t = textOf(activeDocument());
    const QString text = QApplication::clipboard()->text();
    if (t && !text.isNull())
        t->textCursor().insertText(text);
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
    c.removeSelectedText();
    t->setTextCursor(c);
}

void Editor::selectAll()
{
    if (QPlainTextEdit *t = textOf(activeDocument()))
        t->selectAll();
}

void Editor::timeDate()
{
    if (QPlainTextEdit *t = textOf(activeDocument()))
        t->textCursor().insertText(
            QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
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
    // line ends, and that is what the next save writes.
    QString converted = r.value;
    converted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    doc->setText(converted);
    doc->setLineEnd(LineEnd::CrLf);
    m_table.state(doc->slot()).Changed = true;
}

} // namespace corvane
