// SPDX-License-Identifier: MIT
#pragma once

#include "tools/core/namefunctions.h"
#include "tools/tooldialog.h"

class QCheckBox;
class QLineEdit;

namespace corvane {

struct CompileOptions;

// What the two compile dialogs share: the File, class path and output
// directory fields with their Browse buttons, the switches, "Compile" and
// "Cancel/Exit", the help label, the progress bar, and the parked scratch
// fields and buttons (the command builder, the console-paste "Compile" and
// "Kill"). The dialogs add their own switches and their command builder.
class CompileDialog : public ToolDialog
{
    Q_OBJECT

protected:
    struct Style
    {
        Tool tool; // its entry of the tool table names and captions the dialog
        QString fileLabel;
        bool extensionsSwitch = false; // Check1(2) "Disable Extensions"
        int progressStep = 1;
        int progressMargin = 10;
        bool consolePasteShowsLength = false;
    };

    CompileDialog(const QString &documentTitle, const Style &style, const KitSettings &kit,
                  QWidget *parent);

    virtual void browseSource() = 0;
    virtual void browseClassPath() = 0;
    virtual void browseOutput() = 0;

    // Puts the source path's name and directory into the File and directory
    // fields and the fields both dialogs share into the options.
    void fillCommonOptions(CompileOptions &options, const QString &kitPath);

    // The names of the source path, derived once each time it changes.
    const DocumentNames &sourceNames() const { return m_sourceNames; }

    QLineEdit *m_file = nullptr;              // Text1(0)
    QLineEdit *m_outputDir = nullptr;         // Text1(1)
    QLineEdit *m_classPath = nullptr;         // Text1(2)
    QLineEdit *m_sourcePath = nullptr;        // Text3
    QLineEdit *m_sourceDir = nullptr;         // Text4
    QLineEdit *m_command = nullptr;           // Text2
    QLineEdit *m_consoleTitle = nullptr;      // Text8
    QCheckBox *m_outputToDir = nullptr;       // Check1(0)
    QCheckBox *m_setClassPath = nullptr;      // Check1(1)
    QCheckBox *m_disableExtensions = nullptr; // Check1(2), JvcCompileDialog only
    QCheckBox *m_showMessages = nullptr;      // Check1(3)
    QCheckBox *m_optimize = nullptr;          // Check1(4)
    QCheckBox *m_debugging = nullptr;         // Check1(5)

private:
    void compile();
    void consolePaste();

    Style m_style;
    DocumentNames m_sourceNames;
};

} // namespace corvane
