#pragma once

#include <QMainWindow>

class QAction;
class QListWidget;
class QToolBar;

namespace corvane {

class CommonDialog;

// The project window "Java Project Viewer": the project list and its file.
class ProjManFrm : public QMainWindow
{
    Q_OBJECT
public:
    explicit ProjManFrm(QWidget *parent = nullptr);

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

private:
    // Shows CD1 for opening or saving; returns the chosen name, or the empty
    // text on Cancel.
    QString runDialog(const QString &title, const QString &filter, bool save,
                      const QString &defaultSuffix = {});
    bool writeList(const QString &path);
    void applyTopmost(bool onTop);

    QToolBar *m_toolbar;
    QListWidget *m_list;
    CommonDialog *m_dialog;
    QAction *m_keepOnTop;
    QAction *m_keepOnTopButton;
    bool m_topmost = false; // the Keep On Top setting
};

} // namespace corvane
