#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvane {

struct SearchState;

// The modeless Find dialog; it writes the search state as the user sets it.
class frmFind : public QDialog
{
    Q_OBJECT
public:
    frmFind(SearchState &state, QWidget *parent);

    // Fills the text box and shows the dialog.
    void setFindText(const QString &text);
    void open() override;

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
