// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace corvane {

// The insert dialog: builds a marked block from a few choices,
// shows it in Text2 for review and inserts it into the document's text box.
class InsertBlockDialog : public QDialog
{
    Q_OBJECT
public:
    // document: the text box of the document the block goes into.
    explicit InsertBlockDialog(QPlainTextEdit *document, QWidget *parent = nullptr);
    ~InsertBlockDialog() override;

    // Rebuilds Text2 from the fields, replacing whatever it holds.
    void regenerate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void insertIntoDocument();

    QPointer<QPlainTextEdit> m_document;
    QComboBox *m_combo[3];
    QLineEdit *m_name;       // Text1
    QLineEdit *m_parameters; // Text3
    QPlainTextEdit *m_block; // Text2
};

// Shows the dialog modally for the document's text box.
void showInsertBlockDialog(QPlainTextEdit *document, QWidget *parent);

} // namespace corvane
