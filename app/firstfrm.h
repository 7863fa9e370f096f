// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

namespace corvane {

// The splash window: borderless, light grey, framed by dark lines along its
// top, left and right edges; its picture area stays blank.
class Firstfrm : public QWidget
{
    Q_OBJECT
public:
    Firstfrm();

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace corvane
