// SPDX-License-Identifier: MIT
#include "tools/resultswindow.h"

#include "tools/core/toolfiles.h"
#include "tools/resultsview.h"
#include "tools/toolhost.h"
#include "uicommon/ui.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDir>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace corvane {

namespace {
QPointer<ResultsWindow> g_view;

QByteArray withLineEnd(QByteArray bytes)
{
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += '\n';
    return bytes;
}

// A plain top-level widget is a "filler" to a screen reader; Results is a
// window the user moves to and from.
QAccessibleInterface *accessibleResultsWindow(const QString &className, QObject *object)
{
    if (className == QLatin1String(ResultsWindow::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}
} // namespace

// A modeless dialog window of the main window (transient for it): the
// window manager keeps it above the main window while both are shown and it
// goes with the main window when that is minimised or closed. Not a tool
// window: those need a window manager to take the keyboard on a click.
ResultsWindow::ResultsWindow() : QWidget(mainWindow(), Qt::Dialog)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleResultsWindow);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("DaView"));
    setWindowTitle(QStringLiteral("Results"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_verdict = new QLabel(this);
    m_verdict->setObjectName(QStringLiteral("Outcome"));
    m_verdict->setContentsMargins(4, 2, 4, 2);
    m_verdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_verdict->hide();
    // Only the lines on the screen are decoded and laid out: output of any
    // size opens at once. The keyboard moves a caret through the lines, so
    // Enter can follow a link.
    m_text = new ResultsView(this);
    m_text->setObjectName(QStringLiteral("RT1"));
    // Compilers point at a column with a '^' under the line: only a
    // fixed-pitch font keeps it under the right character.
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setAccessibleName(QStringLiteral("Results output"));
    m_text->installEventFilter(this);
    m_text->viewport()->installEventFilter(this);
    m_text->viewport()->setMouseTracking(true);
    setFocusProxy(m_text);
    m_reload = new QPushButton(this);
    m_reload->setObjectName(QStringLiteral("Command2"));
    m_reload->setFocusPolicy(Qt::NoFocus);
    connect(m_reload, &QPushButton::clicked, this, &ResultsWindow::reload);
    // 6690 by 4020 twips.
    resize(446, 268);
}

ResultsWindow::~ResultsWindow()
{
    // The view outlives this part of the window and may repaint on its way
    // out: it must no longer ask for links.
    m_text->setLinkTest(nullptr);
}

ResultsWindow *ResultsWindow::instance()
{
    return g_view.data();
}

ResultsWindow *ResultsWindow::load()
{
    // Every caller fills the text itself: 10 MB of output is read once.
    if (!g_view) {
        g_view = new ResultsWindow;
        centreOnMainWindow(g_view);
    }
    return g_view;
}

void ResultsWindow::present()
{
    show();
    raise();
    activateWindow();
    m_text->setFocus();
    placeCaret();
}

void ResultsWindow::placeCaret()
{
    // Opens at the first diagnostic, or else at the end, where a tool's
    // verdict stands.
    if (m_firstLink >= 0) {
        m_text->setCaret({m_firstLink, 0});
        m_text->ensureCaretVisible(true);
    } else {
        m_text->moveCaretToEnd();
    }
}

ResultsWindow *ResultsWindow::showResults()
{
    ResultsWindow *view = load();
    view->setOutcome(std::nullopt);
    view->m_workDir.clear();
    view->m_note.clear();
    view->m_reload->click();
    view->present();
    return view;
}

ResultsWindow *ResultsWindow::showRunResults(const QString &workDir, const ToolOutcome &outcome,
                                             const QString &note)
{
    ResultsWindow *view = load();
    view->takeRun(workDir, outcome, note);
    view->present();
    return view;
}

void ResultsWindow::updateRunResultsIfShown(const QString &workDir, const ToolOutcome &outcome,
                                            const QString &note)
{
    ResultsWindow *view = g_view;
    if (!view || !view->isVisible())
        return;
    view->takeRun(workDir, outcome, note);
    view->placeCaret();
}

void ResultsWindow::takeRun(const QString &workDir, const ToolOutcome &outcome, const QString &note)
{
    setOutcome(outcome);
    m_workDir = workDir;
    m_note = note;
    // With a run to report, the reload replaces the text even when the
    // output file is missing: an earlier run's output never stands above
    // this run's verdict.
    m_reload->click();
}

ResultsWindow *ResultsWindow::showMessage(const QString &message)
{
    ResultsWindow *view = load();
    view->setOutcome(std::nullopt);
    view->m_note.clear();
    view->showContent(message.toUtf8());
    view->present();
    return view;
}

void ResultsWindow::setOutcome(const std::optional<ToolOutcome> &outcome)
{
    m_outcome = outcome;
    if (outcome) {
        m_verdict->setText(outcomeVerdict(*outcome));
        const bool good = outcome->succeeded();
        // Dark enough to read on the window's own background.
        m_verdict->setStyleSheet(good ? QStringLiteral("color: #0a6b1f; font-weight: bold;")
                                      : QStringLiteral("color: #a4000f; font-weight: bold;"));
        m_verdict->setAccessibleName(m_verdict->text());
    }
    m_verdict->setVisible(outcome.has_value());
    layOut();
}

void ResultsWindow::reload()
{
    // Read once and kept: later changes to the file show at the next reload.
    std::optional<QByteArray> output = readToolOutputBytes();
    if (!output && !m_outcome)
        return;
    QByteArray bytes = std::move(output).value_or(QByteArray());
    // Appended in place: a copy of 100 MB of output would double the peak.
    if (m_outcome) {
        bytes = withLineEnd(std::move(bytes));
        bytes += outcomeLine(*m_outcome).toUtf8();
    }
    if (!m_note.isEmpty()) {
        if (!bytes.isEmpty()) {
            bytes = withLineEnd(std::move(bytes));
            bytes += '\n';
        }
        bytes += m_note.toUtf8();
    }
    showContent(std::move(bytes));
}

void ResultsWindow::showContent(QByteArray bytes)
{
    m_links.clear();
    m_firstLink = -1;
    m_text->setContent(std::move(bytes));
    if (!m_outcome)
        return;
    const QString workDir = m_workDir.isEmpty() ? QDir::currentPath() : m_workDir;
    const LineIndex &lines = m_text->lines();
    // Only lines that hold one of the two words can be diagnostics; the rest
    // are not decoded.
    const auto mayHold = [&lines](qsizetype line) {
        const QByteArrayView bytes = lines.lineBytes(line);
        return bytes.contains("error") || bytes.contains("warning");
    };
    const QList<DiagnosticAt> found = findDiagnosticsInLines(
        lines.lineCount(), [&lines](qsizetype line) { return lines.lineText(line); }, mayHold,
        workDir, isExistingRegularFile);
    m_links = found;
    if (!found.isEmpty())
        m_firstLink = found.constFirst().lineIndex;
    m_text->setLinkTest([this](qsizetype line) { return linkAt(int(line)).has_value(); });
}

std::optional<Diagnostic> ResultsWindow::linkAt(int lineIndex) const
{
    // In line order, as the scan found them.
    const auto it =
        std::lower_bound(m_links.cbegin(), m_links.cend(), lineIndex,
                         [](const DiagnosticAt &at, int line) { return at.lineIndex < line; });
    if (it == m_links.cend() || it->lineIndex != lineIndex)
        return std::nullopt;
    return it->diagnostic;
}

bool ResultsWindow::openLinkAt(int lineIndex) const
{
    const std::optional<Diagnostic> link = linkAt(lineIndex);
    ToolHost *host = toolHost();
    if (!link || !host)
        return false;
    host->openDiagnostic(link->file, link->line, link->column);
    return true;
}

bool ResultsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            openLinkAt(int(m_text->caret().line)))
            return true;
    } else if (watched == m_text->viewport() && !m_links.isEmpty()) {
        if (event->type() == QEvent::MouseMove) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const qsizetype line = m_text->positionAt(mouse->position().toPoint()).line;
            m_text->viewport()->setCursor(linkAt(int(line)) ? Qt::PointingHandCursor
                                                            : Qt::IBeamCursor);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // A drag that selected text is a selection, not a click.
            if (mouse->button() == Qt::LeftButton && !m_text->hasSelection()) {
                const int line = int(m_text->positionAt(mouse->position().toPoint()).line);
                // Once the text box has finished with the click: the file's
                // window then keeps the focus.
                if (linkAt(line))
                    QMetaObject::invokeMethod(
                        this, [this, line] { openLinkAt(line); }, Qt::QueuedConnection);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ResultsWindow::layOut()
{
    const int top = m_verdict->isHidden() ? 0 : m_verdict->sizeHint().height();
    m_verdict->setGeometry(0, 0, width(), top);
    m_text->setGeometry(0, top, width(), height() - top);
    // Parked beyond the right edge, out of the user's sight.
    m_reload->setGeometry(width() + 40, 0, 80, 24);
}

void ResultsWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

} // namespace corvane
