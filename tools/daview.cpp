#include "tools/daview.h"

#include "app/common/ui.h"
#include "tools/core/toolfiles.h"

#include <QFile>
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

DaView *DaView::showResults()
{
    DaView *view = load();
    view->show();
    view->raise();
    view->activateWindow();
    view->m_reload->click();
    return view;
}

DaView *DaView::showMessage(const QString &message)
{
    DaView *view = load();
    view->m_text->setPlainText(message);
    view->show();
    view->raise();
    view->activateWindow();
    return view;
}

void DaView::reload()
{
    QFile file(toolOutputFile());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return;
    m_text->setPlainText(decodeFileText(bytes));
}

void DaView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_text->setGeometry(0, 0, width(), height());
    // Parked beyond the right edge, out of the user's sight.
    m_reload->setGeometry(width() + 40, 0, 80, 24);
}

} // namespace corvane
