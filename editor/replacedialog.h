// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvane {

struct ReplaceOptions;

// The modeless Replace dialog. It writes the options as its buttons are
// pressed and shows what the editor says of a search: how many it replaced,
// that nothing was found, or why the expression cannot be used.
class ReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    ReplaceDialog(ReplaceOptions &options, QWidget *parent);

    void setFindText(const QString &text);
    // Shows the dialog with the keyboard in Find what, its text selected.
    void open() override;
    // Brings the dialog to the front with the keyboard where it was.
    void takeFocus();
    // A line under the fields; an error is shown as one.
    void showMessage(const QString &text, bool error = false);
    QString message() const;
    bool messageIsError() const { return m_error; }

signals:
    void findNextRequested();
    void replaceRequested();
    void replaceAllRequested();

protected:
    void reject() override;

private:
    void storeOptions();
    void updateButtons();

    ReplaceOptions &m_options;
    QLineEdit *m_find;
    QLineEdit *m_replace;
    QCheckBox *m_case;
    QCheckBox *m_word;
    QCheckBox *m_regex;
    QPushButton *m_findNext;
    QPushButton *m_replaceOne;
    QPushButton *m_replaceAll;
    QLabel *m_message;
    bool m_error = false;
};

} // namespace corvane
