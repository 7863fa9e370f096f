// SPDX-License-Identifier: MIT
#pragma once

#include <QRadioButton>

namespace corvane {

// An option button as the dialogs know them: clicking a selected one leaves
// it selected, and its dialog clears the others of its group, so that a
// group may also have none selected (the button is not auto-exclusive). One
// without a caption of its own shows its focus as a dotted frame round the
// whole button. Assistive technology sees a radio button, whatever its
// exclusivity, which it can press.
class OptionButton : public QRadioButton
{
public:
    explicit OptionButton(const QString &caption, QWidget *parent = nullptr);

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace corvane
