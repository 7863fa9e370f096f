// SPDX-License-Identifier: MIT
#pragma once

#include "app/core/placement.h"
#include "editor/editor.h"
#include "tools/toolhost.h"

#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QPlainTextEdit;
class QStatusBar;

namespace corvane {

class PictureButton;
class SettingsStore;

// The frame window: the document windows, the picture toolbar, the status bar
// and a small menu bar of its own, shown while no document window is open.
// The editor and the tools reach it through the interfaces it implements.
class MainWindow : public QMainWindow, public EditorHost, public ToolHost
{
    Q_OBJECT
public:
    explicit MainWindow(SettingsStore &store);
    ~MainWindow() override;

    Editor &editor() { return *m_editor; }
    QWidget *toolbar() const { return m_toolbar; }
    PictureButton *button(const QString &name) const;

    // EditorHost
    QMdiArea *mdiArea() const override { return m_mdi; }
    CommonDialog *commonDialog() const override { return m_dialog; }
    QString mainTitle() const override { return windowTitle(); }
    RecentMenu *mainRecentMenu() const override { return m_recent; }
    void setEditButtonsVisible(bool visible) override;
    bool toolbarVisible() const override;
    void toggleToolbar(QAction *item, bool fromDocumentWindow) override;
    void showMainWindow() override;
    void showProjectWindow() override;
    void closeMainWindow() override { close(); }
    void clipboardOpenRequest() override;
    void showStatusMessage(const QString &text) override;
    void openTool(const ToolEntry &entry, DocumentWindow *document) override;
    void showObjectBrowser() override;
    void buildAndRun(const QString &sourcePath) override;
    // Every document's Build and Run (F5) follows the kit chosen now.
    void kitChanged();

    // ToolHost
    void openDiagnostic(const QString &file, int line, int column) override;
    void compileEnded(const CompileReport &report) override;

    // File > Exit of the main window's own menu: ends at once, without
    // saving the placement.
    void exitAtOnce();

signals:
    // The program ends: the main window closed with no document left, or
    // File > Exit of its own menu was chosen.
    void ended();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void buildToolbar();
    void buildMenus();
    void applyPlacement(const Placement &stored);
    Placement currentPlacement() const;
    void updateMenuBar();
    // Whether it moved the project window beside this one.
    bool placeBeside(QWidget *projectWindow);
    // The document window whose menu was used; it stays the current one
    // while another window of the program has the focus.
    DocumentWindow *currentDocument() const;
    // The caret's place and the text form of the current document window,
    // worked out once the event that moved it is done.
    void scheduleStatusPosition();
    void updateStatusPosition();
    // The compiler's message for the caret's line, unless another message
    // stands in the bar.
    void showMarkMessage(const QString &message);

    SettingsStore &m_store;
    std::unique_ptr<Editor> m_editor;
    QMdiArea *m_mdi;
    QWidget *m_toolbar;
    QStatusBar *m_status;
    QLabel *m_position;    // StatusPosition, beside the status messages
    QString m_markMessage; // the compiler's message the bar shows for the caret's line
    QTimer m_positionTimer;
    QPointer<QPlainTextEdit> m_watchedBox;
    QList<QMetaObject::Connection> m_watchedConnections;
    CommonDialog *m_dialog;
    RecentMenu *m_recent = nullptr;
    QList<QMenu *> m_ownMenus;
    QAction *m_toolbarItem = nullptr;
    bool m_loaded = false;
    bool m_exiting = false;
    Placement m_loadedPlacement;
    QRect m_appliedFrame;
    QPointer<QWidget> m_objectBrowser; // ObjectBrowserDialog while it is open
};

} // namespace corvane
