#pragma once

// Helpers shared by the GUI tests.

#include "testfiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

namespace testing {

using Answer = std::function<void(QWidget *)>;

// Answers the modal widgets that appear from now on, in order, one answer
// each, as soon as each is shown (the modal loop showing it keeps running
// events). Gives up after the deadline.
inline void answerModals(QList<Answer> answers, int deadlineMs = 15000)
{
    struct State
    {
        QList<Answer> answers;
        QPointer<QWidget> last;
        QElapsedTimer clock;
    };
    auto state = std::make_shared<State>();
    state->answers = std::move(answers);
    state->clock.start();
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, state, deadlineMs] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && modal != state->last) {
            state->last = modal;
            if (qEnvironmentVariableIsSet("CORVANE_TEST_TRACE"))
                qDebug() << "answering" << modal << modal->windowTitle();
            state->answers.takeFirst()(modal);
        }
        if (state->answers.isEmpty() || state->clock.hasExpired(deadlineMs)) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

// Clicks the button of a message box, remembering its text and title.
inline Answer messageBox(QMessageBox::StandardButton button, QString *text = nullptr,
                         QString *title = nullptr)
{
    return [button, text, title](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box)
            return;
        if (text)
            *text = box->text();
        if (title)
            *title = box->windowTitle();
        box->button(button)->click();
    };
}

// Chooses path in a file dialog, or cancels it when path is empty;
// remembers the file name it offered.
inline Answer fileDialog(const QString &path, QString *offered = nullptr)
{
    return [path, offered](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (!dialog)
            return;
        if (offered) {
            // The name offered is what stands in the dialog's name box.
            const auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            *offered = box ? box->text() : QStringLiteral("<no name box>");
        }
        if (path.isEmpty()) {
            static_cast<QDialog *>(dialog)->reject();
        } else {
            dialog->selectFile(path);
            // selectFile leaves the name box alone while it has the focus.
            if (auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                box->setText(path);
            static_cast<QDialog *>(dialog)->accept();
        }
    };
}

} // namespace testing
