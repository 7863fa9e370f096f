// SPDX-License-Identifier: MIT
#include "tools/typelibrarydialogs.h"

#include "platform/desktop/process.h"
#include "platform/quorlitclient/quorlitclient.h"
#include "tools/core/convertcommands.h"
#include "tools/core/toolfiles.h"
#include "tools/serverpaths.h"
#include "uicommon/commondialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace corvane {

using namespace controls;

namespace {

// Turns a help text, written as UTF-8, into the QString that each control's help slot takes.
QString help(const char *text)
{
    return QString::fromUtf8(text);
}

// Each visible text field of the converter starts holding this single blank rather than empty
// text.
const QString OneBlank = QStringLiteral(" ");

} // namespace

// Each control given a member pointer of ClassConvertOptions feeds that option; completeOptions
// adds what no control holds, and the builder passed here (buildClassConvertCommand) makes the
// command that convert runs.
ClassConverterDialog::ClassConverterDialog(const QString &documentTitle, const KitSettings &kit,
                                           QWidget *parent)
    : BoundToolDialog(toolEntry(Tool::ClassConverter), QSize(462, 388), kit, parent,
                      buildClassConvertCommand)
{
    // The converter starts empty: nothing is taken from the document.
    Q_UNUSED(documentTitle);
    using O = ClassConvertOptions;
    addControl(Label{u"Label1"_s,
                     u"Name of Type Library (*.tlb, *.ocx, *.olb, *.dll, *.exe)"_s,
                     {12, 10, 438, 20}});
    // Kept because deriveDirectory reads this path and browseTypeLibrary writes it.
    m_typeLibrary = addControl(Field{u"Text1(0)"_s,
                                     OneBlank,
                                     {12, 32, 340, 24},
                                     help("Name of the type library to convert to a class file.")},
                               &O::typeLibrary);
    addControl(
        Button{u"Command4"_s, u"Browse"_s, {360, 31, 90, 26}, help("Browse for ta type library.")},
        [this] { browseTypeLibrary(); });
    addControl(CheckBox{u"Check1(0)"_s,
                        u"Specify Root Directory"_s,
                        {12, 64, 340, 22},
                        help("Use the box below to a path for the generated class files  ")},
               &O::rootDirectory);
    // Captured by the Browse lambda below, so the directory picked there lands in this field.
    QLineEdit *root = addControl(Field{u"Text1(1)"_s,
                                       OneBlank,
                                       {12, 88, 340, 24},
                                       help("Path for the generated class files  ")},
                                 &O::root);
    addControl(Button{u"Command1"_s,
                      u"Browse"_s,
                      {360, 87, 90, 26},
                      help("Browse for path to place generated class files.")},
               [root] { pickDirectory(u"Specify Class Root Directory"_s, root); });
    addControl(CheckBox{u"Check1(1)"_s,
                        u"Unassemble class files"_s,
                        {12, 120, 340, 22},
                        help("Use the box below to  define a class file to unassemble.")},
               &O::unassemble);
    addControl(Field{u"Text1(2)"_s,
                     OneBlank,
                     {12, 144, 340, 24},
                     help("Define a class file to unassemble.")},
               &O::classFile);
    addControl(CheckBox{u"Check1(3)"_s,
                        u"Specify Package name"_s,
                        {12, 176, 340, 22},
                        help("Use the box below to specify the package name to "
                             "place the class in.")},
               &O::packageName);
    addControl(Field{u"Text1(3)"_s,
                     OneBlank,
                     {12, 200, 340, 24},
                     help("Specify the package name to place the class in.")},
               &O::package);
    addControl(CheckBox{u"Check1(2)"_s,
                        u"Gen .class and Signature text file"_s,
                        {12, 232, 226, 22},
                        help("Generates class files and writes the signature "
                             "info to a text file.")},
               &O::signatureFile);
    addControl(CheckBox{u"Check1(4)"_s,
                        u"Include basename as package"_s,
                        {244, 232, 210, 22},
                        help("include basename as package"),
                        true},
               &O::basenameAsPackage);
    addControl(CheckBox{u"Check1(5)"_s,
                        u"Automatically marshal COM parameters"_s,
                        {12, 258, 340, 22},
                        help("Automatically marshal COM parameters"),
                        true},
               &O::marshalCom);
    addControl(HelpArea{u"Label2"_s, {12, 290, 336, 58}});
    // Kept so that it can be handed to setRunButtons; it is the only button given there, so Cancel
    // is not among them.
    QPushButton *ok =
        addControl(Button{u"Command2"_s, u"OK"_s, {360, 290, 90, 26}, help("Convert to classes")},
                   [this] { convert(); });
    addControl(
        Button{
            u"Command3"_s, u"Cancel"_s, {360, 322, 90, 26}, help("Cancel and return to editor.")},
        [this] { reject(); });
    // RunToolAndWait animates this bar with the step 1 and margin 10 that convert passes.
    addControl(Progress{u"ProgressBar1"_s, {12, 362, 438, 16}});
    // Scratch fields and the builder, out of the user's sight.
    addCommandField(Field{u"Text2"_s, u"Text2"_s});
    // A field with no geometry, out of sight; it holds the derived directory, and convert reads it
    // both to refuse a run and as the run's working directory.
    m_directory = addControl(Field{u"Text3"_s, u"Text3"_s});
    // Like the scratch fields, this button gets no caption or geometry; it is passed straight to
    // rebuildOn.
    rebuildOn(addControl(Button{u"Command5"_s}));
    setRunButtons({ok});

    // The tool runs in the type library's directory, derived once each time
    // the path changes.
    connect(m_typeLibrary, &QLineEdit::textChanged, this, [this] { deriveDirectory(); });
    // The connect above fires only on later changes, so the text the field holds now is derived
    // here once; because the connect comes before finishLoad, any text finishLoad sets also
    // re-derives.
    deriveDirectory();
    finishLoad();
}

// Fills the options that no control holds: the kit's MSDK path and the output file the run writes.
void ClassConverterDialog::completeOptions(ClassConvertOptions &o) const
{
    o.kitPath = kit().MSDKPath;
    o.outputFile = toolOutputFile();
}

void ClassConverterDialog::deriveDirectory()
{
    // A path without a directory leaves none, so that nothing runs in a
    // directory the user did not name.
    const QString path = typeLibraryPath(m_typeLibrary->text());
    if (path.isEmpty()) {
        setField(m_directory, QString());
        return;
    }
    derive([this, &path](ServerDerivation &server) {
        // A path the server cannot resolve yields nullopt, which becomes the empty text, so
        // convert will refuse to run.
        setField(m_directory, server.names().filePath(path).value_or(QString()));
    });
}

void ClassConverterDialog::browseTypeLibrary()
{
    // The filter uses "Desc|pattern" pairs; setting the text fires textChanged, so the directory
    // is derived again from the chosen path.
    if (const auto chosen =
            pickFile(this, QStringLiteral("Exe|*.exe|TLB|*.tlb|OCX|*.ocx|OLB|*.olb|DLL|*.dll"),
                     QStringLiteral("Library Files")))
        m_typeLibrary->setText(*chosen);
}

void ClassConverterDialog::convert()
{
    // Rebuilt first so that the command field and the directory match the fields as they stand
    // now, not as they were at the last edit.
    rebuild();
    if (m_directory->text().isEmpty()) {
        QMessageBox::warning(this, messageTitle(),
                             QStringLiteral("No type library to convert: give its full path, "
                                            "with its directory, or choose it with Browse."));
        return;
    }
    // The run is awaited, and the dialog closes to show the results window; this differs from
    // ExecutableDialog::compile, which starts its tool without waiting.
    runTool(*this, {.command = commandField()->text(),
                    .directory = m_directory->text(),
                    .progressStep = 1,
                    .progressMargin = 10,
                    .after = AfterTool::CloseAndShowResults,
                    .wait = ToolWait::RunToolAndWait});
}

// Uses buildMakeExeCommand as its builder; the three fields are filled from the document's title
// once the dialog has loaded.
ExecutableDialog::ExecutableDialog(const QString &documentTitle, const KitSettings &kit,
                                   QWidget *parent)
    : BoundToolDialog(toolEntry(Tool::Executable), QSize(420, 206), kit, parent,
                      buildMakeExeCommand)
{
    using O = MakeExeOptions;
    addControl(Label{u"Label1"_s, u"Main Class:"_s, {12, 14, 100, 20}});
    QLineEdit *mainClass = addControl(Field{u"Text1"_s, {}, {116, 12, 200, 24}}, &O::mainClass);
    addControl(Button{u"Command3"_s, u"Browse"_s, {324, 11, 84, 26}}, [this, mainClass] {
        // An empty filter is passed, so no file type is restricted.
        if (const auto path = pickFile(this, QString()))
            mainClass->setText(*path);
    });
    addControl(Label{u"Label2"_s, u"OutPut Filename"_s, {12, 46, 100, 20}});
    QLineEdit *outputFile = addControl(Field{u"Text2"_s, {}, {116, 44, 200, 24}}, &O::outputFile);
    addControl(Button{u"Command1"_s, u"Browse"_s, {324, 43, 84, 26}}, [this, outputFile] {
        // pickFileToWrite also accepts a name that does not exist yet, as an output file needs.
        if (const auto path = pickFileToWrite(this, QString()))
            outputFile->setText(*path);
    });
    addControl(CheckBox{u"Check1"_s, u"Compile All Class Files"_s, {12, 78, 300, 22}},
               &O::allClassFiles);
    addControl(Label{u"Label3"_s, u"Or These Class Files"_s, {12, 104, 300, 20}});
    QLineEdit *classFiles = addControl(Field{u"Text3"_s, {}, {12, 126, 396, 24}}, &O::classFiles);
    addControl(Button{u"Command2"_s, u"Compile"_s, {12, 166, 100, 28}}, [this] { compile(); });
    addControl(Button{u"Command4"_s, u"Cancel"_s, {124, 166, 100, 28}}, [this] { reject(); });

    // Once the user types in the class files they are the user's own
    // arguments; until then they name the document's class file.
    connect(classFiles, &QLineEdit::textEdited, this, [this] { m_classFilesTyped = true; });
    finishLoad();

    // This runs after finishLoad, so when derivation yields fields they replace whatever text
    // those three fields had then.
    derive([&](ServerDerivation &server) {
        if (const auto fields = deriveMakeExeFields(documentTitle, server.names())) {
            mainClass->setText(fields->mainClass);
            outputFile->setText(fields->outputFile);
            classFiles->setText(fields->classFiles);
        } else if (!server.serverLost()) {
            QMessageBox::information(this, messageTitle(),
                                     QStringLiteral("No current file loaded"));
        }
    });
}

void ExecutableDialog::completeOptions(MakeExeOptions &o) const
{
    o.kitPath = kit().MSDKPath;
    // Passed on so that the builder can tell the user's own class file arguments apart from the
    // derived ones.
    o.classFilesTyped = m_classFilesTyped;
}

QString ExecutableDialog::consoleTitle()
{
    // Used as the xterm title (-T) that compile gives the console.
    return QStringLiteral("jexegen");
}

void ExecutableDialog::compile()
{
    // MSDKPath is joined with no separator, so a non-empty path must end with '/'; for example
    // "/opt/sdk/bin/" gives "/opt/sdk/bin/jexegen".
    const QString program = kit().MSDKPath + QStringLiteral("jexegen");
    // An empty kit path means jexegen is searched for by name with findProgram; otherwise the
    // joined path must be an executable regular file.
    const bool found = kit().MSDKPath.isEmpty()
                           ? !desktop::findProgram(program).isEmpty()
                           : QFileInfo(program).isExecutable() && QFileInfo(program).isFile();
    if (!found) {
        QMessageBox::warning(this, messageTitle(),
                             QStringLiteral("The program %1 could not be started.").arg(program));
        return;
    }
    // A console of its own, minimised, in the current directory, where sh
    // expands "*.class"; it stays open so that the tool's messages can be
    // read there.
    const qint64 pid = desktop::startProgram(
        QStringLiteral("xterm"),
        {QStringLiteral("-hold"), QStringLiteral("-T"), consoleTitle(), QStringLiteral("-e"),
         QStringLiteral("/bin/sh"), QStringLiteral("-c"), command()},
        desktop::WindowStyle::MinimizedFocus, QDir::currentPath());
    // A pid of 0 means the console itself did not start, which differs from the check above that
    // found no jexegen.
    if (pid == 0) {
        QMessageBox::warning(this, messageTitle(),
                             QStringLiteral("The program %1 could not be started: its console "
                                            "window (xterm) could not be started.")
                                 .arg(program));
        return;
    }
    // Only recorded as the latest tool process; nothing here waits for it or reads its outcome.
    ToolTaskId = pid;
}

} // namespace corvane
