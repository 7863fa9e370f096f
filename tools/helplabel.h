// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QLabel;
class QWidget;

namespace corvane {

// The help label of a tool dialog: moving the mouse over a control that
// carries a help text shows that text in the label. Controls that were not
// given a text leave the label as it is.
class HelpLabel : public QObject
{
    Q_OBJECT

public:
    explicit HelpLabel(QLabel *label);

    // Moving over control shows text; an empty text clears the label.
    void setHelp(QWidget *control, const QString &text);

    // Moving over the dialog's background (no control under the mouse)
    // shows text.
    void setBackgroundHelp(QWidget *dialog, const QString &text);

    // The help text of control, as given to setHelp.
    QString help(const QWidget *control) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *widget);

    QLabel *m_label;
    QHash<const QObject *, QString> m_texts;
    QWidget *m_background = nullptr;
    QString m_backgroundText;
};

} // namespace corvane
