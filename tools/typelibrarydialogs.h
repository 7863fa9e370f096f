// SPDX-License-Identifier: MIT
#pragma once

#include "tools/core/convertcommands.h"
#include "tools/tooldialog.h"

class QLineEdit;

namespace corvane {

// The type library converter: turns a type library into Java class files with the
// kit's javatlb, run and awaited in a console; Results shows its messages.
class ClassConverterDialog : public BoundToolDialog<ClassConvertOptions>
{
    Q_OBJECT

public:
    ClassConverterDialog(const QString &documentTitle, const KitSettings &kit,
                         QWidget *parent = nullptr);

protected:
    void completeOptions(ClassConvertOptions &options) const override;

private:
    void deriveDirectory();
    void browseTypeLibrary();
    void convert();

    QLineEdit *m_typeLibrary = nullptr; // Text1(0)
    QLineEdit *m_directory = nullptr;   // Text3: the type library's directory
};

// The executable maker: packs class files into an executable with the kit's jexegen,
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
