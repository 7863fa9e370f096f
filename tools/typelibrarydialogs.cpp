// SPDX-License-Identifier: MIT
#include "tools/typelibrarydialogs.h"

#include "platform/desktop/process.h"
#include "platform/quorlitclient/quorlitclient.h"
#include "tools/core/convertcommands.h"
#include "tools/core/toolfiles.h"
#include "tools/serverpaths.h"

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

using Kind = ToolControl::Kind;

QString help(const char *text)
{
    return QString::fromUtf8(text);
}

const QString OneBlank = QStringLiteral(" ");

} // namespace

ClassConverterDialog::ClassConverterDialog(const QString &documentTitle, const KitSettings &kit,
                                           QWidget *parent)
    : ToolDialog(toolEntry(Tool::ClassConverter), QSize(462, 388), kit, parent)
{
    // The converter starts empty: nothing is taken from the document.
    Q_UNUSED(documentTitle);
    const ToolControl controls[] = {
        {Kind::Label,
         QStringLiteral("Label1"),
         QStringLiteral("Name of Type Library (*.tlb, *.ocx, *.olb, *.dll, *.exe)"),
         {12, 10, 438, 20}},
        {Kind::Field,
         QStringLiteral("Text1(0)"),
         OneBlank,
         {12, 32, 340, 24},
         help("Name of the type library to convert to a class file.")},
        {Kind::Button,
         QStringLiteral("Command4"),
         QStringLiteral("Browse"),
         {360, 31, 90, 26},
         help("Browse for ta type library.")},
        {Kind::CheckBox,
         QStringLiteral("Check1(0)"),
         QStringLiteral("Specify Root Directory"),
         {12, 64, 340, 22},
         help("Use the box below to a path for the generated class files  ")},
        {Kind::Field,
         QStringLiteral("Text1(1)"),
         OneBlank,
         {12, 88, 340, 24},
         help("Path for the generated class files  ")},
        {Kind::Button,
         QStringLiteral("Command1"),
         QStringLiteral("Browse"),
         {360, 87, 90, 26},
         help("Browse for path to place generated class files.")},
        {Kind::CheckBox,
         QStringLiteral("Check1(1)"),
         QStringLiteral("Unassemble class files"),
         {12, 120, 340, 22},
         help("Use the box below to  define a class file to unassemble.")},
        {Kind::Field,
         QStringLiteral("Text1(2)"),
         OneBlank,
         {12, 144, 340, 24},
         help("Define a class file to unassemble.")},
        {Kind::CheckBox,
         QStringLiteral("Check1(3)"),
         QStringLiteral("Specify Package name"),
         {12, 176, 340, 22},
         help("Use the box below to specify the package name to place the class in.")},
        {Kind::Field,
         QStringLiteral("Text1(3)"),
         OneBlank,
         {12, 200, 340, 24},
         help("Specify the package name to place the class in.")},
        {Kind::CheckBox,
         QStringLiteral("Check1(2)"),
         QStringLiteral("Gen .class and Signature text file"),
         {12, 232, 226, 22},
         help("Generates class files and writes the signature info to a text file.")},
        {Kind::CheckBox,
         QStringLiteral("Check1(4)"),
         QStringLiteral("Include basename as package"),
         {244, 232, 210, 22},
         help("include basename as package"),
         true},
        {Kind::CheckBox,
         QStringLiteral("Check1(5)"),
         QStringLiteral("Automatically marshal COM parameters"),
         {12, 258, 340, 22},
         help("Automatically marshal COM parameters"),
         true},
        {Kind::HelpLabel, QStringLiteral("Label2"), {}, {12, 290, 336, 58}},
        {Kind::Button,
         QStringLiteral("Command2"),
         QStringLiteral("OK"),
         {360, 290, 90, 26},
         help("Convert to classes")},
        {Kind::Button,
         QStringLiteral("Command3"),
         QStringLiteral("Cancel"),
         {360, 322, 90, 26},
         help("Cancel and return to editor.")},
        {Kind::ProgressBar, QStringLiteral("ProgressBar1"), {}, {12, 362, 438, 16}},
        // Scratch fields and the builder, out of the user's sight.
        {Kind::Field, QStringLiteral("Text2"), QStringLiteral("Text2")},
        {Kind::Field, QStringLiteral("Text3"), QStringLiteral("Text3")},
        {Kind::Button, QStringLiteral("Command5"), {}},
    };
    addControls(controls);

    m_typeLibrary = control<QLineEdit>(QStringLiteral("Text1(0)"));
    m_root = control<QLineEdit>(QStringLiteral("Text1(1)"));
    m_classFile = control<QLineEdit>(QStringLiteral("Text1(2)"));
    m_package = control<QLineEdit>(QStringLiteral("Text1(3)"));
    m_command = control<QLineEdit>(QStringLiteral("Text2"));
    m_directory = control<QLineEdit>(QStringLiteral("Text3"));
    m_rootDirectory = control<QCheckBox>(QStringLiteral("Check1(0)"));
    m_unassemble = control<QCheckBox>(QStringLiteral("Check1(1)"));
    m_signatureFile = control<QCheckBox>(QStringLiteral("Check1(2)"));
    m_packageName = control<QCheckBox>(QStringLiteral("Check1(3)"));
    m_basenameAsPackage = control<QCheckBox>(QStringLiteral("Check1(4)"));
    m_marshalCom = control<QCheckBox>(QStringLiteral("Check1(5)"));
    auto *ok = control<QPushButton>(QStringLiteral("Command2"));
    setRunButtons({ok});

    for (QLineEdit *field : {m_typeLibrary, m_root, m_classFile, m_package})
        rebuildOn(field);
    for (QCheckBox *box : {m_rootDirectory, m_unassemble, m_signatureFile, m_packageName,
                           m_basenameAsPackage, m_marshalCom})
        rebuildOn(box);
    rebuildOn(control<QPushButton>(QStringLiteral("Command5")));
    connect(control<QPushButton>(QStringLiteral("Command4")), &QPushButton::clicked, this,
            [this] { browseTypeLibrary(); });
    connect(control<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this,
            [this] { pickDirectory(QStringLiteral("Specify Class Root Directory"), m_root); });
    connect(ok, &QPushButton::clicked, this, [this] { convert(); });
    connect(control<QPushButton>(QStringLiteral("Command3")), &QPushButton::clicked, this,
            &QDialog::reject);
    finishLoad();
}

void ClassConverterDialog::buildCommand()
{
    ClassConvertOptions o;
    o.kitPath = kit().MSDKPath;
    o.typeLibrary = m_typeLibrary->text();
    o.rootDirectory = m_rootDirectory->isChecked();
    o.root = m_root->text();
    o.unassemble = m_unassemble->isChecked();
    o.classFile = m_classFile->text();
    o.packageName = m_packageName->isChecked();
    o.package = m_package->text();
    o.signatureFile = m_signatureFile->isChecked();
    o.basenameAsPackage = m_basenameAsPackage->isChecked();
    o.marshalCom = m_marshalCom->isChecked();
    o.outputFile = toolOutputFile();
    setField(m_command, buildClassConvertCommand(o));
    // The tool runs in the type library's directory; a path without one
    // leaves none, so that nothing runs in a directory the user did not name.
    const QString path = typeLibraryPath(m_typeLibrary->text());
    setField(m_directory, path.isEmpty() ? QString() : serverFilePath(path).value_or(QString()));
}

void ClassConverterDialog::browseTypeLibrary()
{
    if (const auto chosen =
            pickFile(this, QStringLiteral("Exe|*.exe|TLB|*.tlb|OCX|*.ocx|OLB|*.olb|DLL|*.dll"),
                     QStringLiteral("Library Files")))
        m_typeLibrary->setText(*chosen);
}

void ClassConverterDialog::convert()
{
    rebuild();
    if (m_directory->text().isEmpty()) {
        QMessageBox::warning(this, messageTitle(),
                             QStringLiteral("No type library to convert: give its full path, "
                                            "with its directory, or choose it with Browse."));
        return;
    }
    runTool(*this, {.command = m_command->text(),
                    .directory = m_directory->text(),
                    .progressStep = 1,
                    .progressMargin = 10,
                    .after = AfterTool::CloseAndShowResults,
                    .wait = ToolWait::RunToolAndWait});
}

ExecutableDialog::ExecutableDialog(const QString &documentTitle, const KitSettings &kit,
                                   QWidget *parent)
    : BoundToolDialog(toolEntry(Tool::Executable), QSize(420, 206), kit, parent,
                      buildMakeExeCommand)
{
    using O = MakeExeOptions;
    addControl(Label{u"Label1"_s, u"Main Class:"_s, {12, 14, 100, 20}});
    QLineEdit *mainClass = addControl(Field{u"Text1"_s, {}, {116, 12, 200, 24}}, &O::mainClass);
    addControl(Button{u"Command3"_s, u"Browse"_s, {324, 11, 84, 26}}, [this, mainClass] {
        if (const auto path = pickFile(this, QString()))
            mainClass->setText(*path);
    });
    addControl(Label{u"Label2"_s, u"OutPut Filename"_s, {12, 46, 100, 20}});
    QLineEdit *outputFile = addControl(Field{u"Text2"_s, {}, {116, 44, 200, 24}}, &O::outputFile);
    addControl(Button{u"Command1"_s, u"Browse"_s, {324, 43, 84, 26}}, [this, outputFile] {
        if (const auto path = pickFile(this, QString()))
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
    o.classFilesTyped = m_classFilesTyped;
}

QString ExecutableDialog::consoleTitle()
{
    return QStringLiteral("jexegen");
}

void ExecutableDialog::compile()
{
    const QString program = kit().MSDKPath + QStringLiteral("jexegen");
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
    if (pid == 0) {
        QMessageBox::warning(this, messageTitle(),
                             QStringLiteral("The program %1 could not be started: its console "
                                            "window (xterm) could not be started.")
                                 .arg(program));
        return;
    }
    ToolTaskId = pid;
}

} // namespace corvane
