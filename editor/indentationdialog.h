// SPDX-License-Identifier: MIT
#pragma once

#include "editor/core/indentation.h"

#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace corvane {

// Options > Indentation: the width of one level and whether it is written
// with tabs.
class IndentationDialog : public QDialog
{
    Q_OBJECT
public:
    IndentationDialog(const IndentSettings &current, QWidget *parent);

    IndentSettings settings() const;

private:
    QSpinBox *m_width;
    QCheckBox *m_tabs;
};

} // namespace corvane
