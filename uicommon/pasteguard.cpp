// SPDX-License-Identifier: MIT
#include "uicommon/pasteguard.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace corvane {

namespace {

// Only plain or rich text boxes that can be edited are guarded; read-only ones and other widgets
// pass through.
bool isEditableTextBox(QObject *object)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(object))
        return !plain->isReadOnly();
    if (auto *rich = qobject_cast<QTextEdit *>(object))
        return !rich->isReadOnly();
    return false;
}

// The clipboard a paste key reads: X11's selection for Ctrl+Shift+Insert,
// as the text boxes themselves choose it.
QClipboard::Mode modeOf(const QKeyEvent *key)
{
    // Selection is used only where the platform supports it, so Ctrl+Shift+Insert elsewhere reads
    // the ordinary clipboard.
    if (QGuiApplication::clipboard()->supportsSelection() &&
        key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
        key->key() == Qt::Key_Insert)
        return QClipboard::Selection;
    return QClipboard::Clipboard;
}

class EmptyClipboardGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    // Installed on the application, so it sees each key press before the widget it is meant for.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->matches(QKeySequence::Paste) || !isEditableTextBox(watched))
            return false;
        const QMimeData *data = QGuiApplication::clipboard()->mimeData(modeOf(key));
        // When the clipboard holds any format, the key goes on to the text box's own paste.
        if (data && !data->formats().isEmpty())
            return false;
        // Accepting the event and returning true swallows the key, so the text box never receives
        // it.
        event->accept();
        return true; // nothing to paste
    }
};

} // namespace

void useEmptyClipboardGuard()
{
    // The QPointer clears when the application deletes its child guard, and the check stops a
    // second install while one exists; without qApp there is nothing to parent it to or filter.
    static QPointer<EmptyClipboardGuard> guard; // gone with its application
    if (guard || !qApp)
        return;
    guard = new EmptyClipboardGuard(qApp);
    qApp->installEventFilter(guard);
}

} // namespace corvane
