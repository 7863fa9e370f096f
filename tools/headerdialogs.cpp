// SPDX-License-Identifier: MIT
#include "tools/headerdialogs.h"

#include "platform/filestamp.h"
#include "platform/paths.h"
#include "tools/core/headercommands.h"
#include "tools/core/kittools.h"
#include "tools/core/toolfiles.h"
#include "tools/kitlookup.h"
#include "tools/resultswindow.h"
#include "tools/serverpaths.h"
#include "uicommon/commondialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

namespace corvane {

using namespace controls;

namespace {

// Fields start at x 12 and are 320 wide, ending at 332. Browse buttons sit 12 pixels further on,
// at 344, and are 94 wide.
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

// Check boxes are 22 high in the field column; ticked sets the initial state.
CheckBox checkBox(const char *name, const char *caption, int y, Help tip, bool ticked = false)
{
    return {QLatin1String(name),
            QLatin1String(caption),
            {12, y, FieldWidth, 22},
            std::move(tip),
            ticked};
}

Field field(const char *name, int y, Help tip = std::nullopt)
{
    return {QLatin1String(name), {}, {12, y, FieldWidth, 24}, std::move(tip)};
}

// The button starts 1 pixel above the field at y and is 26 high, so it overhangs the 24-high field
// by a pixel on each side.
Button browse(const char *name, int y, Help tip = std::nullopt)
{
    return {QLatin1String(name),
            QStringLiteral("Browse"),
            {BrowseLeft, y - 1, BrowseWidth, 26},
            std::move(tip)};
}

// A parked scratch field. It starts empty, so that a document without a
// directory leaves the directories derived from it empty.
Field scratch(const QString &name)
{
    return {name};
}

} // namespace

// A style with progressOnTop gets its progress bar here, above everything; otherwise addFoot
// places it under the help area.
HeaderDialog::HeaderDialog(const Style &style, const KitSettings &kit, QWidget *parent)
    : ToolDialog(toolEntry(style.tool), QSize(Width, style.height), kit, parent), m_style(style)
{
    if (style.progressOnTop) {
        addControl(Progress{QStringLiteral("ProgressBar1"), {12, 6, 426, 14}});
    }
}

// Lays out the class name, the switches, the class path row and the output file row from y down.
// It returns the first free y, which is y + 184: the output file field at y + 154 plus its
// 30-pixel row.
int HeaderDialog::addSharedControls(int y)
{
    const QString switchHelp = help("Use the box below to place all resulting headers or stubs "
                                    "into specified file.");
    addControl(Label{QStringLiteral("Label1"), QStringLiteral("ClassName"), {12, y, 200, 20}});
    m_className =
        addControl(field("Text1", y + 22, help("Class name without the .class extension.")));
    m_verbose = addControl(checkBox("Check1(0)", "Verbose Output", y + 52,
                                    help("Print the status of generated files to standard output."),
                                    m_style.switchesTicked));
    m_setClassPath = addControl(
        checkBox("Check1(1)", "Classpath", y + 76,
                 help("Use box below to specify path directory to look for javah class files."),
                 m_style.switchesTicked));
    m_classPath = addControl(field("Text2", y + 100,
                                   help("Use directory to look for  Class files. Multiple "
                                        "directories should be separated by colons")));
    addControl(browse("Command1", y + 100, help("Browse for classpath")),
               [this] { browseClassPath(); });
    // Built directly rather than through checkBox because its caption comes from the style.
    m_setOutputFile = addControl(CheckBox{QStringLiteral("Check1(2)"), m_style.outputFileCaption,
                                          QRect(12, y + 130, FieldWidth, 22), switchHelp});
    m_outputFile = addControl(
        field("Text3", y + 154, help("Where to place resulting class header or stubs files")));
    addControl(browse("Command2", y + 154, help("Browse for Output filename and path")),
               [this] { browseOutputFile(); });
    return y + 184;
}

void HeaderDialog::addFoot(int y)
{
    // OK runs createHeader and is the run button that loadDocument registers.
    m_ok = addControl(Button{QStringLiteral("Command3"),
                             QStringLiteral("OK"),
                             {12, y, 100, 28},
                             help("Create Header File")},
                      [this] { createHeader(); });
    addControl(Button{QStringLiteral("Command4"),
                      m_style.cancelCaption,
                      {124, y, 110, 28},
                      help("Return to Editor")},
               [this] { reject(); });
    // The help area sits 36 below the buttons. With the progress bar under it the foot takes 94
    // pixels: in the 428-high JDK dialog the foot starts at 326 and the bar ends at 420.
    m_helpArea = addControl(HelpArea{QStringLiteral("Label2"), {12, y + 36, 426, 36}});
    if (!m_style.progressOnTop)
        addControl(Progress{QStringLiteral("ProgressBar1"), {12, y + 78, 426, 16}});
    // Scratch fields and program-only buttons, out of the user's sight.
    m_documentPath = addControl(scratch(QStringLiteral("Text6")));
    m_command = addControl(scratch(QStringLiteral("Text4")));
    // Command5 gets no click handler here; loadDocument passes it to rebuildOn.
    m_builder =
        addControl(Button{QStringLiteral("Command5"), QStringLiteral("Create Command String")});
    // Command6 re-derives the fields from the document path.
    addControl(Button{QStringLiteral("Command6"), QStringLiteral("Create dir info")},
               [this] { fillFields(); });
}

// Must run after every control is added, as both subclass constructors do last: findChildren only
// sees widgets that already exist.
void HeaderDialog::loadDocument(const QString &documentTitle)
{
    setRunButtons({m_ok});
    rebuildOn(m_builder);
    // The command follows every switch and field.
    for (QCheckBox *box : findChildren<QCheckBox *>())
        rebuildOn(box);
    // The command field is left out because a rebuild writes it. The document path is left out
    // because it is the source fillFields derives from.
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        if (edit != m_command && edit != m_documentPath)
            rebuildOn(edit);
    }

    // The title goes into its scratch field before fillFields reads it; finishLoad follows once
    // the fields hold their values.
    m_documentPath->setText(documentTitle);
    fillFields();
    finishLoad();
}

RunResult HeaderDialog::runHeaderTool()
{
    // The command is rebuilt from the current fields just before the run, so the run uses the
    // fields as they are now.
    rebuild();
    update();
    // Once this returns, CloseAndShowResults may have closed the dialog, so callers take what they
    // need beforehand.
    return runTool(*this, {.command = m_command->text(),
                           .directory = runDirectory(),
                           .progressStep = m_style.progressStep,
                           .progressMargin = m_style.progressMargin,
                           .after = AfterTool::CloseAndShowResults,
                           .wait = ToolWait::RunToolAndWait});
}

void HeaderDialog::createHeader()
{
    // The result is not looked at here: CloseAndShowResults has the run itself show the output.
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
    // Shared rows start at 26, below the top progress bar, and end at 210. No Logo takes 210 and
    // the foot starts at 240, so the help area ends at 312 in the 320-high dialog.
    const int y = addSharedControls(26);
    m_noLogo = addControl(checkBox("Check1(3)", "No Logo", y,
                                   help("(Microsoft)  Suppresses the copyright message.")));
    addFoot(y + 30);
    // These scratch fields must exist before loadDocument, whose fillFields writes them.
    m_shortPath = addControl(scratch(QStringLiteral("Text8")));
    m_shortDirectory = addControl(scratch(QStringLiteral("Text7")));
    loadDocument(documentTitle);
}

void MsdkHeaderDialog::fillFields()
{
    // Fills the class name and the document's short path and short directory from the document
    // path.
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
    // The first kit's path heads the command, and No Logo is its only switch of its own.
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
    // A cancelled pick leaves the output file as it was.
    if (const auto path = pickFileToWrite(this, OutputFileFilter))
        m_outputFile->setText(*path);
}

QString MsdkHeaderDialog::runDirectory() const
{
    // The run happens in the document's short directory, the same one fillFields puts in the class
    // path.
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
                   kit, parent),
      m_javacHeaders(javacStandsInForJavah(kit, currentToolLookup()))
{
    const QString switchHelp = help("Use the box below to place all resulting headers or stubs "
                                    "into specified file.");
    // Shared rows start at 10 and end at 194. The JDK rows follow down to the field at 296, and
    // the foot starts at 326.
    const int y = addSharedControls(10);
    m_setOutputDirectory =
        addControl(checkBox("Check1(4)", "Output File Directory", y, switchHelp));
    m_outputDirectory = addControl(field("Text7", y + 24));
    addControl(browse("Command8", y + 24), [this] { browseOutputDirectory(); });
    m_stubs = addControl(
        checkBox("Check1(5)", "Produce Stubs instead of header files", y + 54, switchHelp));
    m_setTempDirectory =
        addControl(checkBox("Check1(6)", "Use This Directory for Temp Files", y + 78, switchHelp));
    m_tempDirectory = addControl(field("Text8", y + 102));
    addControl(browse("Command9", y + 102), [this] { browseTempDirectory(); });
    addFoot(y + 132);
    // Parked scratch fields are named from a base and an index, e.g. Text13(0).
    const auto parked = [this](const char *name, int index) {
        return addControl(scratch(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index)));
    };
    // [0] holds the document's short path and [1] its short directory, which runDirectory returns.
    for (int i = 0; i < 2; ++i)
        m_documentShort[size_t(i)] = parked("Text13", i);
    // [0] and [1] take the short path and short directory, and [2] takes the derived directory.
    for (int i = 0; i < 3; ++i)
        m_classDirectory[size_t(i)] = parked("Text14", i);
    if (m_javacHeaders) {
        // Said where the user looks first, and again over the background.
        const QString note = help("This JDK has no javah: \"javac -h\" stands in for javah and "
                                  "writes the same headers.");
        m_helpArea->setText(note);
        setBackgroundHelp(note);
    }
    // Each picker gets three parked fields: Text10 for the class path, Text11 for the output
    // directory and Text12 for the temporary directory.
    for (auto [name, forms] :
         {std::pair{"Text10", &m_classPathPick}, std::pair{"Text11", &m_outputPick},
          std::pair{"Text12", &m_tempPick}}) {
        for (int i = 0; i < 3; ++i)
            (*forms)[size_t(i)] = parked(name, i);
    }
    loadDocument(documentTitle);
}

void JdkHeaderDialog::fillFields()
{
    // The document path is derived twice. The first pass fills the class name and m_documentShort;
    // the second fills m_classDirectory, whose short directory feeds deriveJavahFields.
    const QString path = m_documentPath->text();
    QLineEdit *shortDir = m_classDirectory[1];
    deriveFromDocument(path, {.className = m_className,
                              .shortPath = m_documentShort[0],
                              .shortDirectory = m_documentShort[1]});
    deriveFromDocument(path, {.shortPath = m_classDirectory[0], .shortDirectory = shortDir});
    // The derived directory fills both the class directory and the output directory.
    const JavahDerived d =
        deriveJavahFields(m_className->text(), shortDir->text(), kit().JSDKClsPath);
    setField(m_classDirectory[2], d.directory);
    setField(m_classPath, d.classPath);
    setField(m_outputDirectory, d.directory);
    setField(m_outputFile, d.outputFile);
    update();
}

JavahOptions JdkHeaderDialog::javahOptions() const
{
    // JDK runs take the JDK path and add the output directory, stubs and temporary directory
    // switches.
    JavahOptions o = sharedOptions<JavahOptions>(kit().JSDKPath);
    o.setOutputDirectory = m_setOutputDirectory->isChecked();
    o.outputDirectory = m_outputDirectory->text();
    o.stubs = m_stubs->isChecked();
    o.setTempDirectory = m_setTempDirectory->isChecked();
    o.tempDirectory = m_tempDirectory->text();
    return o;
}

void JdkHeaderDialog::buildCommand()
{
    if (m_javacHeaders) {
        JavacHeaderOptions o;
        // The javah options are copied into the base part, so both command forms share every
        // switch.
        static_cast<JavahOptions &>(o) = javahOptions();
        // Until a run makes the class files' own directory inside the chosen
        // directory for temporary files, the command names that directory.
        const QString temp = javacTempDirectory(o);
        o.scratchDirectory = !m_runScratch.isEmpty() ? m_runScratch
                             : !temp.isEmpty()       ? temp
                                                     : toolScratchDirectory();
        // Only the file name is given, since the run happens in the document's short directory.
        o.sourceFile = QFileInfo(m_documentPath->text()).fileName();
        setField(m_command, buildJavacHeaderCommand(o));
        return;
    }
    setField(m_command, buildJavahCommand(javahOptions()));
}

void JdkHeaderDialog::browseClassPath()
{
    QLineEdit *shortDir = m_classDirectory[1];
    QLineEdit *picked = m_classPathPick[1];
    // A cancelled pick leaves every field as it was.
    if (!pickShortDirectory(PickerCaption, shortDir, picked, m_classPathPick[0]))
        return;
    setField(m_classPathPick[2], picked->text());
    // With an empty class name only the directory and the class path are re-derived; the output
    // file is not touched.
    const JavahDerived d = deriveJavahFields({}, shortDir->text(), kit().JSDKClsPath);
    setField(m_classDirectory[2], d.directory);
    setField(m_classPath, d.classPath);
}

void JdkHeaderDialog::browseOutputFile()
{
    const auto path = pickFileToWrite(this, OutputFileFilter);
    if (!path)
        return;
    // When the chosen path yields no file name nothing changes. The output directory is set only
    // when serverFilePath yields one.
    const auto name = serverFileName(*path);
    if (!name)
        return;
    m_outputFile->setText(*name);
    if (const auto dir = serverFilePath(ShortPathOfName(*path)))
        m_outputDirectory->setText(*dir);
}

void JdkHeaderDialog::browseOutputDirectory()
{
    QLineEdit *picked = m_outputPick[0];
    if (!pickDirectory(PickerCaption, picked))
        return;
    QLineEdit *shortForm = m_outputPick[1];
    // The short form goes to [1], to [2] and to the output directory field.
    shortForm->setText(ShortPath(picked->text()));
    setField(m_outputPick[2], shortForm->text());
    m_outputDirectory->setText(shortForm->text());
}

void JdkHeaderDialog::browseTempDirectory()
{
    QLineEdit *withSlash = m_tempPick[2];
    // The first field passed, [2], holds what is copied into the temporary directory field.
    if (!pickShortDirectory(PickerCaption, withSlash, m_tempPick[1], m_tempPick[0]))
        return;
    m_tempDirectory->setText(withSlash->text());
}

QString JdkHeaderDialog::runDirectory() const
{
    return m_documentShort[1]->text();
}

void JdkHeaderDialog::createHeaderWithJavac()
{
    const JavahOptions o = javahOptions();
    // A non-empty refusal stops everything before any directory is made or run.
    if (const QString refusal = javacHeaderRefusal(o); !refusal.isEmpty()) {
        QMessageBox::warning(this, messageTitle(), refusal);
        return;
    }
    // javac -h names the header after the class; a name the user chose is
    // given to it afterwards. Paths are taken from the directory the run
    // happens in, as javac takes them.
    const QDir runDir(runDirectory());
    const QString headerDir = runDir.filePath(javacHeaderDirectory(o));
    const QString name = javacHeaderName(o);
    const QString chosen = name.isEmpty() ? QString() : QDir(headerDir).filePath(name);
    // The header directory and the chosen file are stamped before the run, for comparison once
    // javac has written.
    const HeaderStamps before = headerStamps(headerDir);
    const FileStamp chosenBefore = chosen.isEmpty() ? FileStamp{} : fileStamp(chosen);
    // Taken before the run, after which the dialog may be gone.
    const QString results = toolOutputFile();

    // The class files javac writes on the way stand for javah's temporary
    // files: they go into a directory of their own, removed after the run.
    // With a directory for temporary files chosen, that one is made inside
    // it (never the chosen directory itself, which may hold the user's own
    // files); else the IDE's scratch directory serves.
    std::optional<QTemporaryDir> ownScratch;
    QDir scratch(toolScratchDirectory());
    if (const QString temp = javacTempDirectory(o); !temp.isEmpty()) {
        // QTemporaryDir replaces the XXXXXX with a unique suffix. It removes the directory and its
        // contents when ownScratch goes out of scope at the end of this method.
        ownScratch.emplace(
            QDir(runDir.filePath(temp)).filePath(QStringLiteral("corvane-classes-XXXXXX")));
        if (!ownScratch->isValid()) {
            QMessageBox::warning(
                this, messageTitle(),
                QStringLiteral("Nothing was run: the directory for temporary files \"%1\" "
                               "cannot take javac's class files: %2\n\nChoose another "
                               "directory, or untick \"Use This Directory for Temp Files\".")
                    .arg(temp, ownScratch->errorString()));
            return;
        }
        // While m_runScratch is set, the rebuild inside runHeaderTool names this directory in the
        // command.
        m_runScratch = ownScratch->path();
    } else {
        // The shared scratch directory is emptied and made afresh, so no class files from an
        // earlier run are left in it.
        scratch.removeRecursively();
        QDir().mkpath(scratch.path());
    }
    // The run may delete the dialog, so the member is cleared only through the guarded pointer.
    // Everything used afterwards is a local.
    const QPointer<JdkHeaderDialog> self(this);
    const RunResult result = runHeaderTool();
    if (self)
        self->m_runScratch.clear();
    if (!ownScratch)
        scratch.removeRecursively();
    // Only a finished run goes on to look for the header.
    if (result.outcome != RunOutcome::Finished)
        return;
    QString header = writtenJavacHeader(headerDir, o.className, before);
    if (header.isEmpty())
        return;
    // The header's earlier stamp is looked up by its file name. Once it is moved to the chosen
    // name, the chosen file's earlier stamp is used instead.
    FileStamp headerBefore = before.value(QFileInfo(header).fileName());
    if (!chosen.isEmpty()) {
        // When the move fails, nothing is copied to the results.
        if (!moveHeaderTo(header, chosen))
            return;
        header = chosen;
        headerBefore = chosenBefore;
    }
    if (copyHeaderToResults(header, headerBefore, results))
        ResultsWindow::showRunResults(result.workDir, result.tool.value_or(ToolOutcome{}));
}

void JdkHeaderDialog::createHeader()
{
    if (m_javacHeaders) {
        createHeaderWithJavac();
        return;
    }
    // Everything the copy needs is taken now: the dialog is gone once the
    // run has ended. A relative output directory names one below the
    // directory javah ran in.
    const QString header =
        QDir(runDirectory())
            .filePath(generatedHeaderPath(m_outputDirectory->text(), m_outputFile->text()));
    // The header's stamp is taken before the run and handed to copyHeaderToResults along with the
    // results file.
    const FileStamp before = fileStamp(header);
    const QString results = toolOutputFile();
    const RunResult result = runHeaderTool();
    // Results are shown only when the run finished and the copy succeeded.
    if (result.outcome == RunOutcome::Finished && copyHeaderToResults(header, before, results))
        ResultsWindow::showRunResults(result.workDir, result.tool.value_or(ToolOutcome{}));
}

} // namespace corvane
