// SPDX-License-Identifier: MIT
#pragma once

#include "editor/core/gotoline.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;

namespace corvane {

// Asks for a line, and perhaps a column, of a document of lineCount lines;
// OK is taken only for a place inside the document, anything else is
// explained in the dialog, which stays open.
class GoToLineDialog : public QDialog
{
    Q_OBJECT
public:
    GoToLineDialog(int lineCount, std::function<int(int)> lineLength, QWidget *parent);

    // The place asked for, once the dialog was accepted.
    LineColumn place() const { return m_place; }

public slots:
    void accept() override;

private:
    int m_lineCount;
    std::function<int(int)> m_lineLength;
    QLineEdit *m_input;
    QLabel *m_error;
    LineColumn m_place;
};

} // namespace corvane
