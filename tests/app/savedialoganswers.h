#pragma once

// Answers for a Save dialog that asks before it replaces a file.

#include "testhelpers.h"

namespace testing {

// Clicks button in a message box, remembering its text; a box without that
// button (not the expected question) is closed with its escape button.
inline Answer questionBox(QMessageBox::StandardButton button, QString *text = nullptr)
{
    return [button, text](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box)
            return;
        if (text)
            *text = box->text();
        if (QAbstractButton *b = box->button(button))
            b->click();
        else if (box->escapeButton())
            box->escapeButton()->click();
        else
            box->buttons().constFirst()->click();
    };
}

// Chooses path in a Save dialog and answers the replace question with
// button, remembering the question. After No the dialog stays open (that is
// remembered in stayedOpen) and is then cancelled.
inline Answer saveOver(const QString &path, QMessageBox::StandardButton button,
                       QString *question = nullptr, bool *stayedOpen = nullptr)
{
    return [path, button, question, stayedOpen](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (!dialog)
            return;
        // The question runs modally inside the dialog's accept.
        answerModals({questionBox(button, question)});
        fileDialog(path)(dialog);
        if (stayedOpen)
            *stayedOpen = dialog->isVisible();
        if (dialog->isVisible())
            dialog->reject();
    };
}

} // namespace testing
