// SPDX-License-Identifier: MIT
#pragma once

#include <QProxyStyle>

namespace corvane {

// The application's style with its standard icons made when first drawn or
// measured. The menu bars, tool bars and MDI windows of the IDE each ask the
// style for an icon when they are built (an extension arrow, a window menu
// icon) that is seldom or never shown; reading those pictures means loading
// every image format plugin, which the start-up need not wait for.
class DeferredIconStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Wraps base (the application's style when null), taking it over.
    explicit DeferredIconStyle(QStyle *base = nullptr);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

// Installs DeferredIconStyle over the application's current style.
void useDeferredIconStyle();

} // namespace corvane
