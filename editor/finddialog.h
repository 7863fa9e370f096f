// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvane {

struct SearchState;

// The modeless Find dialog; it writes the search state as the user sets it.
class FindDialog : public QDialog
{
    Q_OBJECT
public:
    FindDialog(SearchState &state, QWidget *parent);

    // Fills the text box.
    void setFindText(const QString &text);
    // Shows the dialog with the keyboard in its text box, whose text is
    // selected so that typing replaces it.
    void open() override;
    // Brings the dialog to the front with the keyboard in its text box.
    void takeFocus();

signals:
    void findRequested();

protected:
    void reject() override;

private:
    SearchState &m_state;
    QLineEdit *m_text;
    QCheckBox *m_case;
    QRadioButton *m_up;
    QRadioButton *m_down;
    QPushButton *m_find;
};

} // namespace corvane
