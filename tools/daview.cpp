// SPDX-License-Identifier: MIT
#include "tools/daview.h"

#include "platform/savefile.h"
#include "platform/textdecode.h"
#include "tools/core/toolfiles.h"
#include "uicommon/ui.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace corvane {

namespace {
QPointer<DaView> g_view;
}

DaView::DaView()
{
    setObjectName(QStringLiteral("DaView"));
    setWindowTitle(QStringLiteral("Results"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("RT1"));
    m_text->setReadOnly(true);
    // Compilers point at a column with a '^' under the line: only a
    // fixed-pitch font keeps it under the right character.
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setAccessibleName(windowTitle());
    m_reload = new QPushButton(this);
    m_reload->setObjectName(QStringLiteral("Command2"));
    connect(m_reload, &QPushButton::clicked, this, &DaView::reload);
    // 6690 by 4020 twips.
    resize(446, 268);
}

DaView *DaView::instance()
{
    return g_view.data();
}

DaView *DaView::load()
{
    if (!g_view) {
        g_view = new DaView;
        centreOnMainWindow(g_view);
        g_view->reload();
    }
    return g_view;
}

void DaView::present()
{
    show();
    raise();
    activateWindow();
}

DaView *DaView::showResults()
{
    DaView *view = load();
    view->present();
    view->m_reload->click();
    return view;
}

DaView *DaView::showMessage(const QString &message)
{
    DaView *view = load();
    view->m_text->setPlainText(message);
    view->present();
    return view;
}

DaView *DaView::showResultsWithNote(const QString &note)
{
    DaView *view = load();
    QString text = readOutput().value_or(QString());
    if (!text.isEmpty()) {
        if (!text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    view->m_text->setPlainText(text + note);
    view->present();
    return view;
}

std::optional<QString> DaView::readOutput()
{
    // The safe reader: a FIFO or a device at the output file's name is
    // refused instead of blocking or filling memory.
    QByteArray bytes;
    if (readWholeFile(toolOutputFile(), &bytes) != ReadResult::Ok)
        return std::nullopt;
    return decodeUtf8OrLatin1(bytes);
}

void DaView::reload()
{
    if (const auto text = readOutput())
        m_text->setPlainText(*text);
}

void DaView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_text->setGeometry(0, 0, width(), height());
    // Parked beyond the right edge, out of the user's sight.
    m_reload->setGeometry(width() + 40, 0, 80, 24);
}

} // namespace corvane
