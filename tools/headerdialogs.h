// SPDX-License-Identifier: MIT
#pragma once

#include "tools/core/headercommands.h"
#include "tools/tooldialog.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QLineEdit;

namespace corvane {

// What the two header dialogs share: the class name, the class path and
// output file with their Browse buttons, the first switches, "OK" and the
// cancel button, the help label, the progress bar, and the parked document
// path, command field, command builder ("Create Command String") and field
// filler ("Create dir info"). The dialogs add their own controls, the
// filling, the builder and the Browse actions.
class HeaderDialog : public ToolDialog
{
    Q_OBJECT

protected:
    struct Style
    {
        Tool tool; // its entry of the tool table names and captions the dialog
        int height = 0;
        QString outputFileCaption;
        QString cancelCaption;
        bool switchesTicked = false; // "Verbose Output" and "Classpath"
        bool progressOnTop = false;
        int progressStep = 1;
        int progressMargin = 10;
    };

    static constexpr int Width = 450;

    HeaderDialog(const Style &style, const KitSettings &kit, QWidget *parent);

    // The controls from the class name down to the output file's Browse,
    // from y on; returns the y below them.
    int addSharedControls(int y);
    // "OK", the cancel button, the help label and (at the bottom) the
    // progress bar, from y on.
    void addFoot(int y);
    // The end of the constructor: the document path, the filling, the
    // connections, then the first build.
    void loadDocument(const QString &documentTitle);

    // "Create dir info": fills the fields from the document path.
    virtual void fillFields() = 0;
    virtual void browseClassPath() = 0;
    virtual void browseOutputFile() = 0;
    // The directory the tool runs in, with its trailing '/'.
    virtual QString runDirectory() const = 0;
    // "OK": builds the command and runs it; the dialog closes and the
    // results window shows the output.
    virtual void createHeader();
    RunResult runHeaderTool();

    // Fills the options both header tools share from the shared controls.
    template <typename Options> Options sharedOptions(const QString &kitPath) const;

    QLineEdit *m_className = nullptr;     // Text1
    QLineEdit *m_classPath = nullptr;     // Text2
    QLineEdit *m_outputFile = nullptr;    // Text3
    QLineEdit *m_command = nullptr;       // Text4
    QLineEdit *m_documentPath = nullptr;  // Text6
    QCheckBox *m_verbose = nullptr;       // Check1(0)
    QCheckBox *m_setClassPath = nullptr;  // Check1(1)
    QCheckBox *m_setOutputFile = nullptr; // Check1(2)
    QPushButton *m_ok = nullptr;          // Command3
    QPushButton *m_builder = nullptr;     // Command5
    QLabel *m_helpArea = nullptr;         // Label2

private:
    Style m_style;
};

// The msjavah dialog.
class MsdkHeaderDialog : public HeaderDialog
{
    Q_OBJECT

public:
    MsdkHeaderDialog(const QString &documentTitle, const KitSettings &kit,
                     QWidget *parent = nullptr);

protected:
    void buildCommand() override;
    void fillFields() override;
    void browseClassPath() override;
    void browseOutputFile() override;
    QString runDirectory() const override;

private:
    QCheckBox *m_noLogo = nullptr;         // Check1(3)
    QLineEdit *m_shortPath = nullptr;      // Text8
    QLineEdit *m_shortDirectory = nullptr; // Text7
};

// The javah dialog.
class JdkHeaderDialog : public HeaderDialog
{
    Q_OBJECT

public:
    JdkHeaderDialog(const QString &documentTitle, const KitSettings &kit,
                    QWidget *parent = nullptr);

protected:
    void buildCommand() override;
    void fillFields() override;
    void browseClassPath() override;
    void browseOutputFile() override;
    QString runDirectory() const override;
    // Runs javah, then puts the header it wrote in place of its output.
    void createHeader() override;

public:
    // Whether "javac -h" makes the headers: the kit has no javah but a javac
    // of version 10 or later.
    bool usesJavacHeaders() const { return m_javacHeaders; }

private:
    // The javah switches and fields as the controls stand.
    JavahOptions javahOptions() const;
    void createHeaderWithJavac();
    void browseOutputDirectory();
    void browseTempDirectory();

    QCheckBox *m_setOutputDirectory = nullptr; // Check1(4)
    QCheckBox *m_stubs = nullptr;              // Check1(5)
    QCheckBox *m_setTempDirectory = nullptr;   // Check1(6)
    QLineEdit *m_outputDirectory = nullptr;    // Text7
    QLineEdit *m_tempDirectory = nullptr;      // Text8
    // Parked: the document's short path and directory (Text13), the class
    // file's short path, directory and directory with its '/' (Text14), and
    // the long form, short form and short form with '/' of the class path,
    // output and temporary directories Browse last picked (Text10 to Text12).
    std::array<QLineEdit *, 2> m_documentShort = {};
    std::array<QLineEdit *, 3> m_classDirectory = {};
    std::array<QLineEdit *, 3> m_classPathPick = {};
    std::array<QLineEdit *, 3> m_outputPick = {};
    std::array<QLineEdit *, 3> m_tempPick = {};
    bool m_javacHeaders = false;
    // The class files' directory made for the run under way; empty between
    // runs.
    QString m_runScratch;
};

} // namespace corvane
