// SPDX-License-Identifier: MIT
// The document table and its windows.
#include "editor/editor.h"

#include "editor/core/recoverystore.h"
#include "editor/documentwindow.h"
#include "editor/finddialog.h"
#include "editor/replacedialog.h"
#include "platform/quorlitclient/quorlitclient.h"
#include "platform/settingsstore.h"
#include "tools/core/kitsettings.h"

#include <QDir>
#include <QMdiArea>

namespace corvane {

Editor::Editor(EditorHost &host, SettingsStore &store) : m_host(host), m_store(store) {}

Editor::~Editor() = default;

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
    w->keepRecoveryCopies(m_recovery);
    m_host.mdiArea()->addSubWindow(w);
    return w;
}

void Editor::setRecoveryStore(RecoveryStore *store)
{
    if (m_recovery)
        disconnect(m_recovery, nullptr, this, nullptr);
    m_recovery = store;
    if (!store)
        return;
    connect(store, &RecoveryStore::problem, this, &Editor::showStatus);
    for (DocumentWindow *w : openWindows())
        w->keepRecoveryCopies(store);
}

void Editor::createFirstWindow()
{
    m_table.reset();
    DocumentWindow *w = createWindow(1, QStringLiteral("Untitled"));
    m_table.state(1).Changed = false;
    w->show();
    emit documentsChanged();
}

void Editor::showStatus(const QString &text)
{
    m_host.showStatusMessage(text);
    emit statusMessage(text);
}

void Editor::textBoxFocused(DocumentWindow *window)
{
    if (m_find && m_find->isVisible())
        m_find->raise();
    if (m_replace && m_replace->isVisible())
        m_replace->raise();
    // The window whose box has the focus: a click into another window's text
    // focuses its box before the window area makes that window the active one.
    DocumentWindow *active = window ? window : activeDocument();
    // An untitled window has no directory to follow: ask the server nothing.
    if (!active || active->isUntitled())
        return;
    const ServerResult dir = QuorlitClient::instance().FindFilePath(active->windowTitle());
    if (dir.ok() && !dir.value.isEmpty())
        QDir::setCurrent(dir.value);
}

} // namespace corvane
