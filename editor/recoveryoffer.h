// SPDX-License-Identifier: MIT
#pragma once

#include "editor/core/recoverystore.h"

#include <QDialog>

class QTreeWidget;

namespace corvane {

class Editor;

// The start's question about the unsaved text that IDEs which ended without
// the close prompt left behind: one line per document (its path or
// "Untitled", when its copy was last written, what became of its file since)
// and one per file that cannot be recovered; Recover, Discard or Later (also
// Esc) for all of them.
class RecoveryDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Choice
    {
        Recover,
        Discard,
        Later
    };

    explicit RecoveryDialog(const QList<RecoveryEntry> &entries, QWidget *parent = nullptr);
    Choice choice() const { return m_choice; }
    QTreeWidget *list() const { return m_list; }

private:
    QTreeWidget *m_list;
    Choice m_choice = Choice::Later;
};

// Offers the copies that ended instances left in store's directory, when
// any can be recovered: Recover opens each as a changed document, Discard
// deletes them, Later keeps them for the next start. Returns when answered;
// false when there was nothing to ask.
bool offerRecovery(Editor &editor, RecoveryStore &store, QWidget *parent);

} // namespace corvane
