// SPDX-License-Identifier: MIT
#include "tools/headerdialogs.h"

#include "platform/filestamp.h"
#include "platform/paths.h"
#include "tools/core/headercommands.h"
#include "tools/core/toolfiles.h"
#include "tools/resultswindow.h"
#include "tools/serverpaths.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace corvane {

namespace {

using Kind = ToolControl::Kind;

constexpr int FieldWidth = 320;
constexpr int BrowseLeft = 344;
constexpr int BrowseWidth = 94;

// Every directory picker of these dialogs carries this caption, also those
// for the output and temporary directories.
const QString PickerCaption = QStringLiteral("Set Classpath Directory");
const QString OutputFileFilter = QStringLiteral("All|*.*");

QString help(const char *text)
{
    return QString::fromUtf8(text);
}

ToolControl checkBox(const char *name, const char *caption, int y, std::optional<QString> tip,
                     bool ticked = false)
{
    return {Kind::CheckBox,          QLatin1String(name), QLatin1String(caption),
            {12, y, FieldWidth, 22}, std::move(tip),      ticked};
}

ToolControl field(const char *name, int y, std::optional<QString> tip = std::nullopt)
{
    return {Kind::Field, QLatin1String(name), {}, {12, y, FieldWidth, 24}, std::move(tip)};
}

ToolControl browse(const char *name, int y, std::optional<QString> tip = std::nullopt)
{
    return {Kind::Button,
            QLatin1String(name),
            QStringLiteral("Browse"),
            {BrowseLeft, y - 1, BrowseWidth, 26},
            std::move(tip)};
}

// A parked scratch field. It starts empty, so that a document without a
// directory leaves the directories derived from it empty.
ToolControl scratch(const QString &name)
{
    return {Kind::Field, name, {}};
}

} // namespace

HeaderDialog::HeaderDialog(const Style &style, const KitSettings &kit, QWidget *parent)
    : ToolDialog(toolEntry(style.tool), QSize(Width, style.height), kit, parent), m_style(style)
{
    if (style.progressOnTop) {
        addControl({Kind::ProgressBar, QStringLiteral("ProgressBar1"), {}, {12, 6, 426, 14}});
    }
}

int HeaderDialog::addSharedControls(int y)
{
    const QString switchHelp = help("Use the box below to place all resulting headers or stubs "
                                    "into specified file.");
    const ToolControl controls[] = {
        {Kind::Label, QStringLiteral("Label1"), QStringLiteral("ClassName"), {12, y, 200, 20}},
        field("Text1", y + 22, help("Class name without the .class extension.")),
        checkBox("Check1(0)", "Verbose Output", y + 52,
                 help("Print the status of generated files to standard output."),
                 m_style.switchesTicked),
        checkBox("Check1(1)", "Classpath", y + 76,
                 help("Use box below to specify path directory to look for javah class files."),
                 m_style.switchesTicked),
        field("Text2", y + 100,
              help("Use directory to look for  Class files. Multiple directories should be "
                   "separated by colons")),
        browse("Command1", y + 100, help("Browse for classpath")),
        {Kind::CheckBox, QStringLiteral("Check1(2)"), m_style.outputFileCaption,
         QRect(12, y + 130, FieldWidth, 22), switchHelp},
        field("Text3", y + 154, help("Where to place resulting class header or stubs files")),
        browse("Command2", y + 154, help("Browse for Output filename and path")),
    };
    addControls(controls);
    m_className = control<QLineEdit>(QStringLiteral("Text1"));
    m_classPath = control<QLineEdit>(QStringLiteral("Text2"));
    m_outputFile = control<QLineEdit>(QStringLiteral("Text3"));
    m_verbose = control<QCheckBox>(QStringLiteral("Check1(0)"));
    m_setClassPath = control<QCheckBox>(QStringLiteral("Check1(1)"));
    m_setOutputFile = control<QCheckBox>(QStringLiteral("Check1(2)"));
    return y + 184;
}

void HeaderDialog::addFoot(int y)
{
    const ToolControl controls[] = {
        {Kind::Button,
         QStringLiteral("Command3"),
         QStringLiteral("OK"),
         {12, y, 100, 28},
         help("Create Header File")},
        {Kind::Button,
         QStringLiteral("Command4"),
         m_style.cancelCaption,
         {124, y, 110, 28},
         help("Return to Editor")},
        {Kind::HelpLabel, QStringLiteral("Label2"), {}, {12, y + 36, 426, 36}},
    };
    addControls(controls);
    if (!m_style.progressOnTop) {
        addControl({Kind::ProgressBar, QStringLiteral("ProgressBar1"), {}, {12, y + 78, 426, 16}});
    }
    // Scratch fields and program-only buttons, out of the user's sight.
    const ToolControl parked[] = {
        scratch(QStringLiteral("Text6")),
        scratch(QStringLiteral("Text4")),
        {Kind::Button, QStringLiteral("Command5"), QStringLiteral("Create Command String")},
        {Kind::Button, QStringLiteral("Command6"), QStringLiteral("Create dir info")},
    };
    addControls(parked);
    m_documentPath = control<QLineEdit>(QStringLiteral("Text6"));
    m_command = control<QLineEdit>(QStringLiteral("Text4"));
}

void HeaderDialog::loadDocument(const QString &documentTitle)
{
    auto *ok = control<QPushButton>(QStringLiteral("Command3"));
    setRunButtons({ok});
    connect(ok, &QPushButton::clicked, this, [this] { createHeader(); });
    connect(control<QPushButton>(QStringLiteral("Command4")), &QPushButton::clicked, this,
            &QDialog::reject);
    connect(control<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this,
            [this] { browseClassPath(); });
    connect(control<QPushButton>(QStringLiteral("Command2")), &QPushButton::clicked, this,
            [this] { browseOutputFile(); });
    connect(control<QPushButton>(QStringLiteral("Command6")), &QPushButton::clicked, this,
            [this] { fillFields(); });
    rebuildOn(control<QPushButton>(QStringLiteral("Command5")));
    // The command follows every switch and field.
    for (QCheckBox *box : findChildren<QCheckBox *>())
        rebuildOn(box);
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        if (edit != m_command && edit != m_documentPath)
            rebuildOn(edit);
    }

    m_documentPath->setText(documentTitle);
    fillFields();
    finishLoad();
}

RunResult HeaderDialog::runHeaderTool()
{
    rebuild();
    update();
    return runTool(*this, {.command = m_command->text(),
                           .directory = runDirectory(),
                           .progressStep = m_style.progressStep,
                           .progressMargin = m_style.progressMargin,
                           .after = AfterTool::CloseAndShowResults,
                           .wait = ToolWait::RunToolAndWait});
}

void HeaderDialog::createHeader()
{
    runHeaderTool();
}

// ---------------------------------------------------------------------------

MsdkHeaderDialog::MsdkHeaderDialog(const QString &documentTitle, const KitSettings &kit,
                                   QWidget *parent)
    : HeaderDialog({.tool = Tool::MsdkHeader,
                    .height = 320,
                    .outputFileCaption = QStringLiteral("Output File Name"),
                    .cancelCaption = QStringLiteral("Cancel"),
                    .switchesTicked = false,
                    .progressOnTop = true,
                    .progressStep = 1,
                    .progressMargin = 10},
                   kit, parent)
{
    const int y = addSharedControls(26);
    addControl(checkBox("Check1(3)", "No Logo", y,
                        help("(Microsoft)  Suppresses the copyright message.")));
    addFoot(y + 30);
    addControl(scratch(QStringLiteral("Text8")));
    addControl(scratch(QStringLiteral("Text7")));
    m_noLogo = control<QCheckBox>(QStringLiteral("Check1(3)"));
    m_shortPath = control<QLineEdit>(QStringLiteral("Text8"));
    m_shortDirectory = control<QLineEdit>(QStringLiteral("Text7"));
    loadDocument(documentTitle);
}

void MsdkHeaderDialog::fillFields()
{
    deriveFromDocument(
        m_documentPath->text(),
        {.className = m_className, .shortPath = m_shortPath, .shortDirectory = m_shortDirectory});
    // The class path ends up as the document's short directory.
    setField(m_classPath, m_shortDirectory->text());
}

template <typename Options> Options HeaderDialog::sharedOptions(const QString &kitPath) const
{
    Options o;
    o.kitPath = kitPath;
    o.className = m_className->text();
    o.verbose = m_verbose->isChecked();
    o.setClassPath = m_setClassPath->isChecked();
    o.classPath = m_classPath->text();
    o.setOutputFile = m_setOutputFile->isChecked();
    o.outputFile = m_outputFile->text();
    o.resultsFile = toolOutputFile();
    return o;
}

void MsdkHeaderDialog::buildCommand()
{
    MsjavahOptions o = sharedOptions<MsjavahOptions>(kit().MSDKPath);
    o.noLogo = m_noLogo->isChecked();
    setField(m_command, buildMsjavahCommand(o));
}

void MsdkHeaderDialog::browseClassPath()
{
    pickDirectory(PickerCaption, m_classPath);
}

void MsdkHeaderDialog::browseOutputFile()
{
    if (const auto path = pickFile(this, OutputFileFilter))
        m_outputFile->setText(*path);
}

QString MsdkHeaderDialog::runDirectory() const
{
    return m_shortDirectory->text();
}

// ---------------------------------------------------------------------------

JdkHeaderDialog::JdkHeaderDialog(const QString &documentTitle, const KitSettings &kit,
                                 QWidget *parent)
    : HeaderDialog({.tool = Tool::JdkHeader,
                    .height = 428,
                    .outputFileCaption = QStringLiteral("Output FileName"),
                    .cancelCaption = QStringLiteral("Cancel/Exit"),
                    .switchesTicked = true,
                    .progressOnTop = false,
                    .progressStep = 100,
                    .progressMargin = 100},
                   kit, parent)
{
    const QString switchHelp = help("Use the box below to place all resulting headers or stubs "
                                    "into specified file.");
    const int y = addSharedControls(10);
    const ToolControl controls[] = {
        checkBox("Check1(4)", "Output File Directory", y, switchHelp),
        field("Text7", y + 24),
        browse("Command8", y + 24),
        checkBox("Check1(5)", "Produce Stubs instead of header files", y + 54, switchHelp),
        checkBox("Check1(6)", "Use This Directory for Temp Files", y + 78, switchHelp),
        field("Text8", y + 102),
        browse("Command9", y + 102),
    };
    addControls(controls);
    addFoot(y + 132);
    for (const char *name : {"Text13(0)", "Text13(1)", "Text14(0)", "Text14(1)", "Text14(2)",
                             "Text10(0)", "Text10(1)", "Text10(2)", "Text11(0)", "Text11(1)",
                             "Text11(2)", "Text12(0)", "Text12(1)", "Text12(2)"})
        addControl(scratch(QLatin1String(name)));
    m_setOutputDirectory = control<QCheckBox>(QStringLiteral("Check1(4)"));
    m_stubs = control<QCheckBox>(QStringLiteral("Check1(5)"));
    m_setTempDirectory = control<QCheckBox>(QStringLiteral("Check1(6)"));
    m_outputDirectory = control<QLineEdit>(QStringLiteral("Text7"));
    m_tempDirectory = control<QLineEdit>(QStringLiteral("Text8"));
    connect(control<QPushButton>(QStringLiteral("Command8")), &QPushButton::clicked, this,
            &JdkHeaderDialog::browseOutputDirectory);
    connect(control<QPushButton>(QStringLiteral("Command9")), &QPushButton::clicked, this,
            &JdkHeaderDialog::browseTempDirectory);
    loadDocument(documentTitle);
}

void JdkHeaderDialog::fillFields()
{
    const QString path = m_documentPath->text();
    auto *shortDir = control<QLineEdit>(QStringLiteral("Text14(1)"));
    deriveFromDocument(path, {.className = m_className,
                              .shortPath = control<QLineEdit>(QStringLiteral("Text13(0)")),
                              .shortDirectory = control<QLineEdit>(QStringLiteral("Text13(1)"))});
    deriveFromDocument(path, {.shortPath = control<QLineEdit>(QStringLiteral("Text14(0)")),
                              .shortDirectory = shortDir});
    const JavahDerived d =
        deriveJavahFields(m_className->text(), shortDir->text(), kit().JSDKClsPath);
    setField(control<QLineEdit>(QStringLiteral("Text14(2)")), d.directory);
    setField(m_classPath, d.classPath);
    setField(m_outputDirectory, d.directory);
    setField(m_outputFile, d.outputFile);
    update();
}

void JdkHeaderDialog::buildCommand()
{
    JavahOptions o = sharedOptions<JavahOptions>(kit().JSDKPath);
    o.setOutputDirectory = m_setOutputDirectory->isChecked();
    o.outputDirectory = m_outputDirectory->text();
    o.stubs = m_stubs->isChecked();
    o.setTempDirectory = m_setTempDirectory->isChecked();
    o.tempDirectory = m_tempDirectory->text();
    setField(m_command, buildJavahCommand(o));
}

void JdkHeaderDialog::browseClassPath()
{
    auto *shortDir = control<QLineEdit>(QStringLiteral("Text14(1)"));
    auto *picked = control<QLineEdit>(QStringLiteral("Text10(1)"));
    if (!pickShortDirectory(PickerCaption, shortDir, picked,
                            control<QLineEdit>(QStringLiteral("Text10(0)"))))
        return;
    setField(control<QLineEdit>(QStringLiteral("Text10(2)")), picked->text());
    const JavahDerived d = deriveJavahFields({}, shortDir->text(), kit().JSDKClsPath);
    setField(control<QLineEdit>(QStringLiteral("Text14(2)")), d.directory);
    setField(m_classPath, d.classPath);
}

void JdkHeaderDialog::browseOutputFile()
{
    const auto path = pickFile(this, OutputFileFilter);
    if (!path)
        return;
    const auto name = serverFileName(*path);
    if (!name)
        return;
    m_outputFile->setText(*name);
    if (const auto dir = serverFilePath(ShortPath(*path)))
        m_outputDirectory->setText(*dir);
}

void JdkHeaderDialog::browseOutputDirectory()
{
    auto *picked = control<QLineEdit>(QStringLiteral("Text11(0)"));
    if (!pickDirectory(PickerCaption, picked))
        return;
    auto *shortForm = control<QLineEdit>(QStringLiteral("Text11(1)"));
    shortForm->setText(ShortPath(picked->text()));
    setField(control<QLineEdit>(QStringLiteral("Text11(2)")), shortForm->text());
    m_outputDirectory->setText(shortForm->text());
}

void JdkHeaderDialog::browseTempDirectory()
{
    auto *withSlash = control<QLineEdit>(QStringLiteral("Text12(2)"));
    if (!pickShortDirectory(PickerCaption, withSlash,
                            control<QLineEdit>(QStringLiteral("Text12(1)")),
                            control<QLineEdit>(QStringLiteral("Text12(0)"))))
        return;
    m_tempDirectory->setText(withSlash->text());
}

QString JdkHeaderDialog::runDirectory() const
{
    return control<QLineEdit>(QStringLiteral("Text13(1)"))->text();
}

void JdkHeaderDialog::createHeader()
{
    // Everything the copy needs is taken now: the dialog is gone once the
    // run has ended. A relative output directory names one below the
    // directory javah ran in.
    const QString header =
        QDir(runDirectory())
            .filePath(generatedHeaderPath(m_outputDirectory->text(), m_outputFile->text()));
    const FileStamp before = fileStamp(header);
    const QString results = toolOutputFile();
    const RunResult result = runHeaderTool();
    if (result.outcome == RunOutcome::Finished && copyHeaderToResults(header, before, results))
        ResultsWindow::showRunResults(result.workDir, result.tool.value_or(ToolOutcome{}));
}

} // namespace corvane
