// SPDX-License-Identifier: MIT
#pragma once

#include "editor/core/documenttable.h"
#include "editor/core/indentation.h"
#include "editor/core/replace.h"
#include "editor/core/search.h"
#include "tools/core/diagnosticmessage.h"
#include "tools/core/tooltable.h"

#include <QObject>
#include <QPointer>
#include <QVector>

#include <optional>

class QAction;
class QMdiArea;

namespace corvane {

class CommonDialog;
class FindDialog;
class DocumentWindow;
class RecentMenu;
class RecoveryStore;
struct RecoveryCopy;
class ReplaceDialog;
class ReplaceEngine;
class SettingsStore;

// What the editor needs of the main window.
class EditorHost
{
public:
    virtual ~EditorHost() = default;
    virtual QMdiArea *mdiArea() const = 0;
    virtual CommonDialog *commonDialog() const = 0; // CMDialog1
    virtual QString mainTitle() const = 0;
    virtual RecentMenu *mainRecentMenu() const = 0;
    virtual void setEditButtonsVisible(bool visible) = 0;
    virtual bool toolbarVisible() const = 0;
    // The Toolbar toggle, given the item that was used.
    virtual void toggleToolbar(QAction *item, bool fromDocumentWindow) = 0;
    virtual void showMainWindow() = 0;
    virtual void showProjectWindow() = 0;
    virtual void closeMainWindow() = 0;
    virtual void clipboardOpenRequest() = 0;
    // A line in the main window's status bar.
    virtual void showStatusMessage(const QString &text) { Q_UNUSED(text); }
    // Opens the tool of a Run or Insert menu item for the document window
    // whose menu was used.
    virtual void openTool(const ToolEntry &entry, DocumentWindow *document) = 0;
    // Tools > Object Edit: the source object browser of the current document.
    virtual void showObjectBrowser() = 0;
    // Run > Build and Run of the saved Java source at sourcePath.
    virtual void buildAndRun(const QString &sourcePath) = 0;
};

// The document windows and their commands: the document table, the file
// commands, the recent-file list, the edit commands, the search, the Run
// menu and the arrangement of the windows, each in a unit of its own.
class Editor : public QObject
{
    Q_OBJECT
public:
    Editor(EditorHost &host, SettingsStore &store);
    ~Editor() override;

    EditorHost &host() const { return m_host; }
    SettingsStore &store() const { return m_store; }
    DocumentTable &table() { return m_table; }
    SearchState &search() { return m_search; }
    DocumentWindow *window(int slot) const;
    QList<DocumentWindow *> openWindows() const;
    DocumentWindow *activeDocument() const;

    // The path that OpenRequestedFile opens.
    QString OpenRequestPath;
    // True after the last document window closed and the Cut, Copy and Paste
    // buttons were hidden.
    bool EditButtonsHidden = false;

    // Where the document windows keep the recovery copies of their unsaved
    // text; none are kept without a store. Its troubles go to the status bar.
    void setRecoveryStore(RecoveryStore *store);
    RecoveryStore *recoveryStore() const { return m_recovery; }
    // Opens the text of a recovery copy as a changed document under the title
    // it had (untitled when its file name cannot be written as text); the copy
    // at copyPath becomes the window's own.
    DocumentWindow *openRecovered(const RecoveryCopy &copy, const QString &copyPath);

    // When the main window first shows: a one-slot table and the window
    // "Untitled".
    void createFirstWindow();

    DocumentWindow *NewDocument();
    void OpenCommand();
    void OpenRequestedFile(bool showMainFirst);
    // Loads a regular file into a new window; nullptr, with why when given,
    // when it cannot be read. Sizes are the callers' rule.
    DocumentWindow *LoadIntoNewWindow(const QString &path, QString *why = nullptr);
    QString AskSaveName(const QString &defaultName);
    // Writes the window's text to path; on failure shows why and returns false
    // with the title and the changed state as they were. When path is the
    // window's own file and another program changed it since, asks first;
    // No returns false the same way.
    bool SaveDocument(const QString &path, DocumentWindow *window);
    bool Save(DocumentWindow *window);
    void SaveAs(DocumentWindow *window);
    void Exit();
    bool AnyDocumentOpen() const { return m_table.AnyDocumentOpen(); }

    // The unsaved-changes prompt; false cancels the closing.
    bool queryUnload(DocumentWindow *window);
    void unloaded(DocumentWindow *window);
    // The main window's closing: asks every changed document in turn, then,
    // unless one of them cancelled, closes them all. False when cancelled.
    bool closeAll();

    // Brings up the document window of path, opening the file when no window
    // shows it, and puts the caret on line (1-based) at column (1-based; 0
    // for the line's start), scrolled into view. A line past the end puts the
    // caret at the end and says so in the status bar. Returns the window, or
    // nullptr when the file cannot be opened (the status bar says why).
    DocumentWindow *showFileAt(const QString &path, int line, int column);

    void EnterRecentFile(const QString &path);
    void RefreshRecentMenus();
    void openRecent(const QString &path);

    // Edit, search, view and tools commands of a document window.
    void cut();
    void copy();
    void paste();
    void deleteCommand();
    void selectAll();
    void timeDate();
    void showFindDialog();
    void FindNext();
    // Returns whether it found a match.
    bool runSearch();
    void setFont(DocumentWindow *window, const QString &family);
    void convertTextToAscii();
    void textBoxFocused(DocumentWindow *window);

    enum class Arrangement
    {
        SideBySide,
        Stacked,
        Icons
    };
    void arrange(Arrangement arrangement);
    void runMenuOpened(DocumentWindow *window);

    FindDialog *findDialog() const;

    // Edit > Search > Replace: the modeless Replace dialog over the active
    // document, and its three commands (what they find goes to the dialog,
    // a search that passed the end to the status bar).
    void showReplaceDialog();
    ReplaceDialog *replaceDialog() const;
    const ReplaceOptions &replaceOptions() const { return m_replaceOptions; }
    void replaceFindNext();
    void replaceOne();
    void replaceAll();

    // Edit > Go to Line: asks for a line (and column) of the active document
    // and puts the caret there, the line in the middle of the box.
    void showGoToLineDialog();

    // How Enter, Tab and '}' indent, as the settings store holds it.
    const IndentSettings &indentSettings();
    // Options > Indentation: asks for the width and tabs or spaces, and
    // stores them.
    void showIndentationDialog();

    // Opens the tool of a Run or Insert menu item for the document window.
    void openTool(const ToolEntry &entry, DocumentWindow *window);
    void objectEdit();
    // Run > Build and Run (F5): saves the document when it changed, and the
    // changed documents javac compiles along with it, then builds and runs
    // it; when it cannot, the status bar says why.
    void buildAndRun(DocumentWindow *window);
    // The end of a compile: every open document whose file it names shows
    // its messages as marks, and the old marks of the files it compiled (the
    // source and those below its directory) go.
    void showCompileMessages(const CompileReport &report);

signals:
    void documentsChanged();
    // Also shown in the main window's status bar.
    void statusMessage(const QString &text);

private:
    bool hasUnsavedChanges(const DocumentWindow *window) const;
    DocumentWindow *createWindow(int slot, const QString &title);
    // The open window whose file is path (the same file, by any name).
    DocumentWindow *windowOfFile(const QString &path) const;
    void afterOpen(const QString &path);
    // The open commands' check; a file too large is refused with a message.
    bool acceptFileToOpen(const QString &path);
    // The same check for files opened on request, without a dialog: any
    // refusal is said in the status bar.
    bool acceptRequestedFile(const QString &path);
    void showStatus(const QString &text);
    // Gives the keyboard back to the Find window while it is open.
    void returnFocusToFind();
    // Runs a search of the Replace dialog from the selection of the active
    // document and selects what it found; says what it did not.
    void replaceSearch(const QString &text, qsizetype from, qsizetype length);
    // The active document when the dialog's replacement can be made in it;
    // otherwise the dialog says why and there is none.
    DocumentWindow *replaceTarget(const ReplaceEngine &engine);

    EditorHost &m_host;
    SettingsStore &m_store;
    DocumentTable m_table;
    QVector<QPointer<DocumentWindow>> m_windows; // by slot - 1
    SearchState m_search;
    QPointer<FindDialog> m_find;
    QPointer<ReplaceDialog> m_replace;
    ReplaceOptions m_replaceOptions;
    std::optional<IndentSettings> m_indent;
    bool m_promptsAnswered = false;
    RecoveryStore *m_recovery = nullptr;
};

} // namespace corvane
