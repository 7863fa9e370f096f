#include "tools/compiledialog.h"

#include "tools/core/compilecommands.h"

#include "app/common/ui.h"
#include "tools/consolepaste.h"
#include "tools/controlnames.h"
#include "tools/core/toolfiles.h"
#include "tools/helplabel.h"
#include "tools/serverpaths.h"
#include "tools/toolrunner.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace corvane {

namespace {

QLineEdit *lineEdit(QWidget *parent, const QString &name, const QString &text = {})
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QCheckBox *checkBox(QWidget *parent, int index, const QString &caption, bool ticked)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QStringLiteral("Check1(%1)").arg(index));
    box->setChecked(ticked);
    return box;
}

} // namespace

CompileDialog::CompileDialog(const QString &documentTitle, const Style &style, QWidget *parent)
    : QDialog(parent), m_style(style)
{
    setWindowTitle(style.caption);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Width, Height);

    auto *fileLabel = new QLabel(style.fileLabel, this);
    fileLabel->setObjectName(QStringLiteral("Label2"));
    fileLabel->setGeometry(12, 14, 40, 20);
    m_file = lineEdit(this, QStringLiteral("Text1(0)"));
    m_file->setGeometry(56, 12, 280, 24);
    auto *browseSourceButton = button(this, QStringLiteral("Command4"), QStringLiteral("Browse"));
    browseSourceButton->setGeometry(348, 11, 90, 26);

    m_setClassPath = checkBox(this, 1, QStringLiteral("Set ClassPath"), false);
    m_setClassPath->setGeometry(12, 44, 320, 22);
    m_classPath = lineEdit(this, QStringLiteral("Text1(2)"));
    m_classPath->setGeometry(12, 68, 324, 24);
    auto *browseClassPathButton =
        button(this, QStringLiteral("Command5"), QStringLiteral("Browse"));
    browseClassPathButton->setGeometry(348, 67, 90, 26);

    m_outputToDir = checkBox(this, 0, QStringLiteral("Place Output Files in Directory"), false);
    m_outputToDir->setGeometry(12, 100, 320, 22);
    m_outputDir = lineEdit(this, QStringLiteral("Text1(1)"));
    m_outputDir->setGeometry(12, 124, 324, 24);
    auto *browseOutputButton = button(this, QStringLiteral("Command3"), QStringLiteral("Browse"));
    browseOutputButton->setGeometry(348, 123, 90, 26);

    int y = 160;
    m_debugging = checkBox(this, 5, QStringLiteral("Generate Debugging"), true);
    m_debugging->setGeometry(12, y, 230, 22);
    if (style.extensionsSwitch) {
        y += 24;
        m_disableExtensions = checkBox(this, 2, QStringLiteral("Disable Extensions"), true);
        m_disableExtensions->setGeometry(12, y, 230, 22);
    }
    y += 24;
    m_showMessages = checkBox(this, 3, QStringLiteral("Show Messages"), true);
    m_showMessages->setGeometry(12, y, 230, 22);
    y += 24;
    m_optimize = checkBox(this, 4, QStringLiteral("Optimize Code"), true);
    m_optimize->setGeometry(12, y, 230, 22);

    m_compile = button(this, QStringLiteral("Command8"), QStringLiteral("Compile"));
    m_compile->setGeometry(12, 272, 100, 28);
    auto *cancel = button(this, QStringLiteral("Command1"), QStringLiteral("Cancel/Exit"));
    cancel->setGeometry(124, 272, 110, 28);

    m_help = new QLabel(this);
    m_help->setObjectName(QStringLiteral("Label3"));
    m_help->setWordWrap(true);
    m_help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_help->setGeometry(12, 308, 426, 58);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(0, 370, Width, 4);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setGeometry(12, 380, 426, 16);

    // Scratch fields and program-only buttons, out of the user's sight.
    m_sourcePath = lineEdit(this, QStringLiteral("Text3"), QStringLiteral("Text3"));
    park(m_sourcePath, 0);
    m_sourceDir = lineEdit(this, QStringLiteral("Text4"), QStringLiteral("Text4"));
    park(m_sourceDir, 1);
    m_command = lineEdit(this, QStringLiteral("Text2"), QStringLiteral("Text2"));
    park(m_command, 2);
    m_consoleTitle = lineEdit(this, QStringLiteral("Text8"), QStringLiteral("Te"));
    park(m_consoleTitle, 3);
    auto *prepare = button(this, QStringLiteral("Command2"), QStringLiteral("Prepare String"));
    park(prepare, 4);
    m_pasteCompile = button(this, QStringLiteral("Command6"), QStringLiteral("Compile"));
    park(m_pasteCompile, 5);
    auto *kill = button(this, QStringLiteral("Command7"), QStringLiteral("Kill"));
    park(kill, 6);

    m_helpLabel = new HelpLabel(m_help);
    m_helpLabel->setBackgroundHelp(this, QString());
    m_helpLabel->setHelp(m_help, QString());
    m_helpLabel->setHelp(m_file, QStringLiteral("The name of one or more source files."));
    m_helpLabel->setHelp(browseSourceButton,
                         QStringLiteral("Browse for (*.java) file to compile."));
    m_helpLabel->setHelp(m_setClassPath, QStringLiteral("Use the box below to set the current "
                                                        "class path for this compilation."));
    m_helpLabel->setHelp(m_classPath,
                         QStringLiteral("Set the current class path for this compilation."));
    m_helpLabel->setHelp(browseClassPathButton, QStringLiteral("Browse for classpath."));
    m_helpLabel->setHelp(m_outputToDir,
                         QStringLiteral("Use the box below to change the directory where the "
                                        "class files for the current compilation will be "
                                        "stored."));
    m_helpLabel->setHelp(m_outputDir, QStringLiteral("Use this directory instead of the current "
                                                     "directory for output files (.class)"));
    m_helpLabel->setHelp(browseOutputButton,
                         QStringLiteral("Browse for a directory to place output files."));
    m_helpLabel->setHelp(m_debugging,
                         QStringLiteral("Check this box to generates debugging information."));
    if (m_disableExtensions) {
        m_helpLabel->setHelp(
            m_disableExtensions,
            QStringLiteral("Check this box if you plan to port  your applications to other "
                           "environments. This tells the compiler to treat extended keywords as "
                           "simple inentifers and to disable the other microsoft extensions."));
    }
    m_helpLabel->setHelp(m_showMessages, QStringLiteral("Show messages about compilation."));
    m_helpLabel->setHelp(m_optimize, QStringLiteral("Combine optimizing options to produce the "
                                                    "fastest possible program"));
    m_helpLabel->setHelp(cancel, QStringLiteral("Cancel settings and return to editor."));
    m_helpLabel->setHelp(m_pasteCompile, QStringLiteral("Compile class with current settings."));

    const auto rebuild = [this] {
        if (m_building || !m_loaded)
            return;
        buildCommand();
    };
    for (QLineEdit *field : {m_file, m_outputDir, m_classPath})
        connect(field, &QLineEdit::textChanged, this, rebuild);
    for (QCheckBox *box : {m_outputToDir, m_setClassPath, m_disableExtensions, m_showMessages,
                           m_optimize, m_debugging}) {
        if (box)
            connect(box, &QCheckBox::toggled, this, rebuild);
    }
    connect(prepare, &QPushButton::clicked, this, rebuild);
    connect(browseSourceButton, &QPushButton::clicked, this, [this] { browseSource(); });
    connect(browseClassPathButton, &QPushButton::clicked, this, [this] { browseClassPath(); });
    connect(browseOutputButton, &QPushButton::clicked, this, [this] { browseOutput(); });
    connect(m_compile, &QPushButton::clicked, this, &CompileDialog::compile);
    connect(m_pasteCompile, &QPushButton::clicked, this, &CompileDialog::consolePaste);
    connect(kill, &QPushButton::clicked, this, [] { KillJvcBatchWindow(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_sourcePath->setText(documentTitle);
}

void CompileDialog::park(QWidget *control, int row)
{
    control->setGeometry(Width + 20 + (row / 8) * 140, 8 + (row % 8) * 30, 130, 24);
    control->setFocusPolicy(Qt::NoFocus);
}

void CompileDialog::finishLoad()
{
    centreOnMainWindow(this);
    nameControlsByCaptions(this);
    m_loaded = true;
    buildCommand();
}

void CompileDialog::setField(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

void CompileDialog::fillCommonOptions(CompileOptions &o, const QString &kitPath)
{
    if (const auto name = serverFileName(m_sourcePath->text()))
        setField(m_file, *name);
    if (const auto dir = serverFilePath(m_sourcePath->text()))
        setField(m_sourceDir, *dir);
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

QString CompileDialog::chooseSourceFile(const QString &filter)
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("CD1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(QDir::currentPath());
    if (!filter.isEmpty())
        dialog.setNameFilter(qtFileFilter(filter));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

void CompileDialog::setRunning(bool running)
{
    m_compile->setEnabled(!running);
    m_pasteCompile->setEnabled(!running);
}

void CompileDialog::compile()
{
    QPointer<CompileDialog> self(this);
    setRunning(true);
    RunToolAndWait(m_command->text(), m_sourceDir->text(), m_progress, m_style.progressStep,
                   m_style.progressMargin, this);
    if (self)
        setRunning(false);
}

void CompileDialog::consolePaste()
{
    QPointer<CompileDialog> self(this);
    setRunning(true);
    ConsolePaste run;
    run.command = m_command->text();
    run.directory = m_sourceDir->text();
    run.fileName = m_file->text();
    run.progressBar = m_progress;
    run.titleBox = m_consoleTitle;
    run.caller = this;
    run.showLength = m_style.consolePasteShowsLength;
    RunConsolePaste(run);
    if (self)
        setRunning(false);
}

} // namespace corvane
