// SPDX-License-Identifier: MIT
#include "editor/indentationdialog.h"

#include "uicommon/ui.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace corvane {

// The controls start from current; the caller's settings are never changed here, and the choice is
// read back through settings().
IndentationDialog::IndentationDialog(const IndentSettings &current, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIndentation"));
    setWindowTitle(QStringLiteral("Indentation"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto *label = new QLabel(QStringLiteral("&Width of one level (columns):"), this);
    label->setObjectName(QStringLiteral("lblWidth"));
    m_width = new QSpinBox(this);
    m_width->setObjectName(QStringLiteral("spnWidth"));
    // The spin box keeps its value within MinIndentWidth to MaxIndentWidth, so a current.width
    // outside that range is clamped and settings() never reports one outside it.
    m_width->setRange(MinIndentWidth, MaxIndentWidth);
    m_width->setValue(current.width);
    label->setBuddy(m_width);
    m_tabs = new QCheckBox(QStringLiteral("Indent with &tabs instead of spaces"), this);
    m_tabs->setObjectName(QStringLiteral("chkTabs"));
    m_tabs->setChecked(current.useTabs);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    // Plain QDialog accept and reject: the spin box already holds any width in range, so nothing
    // is checked on OK.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(label, m_width);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    setFixedSize(sizeHint());
    centreOnMainWindow(this);
}

IndentSettings IndentationDialog::settings() const
{
    // Reads the controls as they are, so after Cancel it still returns the edited values; the
    // result counts only when the dialog was accepted.
    return {m_width->value(), m_tabs->isChecked()};
}

} // namespace corvane
