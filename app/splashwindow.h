// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

namespace corvane {

// The splash window: borderless, light grey, framed by dark lines along its
// top, left and right edges; its picture area stays blank.
class SplashWindow : public QWidget
{
    Q_OBJECT
public:
    SplashWindow();

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace corvane
