// SPDX-License-Identifier: MIT
#include "tools/compiledialog.h"

#include "tools/consolepaste.h"
#include "tools/core/compilecommands.h"
#include "tools/core/toolfiles.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace corvane {

namespace {

constexpr int Width = 450;
constexpr int Height = 404;

using Kind = ToolControl::Kind;

QString help(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

CompileDialog::CompileDialog(const QString &documentTitle, const Style &style,
                             const KitSettings &kit, QWidget *parent)
    : ToolDialog(toolEntry(style.tool), QSize(Width, Height), kit, parent), m_style(style)
{
    const ToolControl top[] = {
        {Kind::Label, QStringLiteral("Label2"), style.fileLabel, {12, 14, 40, 20}},
        {Kind::Field,
         QStringLiteral("Text1(0)"),
         {},
         {56, 12, 280, 24},
         help("The name of one or more source files.")},
        {Kind::Button,
         QStringLiteral("Command4"),
         QStringLiteral("Browse"),
         {348, 11, 90, 26},
         help("Browse for (*.java) file to compile.")},
        {Kind::CheckBox,
         QStringLiteral("Check1(1)"),
         QStringLiteral("Set ClassPath"),
         {12, 44, 320, 22},
         help("Use the box below to set the current class path for this compilation.")},
        {Kind::Field,
         QStringLiteral("Text1(2)"),
         {},
         {12, 68, 324, 24},
         help("Set the current class path for this compilation.")},
        {Kind::Button,
         QStringLiteral("Command5"),
         QStringLiteral("Browse"),
         {348, 67, 90, 26},
         help("Browse for classpath.")},
        {Kind::CheckBox,
         QStringLiteral("Check1(0)"),
         QStringLiteral("Place Output Files in Directory"),
         {12, 100, 320, 22},
         help("Use the box below to change the directory where the class files for the current "
              "compilation will be stored.")},
        {Kind::Field,
         QStringLiteral("Text1(1)"),
         {},
         {12, 124, 324, 24},
         help("Use this directory instead of the current directory for output files (.class)")},
        {Kind::Button,
         QStringLiteral("Command3"),
         QStringLiteral("Browse"),
         {348, 123, 90, 26},
         help("Browse for a directory to place output files.")},
    };
    addControls(top);

    // The switches, one below the other; the JVC dialog has one more.
    QList<ToolControl> switches = {{Kind::CheckBox,
                                    QStringLiteral("Check1(5)"),
                                    QStringLiteral("Generate Debugging"),
                                    {},
                                    help("Check this box to generates debugging information."),
                                    true}};
    if (style.extensionsSwitch) {
        switches.append({Kind::CheckBox,
                         QStringLiteral("Check1(2)"),
                         QStringLiteral("Disable Extensions"),
                         {},
                         help("Check this box if you plan to port  your applications to other "
                              "environments. This tells the compiler to treat extended keywords "
                              "as simple inentifers and to disable the other microsoft "
                              "extensions."),
                         true});
    }
    switches.append({Kind::CheckBox,
                     QStringLiteral("Check1(3)"),
                     QStringLiteral("Show Messages"),
                     {},
                     help("Show messages about compilation."),
                     true});
    switches.append({Kind::CheckBox,
                     QStringLiteral("Check1(4)"),
                     QStringLiteral("Optimize Code"),
                     {},
                     help("Combine optimizing options to produce the fastest possible program"),
                     true});
    for (qsizetype i = 0; i < switches.size(); ++i)
        switches[i].geometry = QRect(12, 160 + 24 * int(i), 230, 22);
    addControls(switches);

    const ToolControl bottom[] = {
        {Kind::Button, QStringLiteral("Command8"), QStringLiteral("Compile"), {12, 272, 100, 28}},
        {Kind::Button,
         QStringLiteral("Command1"),
         QStringLiteral("Cancel/Exit"),
         {124, 272, 110, 28},
         help("Cancel settings and return to editor.")},
        {Kind::HelpLabel, QStringLiteral("Label3"), {}, {12, 308, 426, 58}},
        {Kind::Rule, QStringLiteral("Line1"), {}, {0, 370, Width, 4}},
        {Kind::ProgressBar, QStringLiteral("ProgressBar1"), {}, {12, 380, 426, 16}},
        // Scratch fields and program-only buttons, out of the user's sight.
        {Kind::Field, QStringLiteral("Text3"), QStringLiteral("Text3")},
        {Kind::Field, QStringLiteral("Text4"), QStringLiteral("Text4")},
        {Kind::Field, QStringLiteral("Text2"), QStringLiteral("Text2")},
        {Kind::Field, QStringLiteral("Text8"), QStringLiteral("Te")},
        {Kind::Button, QStringLiteral("Command2"), QStringLiteral("Prepare String")},
        {Kind::Button,
         QStringLiteral("Command6"),
         QStringLiteral("Compile"),
         {},
         help("Compile class with current settings.")},
        {Kind::Button, QStringLiteral("Command7"), QStringLiteral("Kill")},
    };
    addControls(bottom);

    m_file = control<QLineEdit>(QStringLiteral("Text1(0)"));
    m_outputDir = control<QLineEdit>(QStringLiteral("Text1(1)"));
    m_classPath = control<QLineEdit>(QStringLiteral("Text1(2)"));
    m_sourcePath = control<QLineEdit>(QStringLiteral("Text3"));
    m_sourceDir = control<QLineEdit>(QStringLiteral("Text4"));
    m_command = control<QLineEdit>(QStringLiteral("Text2"));
    m_consoleTitle = control<QLineEdit>(QStringLiteral("Text8"));
    m_outputToDir = control<QCheckBox>(QStringLiteral("Check1(0)"));
    m_setClassPath = control<QCheckBox>(QStringLiteral("Check1(1)"));
    if (style.extensionsSwitch)
        m_disableExtensions = control<QCheckBox>(QStringLiteral("Check1(2)"));
    m_showMessages = control<QCheckBox>(QStringLiteral("Check1(3)"));
    m_optimize = control<QCheckBox>(QStringLiteral("Check1(4)"));
    m_debugging = control<QCheckBox>(QStringLiteral("Check1(5)"));
    auto *compileButton = control<QPushButton>(QStringLiteral("Command8"));
    auto *pasteCompile = control<QPushButton>(QStringLiteral("Command6"));
    setRunButtons({compileButton, pasteCompile});

    for (QLineEdit *field : {m_file, m_outputDir, m_classPath})
        rebuildOn(field);
    for (QCheckBox *box : {m_outputToDir, m_setClassPath, m_disableExtensions, m_showMessages,
                           m_optimize, m_debugging}) {
        if (box)
            rebuildOn(box);
    }
    rebuildOn(control<QPushButton>(QStringLiteral("Command2")));
    connect(control<QPushButton>(QStringLiteral("Command4")), &QPushButton::clicked, this,
            [this] { browseSource(); });
    connect(control<QPushButton>(QStringLiteral("Command5")), &QPushButton::clicked, this,
            [this] { browseClassPath(); });
    connect(control<QPushButton>(QStringLiteral("Command3")), &QPushButton::clicked, this,
            [this] { browseOutput(); });
    connect(compileButton, &QPushButton::clicked, this, &CompileDialog::compile);
    connect(pasteCompile, &QPushButton::clicked, this, &CompileDialog::consolePaste);
    connect(control<QPushButton>(QStringLiteral("Command7")), &QPushButton::clicked, this,
            [] { KillJvcBatchWindow(); });
    connect(control<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this,
            &QDialog::reject);

    m_sourcePath->setText(documentTitle);
}

void CompileDialog::fillCommonOptions(CompileOptions &o, const QString &kitPath)
{
    deriveFromDocument(m_sourcePath->text(), {.fileName = m_file, .directory = m_sourceDir});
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

void CompileDialog::compile()
{
    // The command as last built: "Compile" does not rebuild it first.
    runTool(*this, {.command = m_command->text(),
                    .directory = m_sourceDir->text(),
                    .progressStep = m_style.progressStep,
                    .progressMargin = m_style.progressMargin,
                    .after = AfterTool::CloseAndShowResults,
                    .wait = ToolWait::RunToolAndWait});
}

void CompileDialog::consolePaste()
{
    QPointer<CompileDialog> self(this);
    setRunning(true);
    ConsolePaste run;
    run.command = m_command->text();
    run.directory = m_sourceDir->text();
    run.fileName = m_file->text();
    run.progressBar = progressBar();
    run.titleBox = m_consoleTitle;
    run.caller = this;
    run.showLength = m_style.consolePasteShowsLength;
    run.boxTitle = messageTitle();
    RunConsolePaste(run);
    if (self)
        setRunning(false);
}

} // namespace corvane
