// SPDX-License-Identifier: MIT
// The file commands: new, open, save, the save prompt and closing.
#include "editor/editor.h"

#include "editor/core/opencheck.h"
#include "editor/core/textform.h"
#include "editor/documentwindow.h"
#include "platform/filestamp.h"
#include "platform/savefile.h"
#include "project/projectlist.h"
#include "uicommon/commondialog.h"
#include "uicommon/interruptedsaves.h"
#include "uicommon/ui.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace corvane {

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
    w->dropRecoveryCopy();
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

DocumentWindow *Editor::openRecovered(const RecoveryCopy &copy, const QString &copyPath)
{
    const int slot = m_table.AllocateSlot();
    const QString path = copy.filePathIsExact() ? copy.filePath() : QString();
    DocumentWindow *w = createWindow(
        slot, path.isEmpty() ? QStringLiteral("Untitled:") + QString::number(slot) : path);
    w->loadText(DecodedText{copy.text, copy.form});
    // Save then asks first when another program wrote the file since the
    // copy's document last read or wrote it.
    if (!path.isEmpty())
        w->stampFile(path, copy.stamp);
    w->dropRecoveryCopy(); // the copy on disk already holds this text
    m_table.state(slot).Changed = true;
    if (RecoveryWriter *writer = w->recoveryWriter(); writer && !writer->adoptCopy(copyPath))
        writer->changed(); // the old copy stays for a later start; this one gets its own
    w->show();
    if (EditButtonsHidden) {
        m_host.setEditButtonsVisible(true);
        EditButtonsHidden = false;
    }
    emit documentsChanged();
    return w;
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
    TextForm written = window->form();
    {
        WaitCursor wait;
        const QString text = window->text();
        written = formForSave(text, window->form());
        error = saveToFile(path, encodeTextForSave(text, window->form()));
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
    window->dropRecoveryCopy();
    // The document is in the form it was written in from now on; the one save
    // that changes it says so.
    if (written.utf8 && !window->form().utf8) {
        window->setForm(written);
        // Short enough for the bar of a first start's main window.
        showStatus(QStringLiteral("%1 saved as UTF-8: it holds characters Latin-1 cannot carry.")
                       .arg(QFileInfo(path).fileName()));
    }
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
    // Closed: saved, answered No, or clean. A No followed by Cancel for
    // another document keeps the window, and with it its copy.
    window->dropRecoveryCopy();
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
    if (const std::optional<int> moved = w->messagePosition(line, column)) {
        // A message of the last compile: where its place went with the edits.
        caret.setPosition(*moved);
    } else if (line >= 1 && block.isValid()) {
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

} // namespace corvane
