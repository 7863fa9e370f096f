// SPDX-License-Identifier: MIT
#pragma once

#include "tools/core/convertcommands.h"
#include "tools/tooldialog.h"

class QCheckBox;
class QLineEdit;

namespace corvane {

// "Class Converter": turns a type library into Java class files with the
// kit's javatlb, run and awaited in a console; Results shows its messages.
class ClassConverterDialog : public ToolDialog
{
    Q_OBJECT

public:
    ClassConverterDialog(const QString &documentTitle, const KitSettings &kit,
                         QWidget *parent = nullptr);

protected:
    void buildCommand() override;

private:
    void browseTypeLibrary();
    void convert();

    QLineEdit *m_typeLibrary = nullptr; // Text1(0)
    QLineEdit *m_root = nullptr;        // Text1(1)
    QLineEdit *m_classFile = nullptr;   // Text1(2)
    QLineEdit *m_package = nullptr;     // Text1(3)
    QLineEdit *m_command = nullptr;     // Text2
    QLineEdit *m_directory = nullptr;   // Text3: the type library's directory
    QCheckBox *m_rootDirectory = nullptr;
    QCheckBox *m_unassemble = nullptr;
    QCheckBox *m_signatureFile = nullptr;
    QCheckBox *m_packageName = nullptr;
    QCheckBox *m_basenameAsPackage = nullptr;
    QCheckBox *m_marshalCom = nullptr;
};

// "Make Exe": packs class files into an executable with the kit's jexegen,
// started in a minimised console of its own in the current directory; the
// dialog stays open and nothing waits for the tool. command() is what
// "Compile" starts with the fields as they stand.
class ExecutableDialog : public BoundToolDialog<MakeExeOptions>
{
    Q_OBJECT

public:
    ExecutableDialog(const QString &documentTitle, const KitSettings &kit,
                     QWidget *parent = nullptr);

    // The title of the console jexegen runs in.
    static QString consoleTitle();

protected:
    void completeOptions(MakeExeOptions &options) const override;

private:
    void compile();

    bool m_classFilesTyped = false;
};

} // namespace corvane
