// SPDX-License-Identifier: MIT
#pragma once

// Helpers shared by the GUI tests: finding controls, answering modal
// windows (message boxes, file dialogs, the save dialog's replace question),
// recording them, and a guard that reports a modal window nobody expected.

#include "scopedenv.h"
#include "testfiles.h"
#include "testwait.h"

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
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <memory>
#include <source_location>

namespace testing {

// The directory of the built programs (corvane, quorlit, mulvane, tarnwell).
inline QString builtAppDir()
{
    return qEnvironmentVariable("CORVANE_APP_DIR");
}

// Registers the text utility server on the test's private session bus, so
// that the bus starts it on the first call.
inline bool registerServer()
{
    QProcess p;
    p.start(builtAppDir() + QStringLiteral("/quorlit"), {QStringLiteral("--register")});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The control named name inside parent, or nullptr (with a warning naming
// it). Call sites that use the control go through CHILD_OR_FAIL so a
// missing control fails the test instead of crashing it.
template <typename T> T *child(const QObject *parent, const QString &name)
{
    T *w = parent ? parent->findChild<T *>(name) : nullptr;
    if (!w)
        qWarning("no control %s", qPrintable(name));
    return w;
}

inline QString missingControl(const QObject *parent, const QString &name)
{
    return QStringLiteral("no control %1 in %2")
        .arg(name, parent ? QString::fromLatin1(parent->metaObject()->className()) +
                                QLatin1Char(' ') + parent->objectName()
                          : QStringLiteral("<no window>"));
}

// The text of the control named name inside parent (a label, button, check
// box or text box). A missing control, or one without a text, fails the
// running test at the caller's line and gives "<no control name>", so that
// no expected text, not even an empty one, can match it.
inline QString textOf(const QObject *parent, const QString &name,
                      std::source_location where = std::source_location::current())
{
    const QObject *w = child<QObject>(parent, name);
    const QVariant text = w ? w->property("text") : QVariant();
    if (text.isValid())
        return text.toString();
    const QString why =
        w ? QStringLiteral("control %1 has no text").arg(name) : missingControl(parent, name);
    QTest::qFail(qPrintable(why), where.file_name(), int(where.line()));
    return QStringLiteral("<no control %1>").arg(name);
}

} // namespace testing

// Declares var as the control named name of type T in parent; fails the
// running test function (which must return void) when there is none.
#define CHILD_OR_FAIL(var, T, parent, name)                                                        \
    T *var = ::testing::child<T>((parent), (name));                                                \
    QVERIFY2(var, qPrintable(::testing::missingControl((parent), (name))))

namespace testing {

using Answer = std::function<void(QWidget *)>;

// How many answerers (answerModals with answers left, ModalRecorders) are
// waiting for modal windows right now; the guard leaves those windows alone.
inline int &modalAnswerers()
{
    static int count = 0;
    return count;
}

// A description of a modal window for a failure message: class, object
// name, title and, for a message box, its text.
inline QString describeModal(const QWidget *w)
{
    QString text = QStringLiteral("%1 \"%2\" titled \"%3\"")
                       .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                            w->windowTitle());
    if (const auto *box = qobject_cast<const QMessageBox *>(w))
        text += QStringLiteral(" saying \"%1\"").arg(box->text());
    return text;
}

// Closes a modal window the way its Cancel/close box would.
inline void dismissModal(QWidget *w)
{
    if (auto *dialog = qobject_cast<QDialog *>(w))
        dialog->reject();
    else
        w->close();
}

// Answers the modal widgets that appear from now on, in order, one answer
// each, as soon as each is shown (the modal loop showing it keeps running
// events). Gives up after the deadline.
inline void answerModals(QList<Answer> answers, int deadlineMs = WaitMs)
{
    struct State
    {
        QList<Answer> answers;
        QPointer<QWidget> last;
        QElapsedTimer clock;
        bool claimed = true;
        void release()
        {
            if (claimed)
                --modalAnswerers();
            claimed = false;
        }
    };
    auto state = std::make_shared<State>();
    state->answers = std::move(answers);
    state->clock.start();
    ++modalAnswerers();
    if (state->answers.isEmpty()) {
        state->release();
        return;
    }
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, state, deadlineMs] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && modal != state->last) {
            state->last = modal;
            if (qEnvironmentVariableIsSet("CORVANE_TEST_TRACE"))
                qDebug() << "answering" << modal << modal->windowTitle();
            const Answer answer = state->answers.takeFirst();
            // The last answer may open a modal of its own that the guard
            // must then see as unexpected.
            if (state->answers.isEmpty())
                state->release();
            answer(modal);
        }
        if (state->answers.isEmpty() || state->clock.hasExpired(deadlineMs)) {
            state->release();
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
        if (!box) {
            dismissModal(w);
            return;
        }
        if (text)
            *text = box->text();
        if (title)
            *title = box->windowTitle();
        if (QAbstractButton *b = box->button(button))
            b->click();
        else
            dismissModal(box);
    };
}

// Chooses path in a file dialog, or cancels it when path is empty;
// remembers the file name it offered.
inline Answer fileDialog(const QString &path, QString *offered = nullptr)
{
    return [path, offered](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (!dialog) {
            dismissModal(w);
            return;
        }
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

// Clicks button in a message box, remembering its text; a box without that
// button (not the expected question) is closed with its escape button.
inline Answer questionBox(QMessageBox::StandardButton button, QString *text = nullptr)
{
    return [button, text](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box) {
            dismissModal(w);
            return;
        }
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
        if (!dialog) {
            dismissModal(w);
            return;
        }
        // The question runs modally inside the dialog's accept.
        answerModals({questionBox(button, question)});
        fileDialog(path)(dialog);
        if (stayedOpen)
            *stayedOpen = dialog->isVisible();
        if (dialog->isVisible())
            dialog->reject();
    };
}

// Records every modal window shown while it lives and answers it, for tests
// that must see whether a question or a dialog came up at all (answerModals
// would wait for one that never comes).
class ModalRecorder
{
public:
    // Message boxes are answered with button (when they have it); every other
    // modal window gets other, or is rejected when there is none.
    explicit ModalRecorder(QMessageBox::StandardButton button = QMessageBox::NoButton,
                           Answer other = {})
    {
        ++modalAnswerers();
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
            else
                dismissModal(modal);
        });
        m_timer.start(10);
    }
    ~ModalRecorder() { --modalAnswerers(); }
    ModalRecorder(const ModalRecorder &) = delete;
    ModalRecorder &operator=(const ModalRecorder &) = delete;

    QStringList titles;
    QStringList texts; // a message box's text, else the window's objectName

private:
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

// While it lives, a modal window that no answerer is waiting for and that
// stays up longer than the grace time is reported (a test failure naming
// it, or only a record) and closed, so the test ends at once instead of
// hanging until its time limit. The grace time leaves room for a test that
// shows a modal window itself and drives it right away.
class ModalGuard
{
public:
    enum Mode
    {
        Fail,
        RecordOnly
    };

    explicit ModalGuard(Mode mode = Fail, int graceMs = 2000) : m_mode(mode)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, graceMs] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modalAnswerers() > 0) {
                m_seen = nullptr;
                return;
            }
            if (modal != m_seen) {
                m_seen = modal;
                m_since.start();
                return;
            }
            if (!m_since.hasExpired(graceMs))
                return;
            const QString report =
                QStringLiteral("unexpected modal window: ") + describeModal(modal);
            reports << report;
            m_seen = nullptr;
            dismissModal(modal);
            if (m_mode == Fail)
                QTest::qFail(qPrintable(report), __FILE__, __LINE__);
        });
        m_timer.start(10);
    }
    ModalGuard(const ModalGuard &) = delete;
    ModalGuard &operator=(const ModalGuard &) = delete;

    QStringList reports;

private:
    Mode m_mode;
    QTimer m_timer;
    QPointer<QWidget> m_seen;
    QElapsedTimer m_since;
};

} // namespace testing
