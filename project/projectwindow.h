// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>

class QAction;
class QListWidget;
class QToolBar;

namespace corvane {

class CommonDialog;
struct ProjectEntry;

// The project window "Java Project Viewer": the project list and its file.
class ProjectWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit ProjectWindow(QWidget *parent = nullptr);

    QStringList entries() const;
    void setEntries(const QStringList &entries);
    void addEntry(const QString &path);
    void removeEntryAt(int row);

    // Reads the project file at path into the list (creating the file when it
    // is missing) and makes it the current project. Returns false with the
    // list left empty when the file cannot be created or read.
    bool ReadProjectFile(const QString &path);

    void OpenProject();
    void SaveProject();
    void SaveAs();
    void AddFile();
    void RemoveFile();
    void OpenInEditor();
    void KeepOnTop();
    void CloseProjectFolder() { hide(); }

    bool keepsOnTop() const;

signals:
    void openInEditorRequested(const QString &path);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class SaveResult
    {
        Saved,
        Declined, // the file changed on disk and the user kept it
        Failed
    };

    // The list with the form each entry was read in.
    QList<ProjectEntry> projectEntries() const;
    void setProjectEntries(const QList<ProjectEntry> &entries);
    // The name CD1 offers for a project: the project's own, or none.
    QString offeredProjectName() const;
    // Whether Save Project may replace the file at path without asking: a
    // project file, or a file that holds nothing but a list as a save writes it.
    bool holdsOnlyAProject(const QString &path) const;

    // Shows CD1 for opening or saving; returns the chosen name, or the empty
    // text on Cancel.
    QString runDialog(const QString &title, const QString &filter, bool save,
                      const QString &defaultSuffix = {});
    // Writes the list to path. Before replacing a file that changed on disk
    // since it was read or saved here, asks; askForOtherFile asks also before
    // replacing a file this program never read or wrote.
    SaveResult saveList(const QString &path, bool askForOtherFile, QString *error);
    void applyTopmost(bool onTop);
    // Puts the window in the band its setting names, out of the topmost band
    // while a dialog is shown (dialogShowing names one that is being shown).
    void updateBand(const QWidget *dialogShowing = nullptr);

    QToolBar *m_toolbar;
    QListWidget *m_list;
    CommonDialog *m_dialog;
    QAction *m_keepOnTop;
    QAction *m_keepOnTopButton;
    bool m_topmost = false;  // the Keep On Top setting
    bool m_yielding = false; // out of the topmost band while a dialog is shown
    bool m_bandUpdateQueued = false;
};

} // namespace corvane
