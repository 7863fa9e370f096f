// SPDX-License-Identifier: MIT
// The arrangement of the document windows.
#include "editor/editor.h"

#include "editor/core/tiling.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace corvane {

void Editor::arrange(Arrangement arrangement)
{
    QMdiArea *area = m_host.mdiArea();
    QList<QMdiSubWindow *> normal;
    QList<QMdiSubWindow *> icons;
    // Minimised windows go to icons and other visible ones to normal. Hidden windows take part in
    // neither arrangement.
    for (QMdiSubWindow *w : area->subWindowList()) {
        if (w->isMinimized())
            icons << w;
        else if (w->isVisible())
            normal << w;
    }
    if (arrangement == Arrangement::Icons) {
        // Line the minimised windows up along the bottom edge.
        QList<QSize> sizes;
        for (QMdiSubWindow *w : icons)
            sizes << w->size();
        // One place comes back for each icon size, in the same order as the windows of
        // subWindowList.
        const QList<QPoint> places = iconPositions(sizes, area->viewport()->height());
        for (qsizetype i = 0; i < icons.size(); ++i)
            icons.at(i)->move(places.at(i));
        return;
    }
    // Any arrangement other than Icons and SideBySide tiles the windows stacked. Each visible
    // window gets one rectangle of the viewport.
    const QList<QRect> places =
        tileRects(area->viewport()->rect(), int(normal.size()),
                  arrangement == Arrangement::SideBySide ? TileDirection::SideBySide
                                                         : TileDirection::Stacked);
    for (qsizetype i = 0; i < normal.size(); ++i) {
        // A maximised window is made normal first; otherwise the new geometry would not take
        // effect on it.
        normal.at(i)->showNormal();
        normal.at(i)->setGeometry(places.at(i));
    }
}

} // namespace corvane
