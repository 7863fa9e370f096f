// SPDX-License-Identifier: MIT
#include "app/splashwindow.h"

#include "app/core/placement.h"

#include <QLabel>
#include <QPainter>

namespace corvane {

// A frameless splash-screen window with no parent.
SplashWindow::SplashWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Firstfrm"));
    // Closing the window deletes it, so whoever shows it need not keep or free it.
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    setPalette(pal);
    setAutoFillBackground(true);
    // Position and size are given in twips and converted to pixels.
    setGeometry(twipsToPixels(2445), twipsToPixels(1485), twipsToPixels(4365), twipsToPixels(4920));
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->move(twipsToPixels(600), twipsToPixels(600));
}

void SplashWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x40, 0x40));
    // Three four-pixel bars along the top, left and right edges; the bottom edge gets none.
    p.drawRect(0, 0, width(), 4);
    p.drawRect(0, 0, 4, height());
    p.drawRect(width() - 4, 0, 4, height());
}

} // namespace corvane
