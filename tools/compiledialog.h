#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace corvane {

struct CompileOptions;

class HelpLabel;

// What the two compile dialogs share: the File, class path and output
// directory fields with their Browse buttons, the switches, "Compile" and
// "Cancel/Exit", the help label, the progress bar, and the parked scratch
// fields and buttons (the command builder, the console-paste "Compile" and
// "Kill"). The dialogs add their own switches and their command builder.
class CompileDialog : public QDialog
{
    Q_OBJECT

protected:
    struct Style
    {
        QString caption;
        QString fileLabel;
        bool extensionsSwitch = false; // Check1(2) "Disable Extensions"
        int progressStep = 1;
        int progressMargin = 10;
        bool consolePasteShowsLength = false;
    };

    CompileDialog(const QString &documentTitle, const Style &style, QWidget *parent);

    // Fills the command string Text2 from the fields (the parked Command2).
    virtual void buildCommand() = 0;
    virtual void browseSource() = 0;
    virtual void browseClassPath() = 0;
    virtual void browseOutput() = 0;

    // The end of loading, run by the derived dialog once it is complete.
    void finishLoad();

    // Sets field to text unless it already holds it (no change then).
    static void setField(QLineEdit *field, const QString &text);
    // Splits the source path into the File and directory fields and puts the
    // fields both dialogs share into the options.
    void fillCommonOptions(CompileOptions &options, const QString &kitPath);

    // Shows the open-file dialog CD1 in the current directory; the chosen
    // path, or nothing when the user cancels.
    QString chooseSourceFile(const QString &filter);

    QLineEdit *m_file = nullptr;              // Text1(0)
    QLineEdit *m_outputDir = nullptr;         // Text1(1)
    QLineEdit *m_classPath = nullptr;         // Text1(2)
    QLineEdit *m_sourcePath = nullptr;        // Text3
    QLineEdit *m_sourceDir = nullptr;         // Text4
    QLineEdit *m_command = nullptr;           // Text2
    QLineEdit *m_consoleTitle = nullptr;      // Text8
    QCheckBox *m_outputToDir = nullptr;       // Check1(0)
    QCheckBox *m_setClassPath = nullptr;      // Check1(1)
    QCheckBox *m_disableExtensions = nullptr; // Check1(2), JVComp only
    QCheckBox *m_showMessages = nullptr;      // Check1(3)
    QCheckBox *m_optimize = nullptr;          // Check1(4)
    QCheckBox *m_debugging = nullptr;         // Check1(5)
    QLabel *m_help = nullptr;                 // Label3
    HelpLabel *m_helpLabel = nullptr;
    QProgressBar *m_progress = nullptr; // ProgressBar1
    bool m_building = false;
    bool m_loaded = false;

    // Places a control that only the program uses beyond the right edge.
    void park(QWidget *control, int row);

    static constexpr int Width = 450;
    static constexpr int Height = 404;

private:
    void compile();
    void consolePaste();
    void setRunning(bool running);

    Style m_style;
    QPushButton *m_compile = nullptr;      // Command8
    QPushButton *m_pasteCompile = nullptr; // Command6
};

} // namespace corvane
