// SPDX-License-Identifier: MIT
#include "tools/compiledialog.h"

#include "tools/compilereport.h"
#include "tools/consolepaste.h"
#include "tools/core/compilecommands.h"
#include "tools/core/toolfiles.h"
#include "tools/serverpaths.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace corvane {

using namespace controls;

namespace {

// The dialog's fixed size in pixels; Width also sets how far the horizontal rule at the bottom
// reaches, from 0 to the right edge.
constexpr int Width = 450;
constexpr int Height = 404;

// Turns a UTF-8 literal into the QString that the control descriptions take as their help text.
QString help(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Lays out the visible controls at fixed rectangles, then the parked scratch fields, then makes
// every input rebuild the command; the source path is set last, once its handler is connected.
CompileDialog::CompileDialog(const QString &documentTitle, const Style &style,
                             const KitSettings &kit, QWidget *parent)
    : ToolDialog(toolEntry(style.tool), QSize(Width, Height), kit, parent), m_style(style)
{
    addControl(Label{u"Label2"_s, style.fileLabel, {12, 14, 40, 20}});
    m_file = addControl(
        Field{u"Text1(0)"_s, {}, {56, 12, 280, 24}, help("The name of one or more source files.")});
    addControl(Button{u"Command4"_s,
                      u"Browse"_s,
                      {348, 11, 90, 26},
                      help("Browse for (*.java) file to compile.")},
               [this] { browseSource(); });
    m_setClassPath = addControl(
        CheckBox{u"Check1(1)"_s,
                 u"Set ClassPath"_s,
                 {12, 44, 320, 22},
                 help("Use the box below to set the current class path for this compilation.")});
    m_classPath = addControl(Field{u"Text1(2)"_s,
                                   {},
                                   {12, 68, 324, 24},
                                   help("Set the current class path for this compilation.")});
    addControl(Button{u"Command5"_s, u"Browse"_s, {348, 67, 90, 26}, help("Browse for classpath.")},
               [this] { browseClassPath(); });
    m_outputToDir = addControl(
        CheckBox{u"Check1(0)"_s,
                 u"Place Output Files in Directory"_s,
                 {12, 100, 320, 22},
                 help("Use the box below to change the directory where the class files for the "
                      "current compilation will be stored.")});
    m_outputDir = addControl(
        Field{u"Text1(1)"_s,
              {},
              {12, 124, 324, 24},
              help("Use this directory instead of the current directory for output files "
                   "(.class)")});
    addControl(Button{u"Command3"_s,
                      u"Browse"_s,
                      {348, 123, 90, 26},
                      help("Browse for a directory to place output files.")},
               [this] { browseOutput(); });

    // The switches, one below the other; the JVC dialog has one more.
    int y = 160;
    // Returns the next switch rectangle and moves y 24 pixels down: Generate Debugging gets y 160,
    // then 184, 208 and, with the extensions switch, 232, whose bottom at 254 stays above the
    // Compile row at 272.
    const auto nextSwitch = [&y] {
        const QRect r(12, y, 230, 22);
        y += 24;
        return r;
    };
    m_debugging =
        addControl(CheckBox{u"Check1(5)"_s, u"Generate Debugging"_s, nextSwitch(),
                            help("Check this box to generates debugging information."), true});
    // Without extensionsSwitch, Check1(2) is never created and m_disableExtensions stays null, so
    // every later use of it has to test for null.
    if (style.extensionsSwitch) {
        m_disableExtensions = addControl(
            CheckBox{u"Check1(2)"_s, u"Disable Extensions"_s, nextSwitch(),
                     help("Check this box if you plan to port  your applications to other "
                          "environments. This tells the compiler to treat extended keywords as "
                          "simple inentifers and to disable the other microsoft extensions."),
                     true});
    }
    m_showMessages = addControl(CheckBox{u"Check1(3)"_s, u"Show Messages"_s, nextSwitch(),
                                         help("Show messages about compilation."), true});
    m_optimize = addControl(
        CheckBox{u"Check1(4)"_s, u"Optimize Code"_s, nextSwitch(),
                 help("Combine optimizing options to produce the fastest possible program"), true});

    // Kept so that it can be handed to setRunButtons together with the parked Command6.
    QPushButton *compileButton =
        addControl(Button{u"Command8"_s, u"Compile"_s, {12, 272, 100, 28}}, [this] { compile(); });
    addControl(Button{u"Command1"_s,
                      u"Cancel/Exit"_s,
                      {124, 272, 110, 28},
                      help("Cancel settings and return to editor.")},
               [this] { reject(); });
    addControl(HelpArea{u"Label3"_s, {12, 308, 426, 58}});
    addControl(Rule{u"Line1"_s, {0, 370, Width, 4}});
    addControl(Progress{u"ProgressBar1"_s, {12, 380, 426, 16}});
    // Scratch fields and program-only buttons, out of the user's sight.
    m_sourcePath = addControl(Field{u"Text3"_s, u"Text3"_s});
    // Text4 holds the source directory; both compile() and consolePaste() run the command in it.
    m_sourceDir = addControl(Field{u"Text4"_s, u"Text4"_s});
    m_command = addControl(Field{u"Text2"_s, u"Text2"_s});
    m_consoleTitle = addControl(Field{u"Text8"_s, u"Te"_s});
    // Command2 has no action of its own; passing it to rebuildOn makes a press rebuild the
    // command, as an edit does.
    rebuildOn(addControl(Button{u"Command2"_s, u"Prepare String"_s}));
    QPushButton *pasteCompile = addControl(
        Button{u"Command6"_s, u"Compile"_s, {}, help("Compile class with current settings.")},
        [this] { consolePaste(); });
    // Captures nothing from the dialog, so the button works the same whatever the fields hold.
    addControl(Button{u"Command7"_s, u"Kill"_s}, [] { KillJvcBatchWindow(); });
    setRunButtons({compileButton, pasteCompile});

    // Any edit of these fields rebuilds the command in Text2.
    for (QLineEdit *field : {m_file, m_outputDir, m_classPath})
        rebuildOn(field);
    for (QCheckBox *box : {m_outputToDir, m_setClassPath, m_disableExtensions, m_showMessages,
                           m_optimize, m_debugging}) {
        // Skips the extensions switch when this style did not create it.
        if (box)
            rebuildOn(box);
    }

    // The source path's names are derived when it changes, not on every
    // rebuild of the command.
    connect(m_sourcePath, &QLineEdit::textChanged, this, [this] {
        // Only the file name and directory are derived here; fillCommonOptions later copies them
        // into the File and Text4 fields.
        derive([this](ServerDerivation &server) {
            m_sourceNames = deriveDocumentNames(m_sourcePath->text(), server.names(),
                                                {.fileName = true, .directory = true});
        });
    });
    // This comes after the textChanged connection, so the initial document title is already
    // derived into m_sourceNames when the dialog opens.
    m_sourcePath->setText(documentTitle);
}

// setDerived runs before the fields are read, so o.fileName is whatever setDerived left in File;
// the remaining options are copied straight from the shared fields and switches.
void CompileDialog::fillCommonOptions(CompileOptions &o, const QString &kitPath)
{
    setDerived(m_file, m_sourceNames.fileName);
    setDerived(m_sourceDir, m_sourceNames.directory);
    o.kitPath = kitPath;
    o.fileName = m_file->text();
    o.outputFile = toolOutputFile();
    o.setClassPath = m_setClassPath->isChecked();
    o.classPath = m_classPath->text();
    o.outputToDirectory = m_outputToDir->isChecked();
    o.outputDirectory = m_outputDir->text();
    o.generateDebugging = m_debugging->isChecked();
    o.showMessages = m_showMessages->isChecked();
    o.optimizeCode = m_optimize->isChecked();
}

// The source reported is Text4 followed by File, for example /home/u/src/ plus Applet1.java, which
// relies on the directory ending in '/'.
void CompileDialog::compile()
{
    // Taken before the run, which closes the dialog.
    const QString source = m_sourceDir->text() + m_file->text();
    // The command as last built: "Compile" does not rebuild it first.
    const RunResult result = runTool(*this, {.command = m_command->text(),
                                             .directory = m_sourceDir->text(),
                                             .progressStep = m_style.progressStep,
                                             .progressMargin = m_style.progressMargin,
                                             .after = AfterTool::CloseAndShowResults,
                                             .wait = ToolWait::RunToolAndWait});
    // Reports nothing unless the run's outcome is Finished and result.tool is set.
    reportCompile(source, result);
}

void CompileDialog::consolePaste()
{
    // Closing the dialog during the paste can delete it; the guard keeps setRunning(false) from
    // touching a destroyed dialog.
    QPointer<CompileDialog> self(this);
    // The paste runs synchronously, so the dialog counts as running until RunConsolePaste returns.
    setRunning(true);
    ConsolePaste run;
    run.command = m_command->text();
    run.directory = m_sourceDir->text();
    run.fileName = m_file->text();
    run.progressBar = progressBar();
    // Text8 starts as "Te" and receives the console's title once the console has started.
    run.titleBox = m_consoleTitle;
    run.caller = this;
    run.showLength = m_style.consolePasteShowsLength;
    run.boxTitle = messageTitle();
    RunConsolePaste(run);
    if (self)
        setRunning(false);
}

} // namespace corvane
