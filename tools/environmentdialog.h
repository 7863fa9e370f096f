// SPDX-License-Identifier: MIT
#pragma once

#include "tools/tooldialog.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvane {

// The kit settings dialog: where the two Java kits are installed, which one is in
// use, the JDK's class library and the web browser. Shows the stored kit
// values when it opens and either saves all six into kit (and the settings
// store) or discards the changes.
class EnvironmentDialog : public ToolDialog
{
    Q_OBJECT

public:
    explicit EnvironmentDialog(KitSettings &kit, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void activate();
    void recomputeClassPath();
    void browseBrowser();
    // Fills the JDK path with the JDK found (or says none was found).
    void detectJdk();
    void save();

    KitSettings &m_values;
    QRadioButton *m_kit[2] = {};      // Option1(0) SDK, Option1(1) JDK
    QLineEdit *m_path[3] = {};        // Text1(0) SDK, Text1(1) JDK, Text1(2) browser
    QLineEdit *m_classPath = nullptr; // Text3
    QLineEdit *m_picked = nullptr;    // Text2
    QPushButton *m_detect = nullptr;  // Command5
    bool m_activated = false;
};

} // namespace corvane
