// SPDX-License-Identifier: MIT
#include "editor/finddialog.h"

#include "editor/core/search.h"
#include "uicommon/ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvane {

// The dialog holds a reference to the caller's SearchState and writes it from its handlers, so
// that state must outlive the dialog; reject deletes the dialog but leaves the state for the next
// one.
FindDialog::FindDialog(SearchState &state, QWidget *parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Find"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Modeless: the document stays usable while the dialog is open, and Find emits findRequested
    // instead of closing it.
    setModal(false);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    // Every child widget inherits this bold font unless it sets its own.
    setFont(f);

    auto *label = new QLabel(QStringLiteral("Fi&nd What:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    // The buddy makes the N mnemonic move the keyboard to the text box.
    label->setBuddy(m_text);
    m_case = new QCheckBox(QStringLiteral("Match &Case"), this);
    m_case->setObjectName(QStringLiteral("chkCase"));
    auto *frame = new QGroupBox(QStringLiteral("Direction"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_up = new QRadioButton(QStringLiteral("&Up"), frame);
    m_up->setObjectName(QStringLiteral("optDirection(0)"));
    m_down = new QRadioButton(QStringLiteral("&Down"), frame);
    m_down->setObjectName(QStringLiteral("optDirection(1)"));
    auto *frameLayout = new QHBoxLayout(frame);
    frameLayout->addWidget(m_up);
    frameLayout->addWidget(m_down);
    m_find = new QPushButton(QStringLiteral("&Find"), this);
    m_find->setObjectName(QStringLiteral("cmdFind"));
    // As the default button, Find is pressed by Enter in the text box, but only while it is
    // enabled.
    m_find->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdcancel"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_text, 0, 1);
    grid->addWidget(m_find, 0, 2);
    grid->addWidget(m_case, 1, 0);
    grid->addWidget(frame, 1, 1);
    grid->addWidget(cancel, 1, 2);

    // On creation: a fixed size from the layout, centred on the main window
    // once that size is known, Find disabled, direction from the state.
    setFixedSize(sizeHint());
    centreOnMainWindow(this);
    // The box starts empty, so Find starts disabled; the textChanged handler below enables it once
    // there is text, including text put there by setFindText.
    m_find->setEnabled(false);
    (m_state.FindDirection == 0 ? m_up : m_down)->setChecked(true);

    connect(m_text, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_find->setEnabled(!t.isEmpty()); });
    // Only a user's click writes the case choice; setChecked in setFindText does not emit clicked,
    // so it leaves the state as it is.
    connect(m_case, &QCheckBox::clicked, this,
            [this](bool on) { m_state.FindMatchCase = on ? 1 : 0; });
    connect(m_up, &QRadioButton::clicked, this, [this] { m_state.FindDirection = 0; });
    connect(m_down, &QRadioButton::clicked, this, [this] { m_state.FindDirection = 1; });
    // The text reaches the state only here and in reject, not on each keystroke, so handlers of
    // findRequested find it in the state.
    connect(m_find, &QPushButton::clicked, this, [this] {
        m_state.FindText = m_text->text();
        emit findRequested();
    });
    connect(cancel, &QPushButton::clicked, this, &FindDialog::reject);
}

void FindDialog::setFindText(const QString &text)
{
    m_text->setText(text);
    // This can only tick the box, never clear it: a zero FindMatchCase leaves the box unchanged.
    if (m_state.FindMatchCase != 0)
        m_case->setChecked(true);
}

void FindDialog::open()
{
    show();
    takeFocus();
    m_text->selectAll();
}

void FindDialog::takeFocus()
{
    raise();
    activateWindow();
    m_text->setFocus();
}

void FindDialog::reject()
{
    // Cancel, Escape and the close button all end here, so the text and case typed so far are kept
    // for the next dialog even without a search.
    m_state.FindText = m_text->text();
    m_state.FindMatchCase = m_case->isChecked() ? 1 : 0;
    QDialog::reject();
    deleteLater(); // the window goes; the search state survives it
}

} // namespace corvane
