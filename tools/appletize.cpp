// SPDX-License-Identifier: MIT
#include "tools/appletize.h"

namespace corvane {

// Builds a bare 400 by 300 dialog whose object name and title are both Appletize; the document
// title is ignored and no controls are added before the load finishes.
Appletize::Appletize(const QString &documentTitle, const KitSettings &kit, QWidget *parent)
    : ToolDialog(QStringLiteral("Appletize"), QStringLiteral("Appletize"), QSize(400, 300), kit,
                 parent)
{
    Q_UNUSED(documentTitle);
    finishLoad();
}

// The same bare dialog under the object name AppletizeJSDK; only that name differs, while the
// title stays Appletize.
AppletizeJSDK::AppletizeJSDK(const QString &documentTitle, const KitSettings &kit, QWidget *parent)
    : ToolDialog(QStringLiteral("AppletizeJSDK"), QStringLiteral("Appletize"), QSize(400, 300), kit,
                 parent)
{
    Q_UNUSED(documentTitle);
    finishLoad();
}

} // namespace corvane
