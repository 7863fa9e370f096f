// SPDX-License-Identifier: MIT
#pragma once

#include "tools/tooldialog.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace corvane {

// The class viewer: runs the Microsoft kit's classvue on a class file the
// user picks, stays open and shows the report classvue wrote in its own
// text pane RT1.
class ClassViewerDialog : public ToolDialog
{
    Q_OBJECT

public:
    ClassViewerDialog(const QString &documentTitle, const KitSettings &kit,
                      QWidget *parent = nullptr);

protected:
    void buildCommand() override;

private:
    void browse();
    // Splits path into the name and directory fields, as Browse does.
    void takeClassFile(const QString &path);
    void view();

    QCheckBox *m_switch[7] = {};
    QLineEdit *m_fileName = nullptr;       // Text1
    QLineEdit *m_directory = nullptr;      // Text3
    QLineEdit *m_shortDirectory = nullptr; // Text4
    QLineEdit *m_directoryCopy = nullptr;  // Text5
    QLineEdit *m_command = nullptr;        // Text2
    QPlainTextEdit *m_report = nullptr;    // RT1
};

// The disassembler: runs the JDK's javap on the class of the active
// document (or a class file the user picks), closes, and the results window
// shows the listing.
class DisassemblerDialog : public ToolDialog
{
    Q_OBJECT

public:
    DisassemblerDialog(const QString &documentTitle, const KitSettings &kit,
                       QWidget *parent = nullptr);

protected:
    void buildCommand() override;

private:
    void fillFromPath();
    void browseClass();
    void browseClassPath();
    void disassemble();

    QCheckBox *m_switch[7] = {};
    QLineEdit *m_className = nullptr;     // Text1(0)
    QLineEdit *m_classPath = nullptr;     // Text1(1)
    QLineEdit *m_path = nullptr;          // Text2
    QLineEdit *m_shortPath = nullptr;     // Text4(0)
    QLineEdit *m_directory = nullptr;     // Text5
    QLineEdit *m_documentShort = nullptr; // Text6
    QLineEdit *m_pickedDir = nullptr;     // Text4(1)
    QLineEdit *m_classPathDir = nullptr;  // Text4(2)
    QLineEdit *m_command = nullptr;       // Text3
};

} // namespace corvane
