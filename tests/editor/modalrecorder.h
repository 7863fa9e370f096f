#pragma once

// Records every modal window shown while it lives and answers it, for tests
// that must see whether a question or a dialog came up at all (answerModals
// would wait for one that never comes).

#include "testhelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace testing {

class ModalRecorder
{
public:
    // Message boxes are answered with button (when they have it); every other
    // modal window gets other, or is rejected when there is none.
    explicit ModalRecorder(QMessageBox::StandardButton button = QMessageBox::NoButton,
                           Answer other = {})
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, button, other] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal == m_last)
                return;
            m_last = modal;
            titles << modal->windowTitle();
            auto *box = qobject_cast<QMessageBox *>(modal);
            texts << (box ? box->text() : modal->objectName());
            if (box && box->button(button))
                box->button(button)->click();
            else if (!box && other)
                other(modal);
            else if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        });
        m_timer.start(10);
    }

    QStringList titles;
    QStringList texts; // a message box's text, else the window's objectName

private:
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

} // namespace testing
