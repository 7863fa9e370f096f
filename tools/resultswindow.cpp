// SPDX-License-Identifier: MIT
#include "tools/resultswindow.h"

#include "tools/core/toolfiles.h"
#include "tools/toolhost.h"
#include "uicommon/ui.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDir>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>

namespace corvane {

namespace {
QPointer<ResultsWindow> g_view;

// RT1's blocks are its lines split at '\n', "\r\n", a lone '\r' and U+2029;
// the scan must count lines the same way.
QString linesAsShown(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QChar::ParagraphSeparator))
        return text;
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return lines;
}

// Whether the lines that fill the window at the end of doc are short enough
// to lay out at once. Wrapping lines of a hundred thousand characters takes
// seconds; such output opens at its top, and the label still gives the
// verdict.
bool tailIsShort(const QTextDocument *doc)
{
    constexpr int Lines = 60;
    constexpr int MaxCharacters = 20000;
    int characters = 0;
    QTextBlock block = doc->lastBlock();
    for (int i = 0; i < Lines && block.isValid(); ++i, block = block.previous()) {
        characters += block.length();
        if (characters > MaxCharacters)
            return false;
    }
    return true;
}

QString withLineEnd(const QString &text)
{
    return text.isEmpty() || text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n');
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
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("RT1"));
    m_text->setReadOnly(true);
    // The keyboard moves a caret through the lines, so Enter can follow a link.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Compilers point at a column with a '^' under the line: only a
    // fixed-pitch font keeps it under the right character.
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setAccessibleName(QStringLiteral("Results output"));
    m_text->installEventFilter(this);
    m_text->viewport()->installEventFilter(this);
    m_text->viewport()->setMouseTracking(true);
    setFocusProxy(m_text);
    m_linkFormat.setForeground(palette().color(QPalette::Link));
    m_linkFormat.setFontUnderline(true);
    m_linkFormat.setAnchor(true);
    // Links are drawn as their lines come into view: formatting every
    // diagnostic of a large output up front would hold up the window.
    connect(m_text, &QPlainTextEdit::updateRequest, this, &ResultsWindow::drawVisibleLinks);
    m_reload = new QPushButton(this);
    m_reload->setObjectName(QStringLiteral("Command2"));
    m_reload->setFocusPolicy(Qt::NoFocus);
    connect(m_reload, &QPushButton::clicked, this, &ResultsWindow::reload);
    // 6690 by 4020 twips.
    resize(446, 268);
}

ResultsWindow::~ResultsWindow()
{
    // The text box outlives this part of the window and repaints on its way
    // out: it must no longer call back.
    disconnect(m_text, nullptr, this, nullptr);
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
    // Opens at the first diagnostic, or else at the end, where a tool's
    // verdict stands.
    if (m_firstLink >= 0) {
        QTextCursor caret(m_text->document()->findBlockByNumber(m_firstLink));
        m_text->setTextCursor(caret);
        m_text->centerCursor();
    } else if (tailIsShort(m_text->document())) {
        m_text->moveCursor(QTextCursor::End);
        m_text->ensureCursorVisible();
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
    view->setOutcome(outcome);
    view->m_workDir = workDir;
    view->m_note = note;
    // With a run to report, the reload replaces the text even when the
    // output file is missing: an earlier run's output never stands above
    // this run's verdict.
    view->m_reload->click();
    view->present();
    return view;
}

ResultsWindow *ResultsWindow::showMessage(const QString &message)
{
    ResultsWindow *view = load();
    view->setOutcome(std::nullopt);
    view->m_note.clear();
    view->showText(message);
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
    const std::optional<QString> output = readToolOutput();
    if (!output && !m_outcome)
        return;
    QString text = output.value_or(QString());
    if (m_outcome)
        text = withLineEnd(text) + outcomeLine(*m_outcome);
    if (!m_note.isEmpty())
        text = text.isEmpty() ? m_note : withLineEnd(text) + QLatin1Char('\n') + m_note;
    showText(text);
}

void ResultsWindow::showText(const QString &text)
{
    m_links.clear();
    m_firstLink = -1;
    if (m_outcome) {
        const QString workDir = m_workDir.isEmpty() ? QDir::currentPath() : m_workDir;
        const QList<DiagnosticAt> found =
            findDiagnostics(linesAsShown(text), workDir, isExistingRegularFile);
        for (const DiagnosticAt &at : found)
            m_links.insert(at.lineIndex, at.diagnostic);
        if (!found.isEmpty())
            m_firstLink = found.constFirst().lineIndex;
    }
    m_text->setPlainText(text);
}

void ResultsWindow::drawVisibleLinks()
{
    if (m_links.isEmpty())
        return;
    const QRect area = m_text->viewport()->rect();
    QTextBlock block = m_text->cursorForPosition(area.topLeft()).block();
    const int last = m_text->cursorForPosition(area.bottomLeft()).blockNumber();
    QTextDocument *doc = m_text->document();
    for (; block.isValid() && block.blockNumber() <= last; block = block.next()) {
        QTextLayout *layout = block.layout();
        if (!m_links.contains(block.blockNumber()) || !layout->formats().isEmpty())
            continue;
        QTextLayout::FormatRange range;
        range.start = 0;
        range.length = block.length() - 1;
        range.format = m_linkFormat;
        layout->setFormats({range});
        doc->markContentsDirty(block.position(), block.length());
    }
}

std::optional<Diagnostic> ResultsWindow::linkAt(int lineIndex) const
{
    const auto it = m_links.constFind(lineIndex);
    if (it == m_links.constEnd())
        return std::nullopt;
    return *it;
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
            openLinkAt(m_text->textCursor().blockNumber()))
            return true;
    } else if (watched == m_text->viewport() && !m_links.isEmpty()) {
        if (event->type() == QEvent::MouseMove) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const int line = m_text->cursorForPosition(mouse->position().toPoint()).blockNumber();
            m_text->viewport()->setCursor(m_links.contains(line) ? Qt::PointingHandCursor
                                                                 : Qt::IBeamCursor);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // A drag that selected text is a selection, not a click.
            if (mouse->button() == Qt::LeftButton && !m_text->textCursor().hasSelection()) {
                const int line =
                    m_text->cursorForPosition(mouse->position().toPoint()).blockNumber();
                // Once the text box has finished with the click: the file's
                // window then keeps the focus.
                if (m_links.contains(line))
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
