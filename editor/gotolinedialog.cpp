// SPDX-License-Identifier: MIT
#include "editor/gotolinedialog.h"

#include "uicommon/ui.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

// The line count and the lineLength callback are only stored; accept hands both to parseGoToLine
// to check what was typed.
GoToLineDialog::GoToLineDialog(int lineCount, std::function<int(int)> lineLength, QWidget *parent)
    : QDialog(parent), m_lineCount(lineCount), m_lineLength(std::move(lineLength))
{
    setObjectName(QStringLiteral("frmGoToLine"));
    setWindowTitle(QStringLiteral("Go to Line"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    // The max keeps the range readable for a document that reports no lines: a lineCount of 0
    // shows "1 to 1", not "1 to 0".
    auto *label = new QLabel(
        QStringLiteral("&Line (1 to %1; line:column for a column):").arg(std::max(lineCount, 1)),
        this);
    label->setObjectName(QStringLiteral("lblLine"));
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("txtLine"));
    label->setBuddy(m_input);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("lblError"));
    // Plain text, so an error message from the parser is never read as rich text.
    m_error->setTextFormat(Qt::PlainText);
    // Dark red, well above 4.5:1 on the dialog.
    m_error->setStyleSheet(QStringLiteral("color: #a00000;"));
    // The room for one line of error is part of sizeHint, so the fixed size already fits a message
    // and the dialog does not grow when one appears.
    m_error->setMinimumHeight(fontMetrics().lineSpacing());
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &GoToLineDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &GoToLineDialog::reject);
    // Any edit clears the last error, which described the old input.
    connect(m_input, &QLineEdit::textChanged, m_error, &QLabel::clear);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_input);
    layout->addWidget(m_error);
    layout->addWidget(buttons);
    // At least 44 average characters wide, so the label is not squeezed.
    setFixedSize(sizeHint().expandedTo(QSize(fontMetrics().averageCharWidth() * 44, 0)));
    centreOnMainWindow(this);
    m_input->setFocus();
}

void GoToLineDialog::accept()
{
    const GoToLineTarget target = parseGoToLine(m_input->text(), m_lineCount, m_lineLength);
    // A bad entry keeps the dialog open with the reason shown and the input selected, so typing
    // replaces it.
    if (!target.place) {
        m_error->setText(target.error);
        m_input->setFocus();
        m_input->selectAll();
        return;
    }
    // m_place is set only here, so place() means something only after the dialog was accepted.
    m_place = *target.place;
    QDialog::accept();
}

} // namespace corvane
