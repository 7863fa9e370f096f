// SPDX-License-Identifier: MIT
// Find and Find Next.
#include "editor/editor.h"

#include "editor/documentwindow.h"
#include "editor/finddialog.h"
#include "uicommon/ui.h"

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace corvane {

FindDialog *Editor::findDialog() const
{
    return m_find.data();
}

void Editor::showFindDialog()
{
    if (!m_find) {
        m_find = new FindDialog(m_search, mainWindow());
        connect(m_find, &FindDialog::findRequested, this, [this] {
            runSearch();
            returnFocusToFind();
        });
    }
    const DocumentWindow *doc = activeDocument();
    const QString selected = doc ? doc->selectedText() : QString();
    m_find->setFindText(selected.isEmpty() ? m_search.FindText : selected);
    m_search.FindFresh = true;
    m_find->open();
}

void Editor::FindNext()
{
    if (m_search.FindText.isEmpty())
        showFindDialog();
    else
        runSearch();
}

bool Editor::runSearch()
{
    DocumentWindow *doc = activeDocument();
    if (!doc)
        return false;
    QPlainTextEdit *t = doc->textBox();
    const qsizetype found =
        corvane::runSearch(m_search, doc->text(), t->textCursor().selectionStart());
    if (found >= 0) {
        QTextCursor c = t->textCursor();
        c.setPosition(int(found));
        c.setPosition(int(found + m_search.FindText.size()), QTextCursor::KeepAnchor);
        t->setTextCursor(c);
        return true;
    }
    // Over the Find window while it is open, which then gets the keyboard
    // back: the next keystroke must not replace the selected match.
    const bool findOpen = m_find && m_find->isVisible();
    QMessageBox::information(
        findOpen ? static_cast<QWidget *>(m_find) : mainWindow(), applicationTitle(),
        QStringLiteral("Cannot find \"") + m_search.FindText + QLatin1Char('"'));
    returnFocusToFind();
    return false;
}

void Editor::returnFocusToFind()
{
    if (m_find && m_find->isVisible())
        m_find->takeFocus();
}

} // namespace corvane
