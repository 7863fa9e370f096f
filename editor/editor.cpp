// SPDX-License-Identifier: MIT
#include "editor/editor.h"

#include "editor/core/opencheck.h"
#include "editor/core/recentfiles.h"
#include "editor/core/textform.h"
#include "editor/documentwindow.h"
#include "editor/finddialog.h"
#include "editor/recentmenu.h"
#include "platform/filestamp.h"
#include "platform/quorlitclient/quorlitclient.h"
#include "platform/savefile.h"
#include "platform/settingsstore.h"
#include "project/projectlist.h"
#include "tools/core/kitsettings.h"
#include "tools/dialogregistry.h"
#include "uicommon/commondialog.h"
#include "uicommon/interruptedsaves.h"
#include "uicommon/ui.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace corvane {

Editor::Editor(EditorHost &host, SettingsStore &store) : m_host(host), m_store(store) {}

Editor::~Editor() = default;

FindDialog *Editor::findDialog() const
{
    return m_find.data();
}

DocumentWindow *Editor::window(int slot) const
{
    return slot >= 1 && slot <= m_windows.size() ? m_windows[slot - 1].data() : nullptr;
}

QList<DocumentWindow *> Editor::openWindows() const
{
    QList<DocumentWindow *> out;
    for (int slot = 1; slot <= m_table.size(); ++slot) {
        if (m_table.inUse(slot) && window(slot))
            out << window(slot);
    }
    return out;
}

DocumentWindow *Editor::activeDocument() const
{
    return qobject_cast<DocumentWindow *>(m_host.mdiArea()->activeSubWindow());
}

DocumentWindow *Editor::createWindow(int slot, const QString &title)
{
    m_windows.resize(std::max<qsizetype>(m_windows.size(), slot));
    auto *w = new DocumentWindow(*this, slot);
    m_windows[slot - 1] = w;
    w->setWindowTitle(title);
    // Every new document window reads the kit values and enables its kit
    // submenus from them.
    ReadKitSettings(m_store, kitSettings());
    w->updateKitMenus();
    m_host.mdiArea()->addSubWindow(w);
    return w;
}

void Editor::createFirstWindow()
{
    m_table.reset();
    DocumentWindow *w = createWindow(1, QStringLiteral("Untitled"));
    m_table.state(1).Changed = false;
    w->show();
    emit documentsChanged();
}

DocumentWindow *Editor::NewDocument()
{
    const int slot = m_table.AllocateSlot();
    DocumentWindow *w = createWindow(slot, QStringLiteral("Untitled:") + QString::number(slot));
    m_table.state(slot).Changed = false;
    w->show();
    m_host.setEditButtonsVisible(true);
    emit documentsChanged();
    return w;
}

DocumentWindow *Editor::LoadIntoNewWindow(const QString &path, QString *why)
{
    // Stamped before reading: a change made while we read counts as a change.
    const FileStamp stamp = fileStamp(path);
    QByteArray bytes;
    QString reason;
    const ReadResult read = readWholeFile(path, &bytes, &reason);
    if (read != ReadResult::Ok) {
        if (why)
            *why = openRefusalText(
                path,
                OpenCheck{read == ReadResult::Missing ? OpenRefusal::Missing : OpenRefusal::None},
                reason);
        return nullptr;
    }
    WaitCursor wait;
    const int slot = m_table.AllocateSlot();
    DocumentWindow *w = createWindow(slot, path);
    w->loadText(decodeText(bytes));
    w->stampFile(path, stamp);
    m_table.state(slot).Changed = false;
    w->show();
    emit documentsChanged();
    return w;
}

bool Editor::acceptRequestedFile(const QString &path)
{
    // No message box here: the request comes from the command line, the
    // clipboard, the project window or the results window, and the status
    // bar says why.
    offerInterruptedSavesOf(mainWindow(), path);
    const OpenCheck check = checkFileToOpen(path);
    if (check.refusal != OpenRefusal::None)
        showStatus(openRefusalText(path, check));
    return check.refusal == OpenRefusal::None;
}

bool Editor::acceptFileToOpen(const QString &path)
{
    // Before the file is measured: a save cut off in place may have left it
    // too long to open.
    offerInterruptedSavesOf(mainWindow(), path);
    const OpenCheck check = checkFileToOpen(path);
    if (check.refusal == OpenRefusal::TooLarge)
        QMessageBox::warning(mainWindow(), applicationTitle(), openRefusalText(path, check));
    return check.refusal == OpenRefusal::None;
}

void Editor::showStatus(const QString &text)
{
    m_host.showStatusMessage(text);
    emit statusMessage(text);
}

void Editor::afterOpen(const QString &path)
{
    EnterRecentFile(path);
    AddToProject(path);
    if (EditButtonsHidden) {
        m_host.setEditButtonsVisible(true);
        EditButtonsHidden = false;
    }
}

void Editor::OpenCommand()
{
    // The Open command's filter stays for the rest of the run, also for the
    // Save dialogs.
    CommonDialog *dialog = m_host.commonDialog();
    dialog->fileName.clear();
    dialog->filter = QStringLiteral("Java (*.java)|*.java|Text (*.txt)|*.txt|All Files (*.*)|*.*");
    const QString path = dialog->showOpen(true);
    if (path.isEmpty())
        return;
    if (!acceptFileToOpen(path))
        return;
    if (ProjectHolds(path)) {
        QMessageBox::information(mainWindow(), applicationTitle(),
                                 QStringLiteral("File Already Loaded"));
        return;
    }
    LoadIntoNewWindow(path);
    afterOpen(path);
}

void Editor::OpenRequestedFile(bool showMainFirst)
{
    if (showMainFirst)
        m_host.showMainWindow();
    const QString path = OpenRequestPath;
    if (!acceptRequestedFile(path))
        return;
    QString why;
    if (!LoadIntoNewWindow(path, &why))
        showStatus(why);
    afterOpen(path);
}

QString Editor::AskSaveName(const QString &defaultName)
{
    CommonDialog *dialog = m_host.commonDialog();
    dialog->fileName = defaultName;
    dialog->defaultExt = QStringLiteral("TXT");
    return dialog->showSave();
}

bool Editor::SaveDocument(const QString &path, DocumentWindow *window)
{
    if (window->changedOnDisk(path)) {
        const auto answer = QMessageBox::warning(
            mainWindow(), applicationTitle(),
            QStringLiteral("The file %1 was changed by another program since it was opened or "
                           "saved here.\nDo you want to overwrite it?")
                .arg(path),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
    }
    QString error;
    {
        WaitCursor wait;
        error = saveToFile(path, encodeTextForSave(window->text(), window->form()));
    }
    if (!error.isEmpty()) {
        // A lost save is lost work: say so instead of staying silent. The
        // sentence already names the file.
        QMessageBox::warning(mainWindow(), applicationTitle(), error);
        return false;
    }
    window->stampFile(path, fileStamp(path));
    window->setWindowTitle(path);
    m_table.state(window->slot()).Changed = false;
    return true;
}

bool Editor::Save(DocumentWindow *window)
{
    const QString name = window->isUntitled() ? AskSaveName(QString()) : window->windowTitle();
    return !name.isEmpty() && SaveDocument(name, window);
}

void Editor::SaveAs(DocumentWindow *window)
{
    const QString name =
        AskSaveName(window->isUntitled() ? QStringLiteral("Untitled.txt") : window->windowTitle());
    if (!name.isEmpty() && SaveDocument(name, window))
        EnterRecentFile(name);
}

void Editor::Exit()
{
    m_host.closeMainWindow();
}

bool Editor::queryUnload(DocumentWindow *window)
{
    if (m_promptsAnswered || !m_table.inUse(window->slot()) ||
        !m_table.state(window->slot()).Changed)
        return true;
    m_host.mdiArea()->setActiveSubWindow(window);
    const auto answer = QMessageBox::warning(
        mainWindow(), m_host.mainTitle(),
        QStringLiteral("The text in [") + window->windowTitle() +
            QStringLiteral("] has changed.\n\rDo you want to save the changes?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) {
        const QString name = window->isUntitled() ? AskSaveName(QStringLiteral("untitled.java"))
                                                  : window->windowTitle();
        // A cancelled save dialog or a failed save keeps the window open, so
        // no text is lost.
        if (name.isEmpty() || !SaveDocument(name, window))
            return false;
        RemoveFromProject(name);
        return true;
    }
    if (answer == QMessageBox::No) {
        RemoveFromProject(window->windowTitle());
        return true;
    }
    return false;
}

void Editor::unloaded(DocumentWindow *window)
{
    const int slot = window->slot();
    if (!m_table.inUse(slot))
        return;
    m_table.release(slot);
    if (!m_table.AnyDocumentOpen()) {
        m_host.setEditButtonsVisible(false);
        EditButtonsHidden = true;
        RefreshRecentMenus();
    }
    emit documentsChanged();
}

bool Editor::closeAll()
{
    for (DocumentWindow *w : openWindows()) {
        if (!queryUnload(w))
            return false;
    }
    // Every question was answered: the windows close without asking again.
    m_promptsAnswered = true;
    for (DocumentWindow *w : openWindows())
        w->close();
    m_promptsAnswered = false;
    return true;
}

void Editor::EnterRecentFile(const QString &path)
{
    if (!m_host.mainRecentMenu()->captions().contains(path)) {
        if (const QString error = recentfiles::PushRecentFile(m_store, path); !error.isEmpty())
            showStatus(error);
    }
    RefreshRecentMenus();
}

void Editor::RefreshRecentMenus()
{
    const QStringList entries = recentfiles::entriesToShow(m_store);
    if (entries.isEmpty())
        return;
    m_host.mainRecentMenu()->fill(entries);
    for (DocumentWindow *w : openWindows())
        w->recentMenu()->fill(entries);
}

DocumentWindow *Editor::windowOfFile(const QString &path) const
{
    const QString wanted = QFileInfo(path).canonicalFilePath();
    if (wanted.isEmpty())
        return nullptr;
    for (DocumentWindow *w : openWindows()) {
        if (!w->isUntitled() && QFileInfo(w->windowTitle()).canonicalFilePath() == wanted)
            return w;
    }
    return nullptr;
}

DocumentWindow *Editor::showFileAt(const QString &path, int line, int column)
{
    DocumentWindow *w = windowOfFile(path);
    if (!w) {
        if (!acceptRequestedFile(path))
            return nullptr;
        QString why;
        w = LoadIntoNewWindow(path, &why);
        if (!w) {
            showStatus(why);
            return nullptr;
        }
        afterOpen(path);
    }
    m_host.showMainWindow();
    m_host.mdiArea()->setActiveSubWindow(w);
    QPlainTextEdit *box = w->textBox();
    QTextDocument *doc = box->document();
    QTextCursor caret(doc);
    const QTextBlock block = doc->findBlockByNumber(line - 1);
    if (line >= 1 && block.isValid()) {
        caret.setPosition(block.position() +
                          std::clamp(column - 1, 0, std::max(0, block.length() - 1)));
    } else {
        caret.movePosition(QTextCursor::End);
        showStatus(QStringLiteral("%1 has no line %2; it has %3.")
                       .arg(path)
                       .arg(line)
                       .arg(doc->blockCount()));
    }
    box->setTextCursor(caret);
    box->centerCursor();
    if (QWidget *main = mainWindow())
        main->activateWindow();
    box->setFocus();
    return w;
}

void Editor::openRecent(const QString &path)
{
    if (acceptFileToOpen(path))
        LoadIntoNewWindow(path);
    RefreshRecentMenus();
}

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

void Editor::textBoxFocused(DocumentWindow *window)
{
    if (m_find && m_find->isVisible())
        m_find->raise();
    DocumentWindow *active = activeDocument() ? activeDocument() : window;
    // An untitled window has no directory to follow: ask the server nothing.
    if (!active || active->isUntitled())
        return;
    const ServerResult dir = QuorlitClient::instance().FindFilePath(active->windowTitle());
    if (dir.ok() && !dir.value.isEmpty())
        QDir::setCurrent(dir.value);
}

void Editor::runMenuOpened(DocumentWindow *window)
{
    ReadKitSettings(m_store, kitSettings());
    window->updateKitMenus();
    // Only a changed document with a file is saved: opening a menu brings up
    // no Save dialog, and an unchanged file is never rewritten (that could
    // undo another program's change or alter its line ends).
    if (!window->isUntitled() && m_table.inUse(window->slot()) &&
        m_table.state(window->slot()).Changed)
        Save(window);
}

void Editor::openTool(const QString &dialogName, DocumentWindow *window)
{
    corvane::openTool(dialogName, window->windowTitle(), kitSettings(), mainWindow());
}

void Editor::objectEdit()
{
    if (m_objectEdit)
        m_objectEdit();
}

void Editor::arrange(Arrangement arrangement)
{
    QMdiArea *area = m_host.mdiArea();
    QList<QMdiSubWindow *> normal;
    QList<QMdiSubWindow *> icons;
    for (QMdiSubWindow *w : area->subWindowList()) {
        if (w->isMinimized())
            icons << w;
        else if (w->isVisible())
            normal << w;
    }
    if (arrangement == Arrangement::Icons) {
        // Line the minimised windows up along the bottom edge.
        int x = 0;
        for (QMdiSubWindow *w : icons) {
            w->move(x, area->viewport()->height() - w->height());
            x += w->width();
        }
        return;
    }
    if (normal.isEmpty())
        return;
    const QRect r = area->viewport()->rect();
    const int n = int(normal.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *w = normal.at(i);
        w->showNormal();
        if (arrangement == Arrangement::SideBySide)
            w->setGeometry(r.width() * i / n, 0, r.width() * (i + 1) / n - r.width() * i / n,
                           r.height());
        else
            w->setGeometry(0, r.height() * i / n, r.width(),
                           r.height() * (i + 1) / n - r.height() * i / n);
    }
}

} // namespace corvane
