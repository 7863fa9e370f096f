// SPDX-License-Identifier: MIT
#pragma once

// The three dialogs that run a compiled class: with the MSDK's console
// interpreter jview or its windowed interpreter wjview (one layout), and
// with the JDK's java. They stay open across runs.

#include "tools/tooldialog.h"

#include <array>

class QCheckBox;
class QLineEdit;

namespace corvane {

struct MSDKRunOptions;

// The layout both MSDK run dialogs share.
class MSDKRunDialog : public ToolDialog
{
    Q_OBJECT

protected:
    struct Style
    {
        Tool tool;           // its entry of the tool table names and captions the dialog
        bool console = true; // jview in a console; else wjview started directly
    };

    MSDKRunDialog(const QString &documentTitle, const Style &style, const KitSettings &kit,
                  QWidget *parent);

    void buildCommand() override;

private:
    MSDKRunOptions options() const;
    void deriveClass();
    void browseClassFile();
    void browsePath(int index);
    void run();

    Style m_style;
    QLineEdit *m_classFile = nullptr; // Text2
    QLineEdit *m_className = nullptr; // Text1(0)
    QLineEdit *m_command = nullptr;   // Text3
    QLineEdit *m_shortPath = nullptr; // Text5(0), console only
    QLineEdit *m_runDir = nullptr;    // Text5(1), console only
    std::array<QLineEdit *, 5> m_text = {};
    std::array<QCheckBox *, 5> m_check = {};
    // What Browse last put into Text1(2), Text1(3), Text1(4); while a field
    // still holds it, it is a name, not typed text.
    std::array<QString, 3> m_picked;
    // Text6, Text7, Text8: the long (0) and short (1) form of the directory
    // Browse last picked for Text1(2), Text1(3) and Text1(4).
    std::array<std::array<QLineEdit *, 2>, 3> m_pickedForms = {};
};

class JviewRunDialog : public MSDKRunDialog
{
    Q_OBJECT

public:
    JviewRunDialog(const QString &documentTitle, const KitSettings &kit, QWidget *parent = nullptr);
};

class WjviewRunDialog : public MSDKRunDialog
{
    Q_OBJECT

public:
    WjviewRunDialog(const QString &documentTitle, const KitSettings &kit,
                    QWidget *parent = nullptr);
};

class JavaRunDialog : public ToolDialog
{
    Q_OBJECT

public:
    JavaRunDialog(const QString &documentTitle, const KitSettings &kit, QWidget *parent = nullptr);

protected:
    void buildCommand() override;

private:
    void deriveClass();
    void browseClassFile();
    void browseClassPath();
    void run();

    QLineEdit *m_classFile = nullptr;        // Text4
    QLineEdit *m_className = nullptr;        // Text1
    QLineEdit *m_command = nullptr;          // Text3
    QLineEdit *m_shortPath = nullptr;        // Text5(0)
    QLineEdit *m_runDir = nullptr;           // Text5(1)
    std::array<QLineEdit *, 5> m_field = {}; // Text2(0) to Text2(4)
    std::array<QCheckBox *, 15> m_check = {};
    QString m_pickedClassPath; // what Browse last put into Text2(4)
};

} // namespace corvane
