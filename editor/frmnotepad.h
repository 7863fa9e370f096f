#pragma once

#include "editor/core/textform.h"

#include <QList>
#include <QMdiSubWindow>

class QAction;
class QMenu;
class QPlainTextEdit;

namespace corvane {

class Editor;
class RecentMenu;

// A document window: its text box Text1 and the menu bar that the main window
// shows while it is active.
class frmNotePad : public QMdiSubWindow
{
    Q_OBJECT
public:
    frmNotePad(Editor &editor, int slot);

    int slot() const { return m_slot; } // the Tag
    QPlainTextEdit *textBox() const { return m_text; }
    const QList<QMenu *> &menus() const { return m_menus; }
    RecentMenu *recentMenu() const { return m_recent; }
    QMenu *menu(const QString &objectName) const;
    QAction *action(const QString &objectName) const;

    // The whole text, a line end counted as one '\n' (non-breaking spaces and
    // every other character kept as they are).
    QString text() const;
    // Puts a file's text in the box and remembers its form.
    void loadText(const DecodedText &decoded);
    const TextForm &form() const { return m_form; }

    // A title counts as untitled when its first 8 characters are "Untitled".
    bool isUntitled() const;

    // Enables the "MSDK" and "JSDK" submenus from the kit choices.
    void updateKitMenus();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    QMenu *addMenu(const QString &name, const QString &caption);

    Editor &m_editor;
    int m_slot;
    QPlainTextEdit *m_text;
    QList<QMenu *> m_menus;
    RecentMenu *m_recent = nullptr;
    TextForm m_form;
};

} // namespace corvane
