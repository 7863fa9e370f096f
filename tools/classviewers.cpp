// SPDX-License-Identifier: MIT
#include "tools/classviewers.h"

#include "platform/paths.h"
#include "platform/quorlitclient/quorlitclient.h"
#include "platform/savefile.h"
#include "platform/textdecode.h"
#include "tools/core/classviewcommands.h"
#include "tools/core/commandparts.h"
#include "tools/core/toolfiles.h"
#include "tools/helplabel.h"
#include "tools/serverpaths.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace corvane {

using namespace controls;

namespace {

// Check boxes are named after their index, so switchName(3) gives Check1(3); both dialogs below
// name their seven switches this way, from 0 to 6.
QString switchName(int index)
{
    return QStringLiteral("Check1(%1)").arg(index);
}

// The report pane is sized from these: it is 480 - 24 = 456 wide and 600 - 360 = 240 tall, so from
// y 348 it ends at 588, 12 short of the bottom.
constexpr int ViewerWidth = 480;
constexpr int ViewerHeight = 600;

} // namespace

ClassViewerDialog::ClassViewerDialog(const QString &documentTitle, const KitSettings &kit,
                                     QWidget *parent)
    : ToolDialog(toolEntry(Tool::ClassViewer), QSize(ViewerWidth, ViewerHeight), kit, parent)
{
    // The viewer starts empty and waits for a class file to be picked.
    Q_UNUSED(documentTitle);

    // A 10 pixel progress bar runs the full width along the top edge.
    addControl(Progress{u"ProgressBar1"_s, {0, 0, ViewerWidth, 10}});
    // Entry i becomes Check1(i) and m_switch[i], and buildCommand reads the switches by index, so
    // this order fixes what each box means: 0 is overview only and 6 is quiet mode.
    const std::pair<QString, Help> switches[] = {
        {u"Display D1 Level Only"_s, u"Overview information"_s},
        {u"Display D1,D2,D3 Only"_s,
         u"D1--Overview information , D2--Methods, Fields, and Classes, D3--Root Data Structures"_s},
        {u"Suppress Display Constant Pooling"_s, u"Suppress display of constant pooling."_s},
        {u"Display in table form"_s, u"Display items in a table form"_s},
        {u"Generate informal Virtual Machine Asem Lang"_s,
         u"Generate informal Virtual Machine Assembley Language."_s},
        // Disabled, so moving over it shows no help.
        {u"Display output sent to file. (CVUE)"_s, std::nullopt},
        {u"Quiet Mode"_s, u"Suppress copyright banner."_s},
    };
    // Row i sits at y = 18 + 24 * i, so the last one (i = 6) starts at 162 and ends at 184, clear
    // of the Class Filename label at 192.
    for (int i = 0; i < 7; ++i) {
        const auto &[caption, text] = switches[i];
        m_switch[i] =
            addControl(CheckBox{switchName(i), caption, QRect(12, 18 + 24 * i, 360, 22), text});
    }
    addControl(Label{u"Label1"_s, u"Class Filename"_s, {12, 192, 200, 20}});
    m_fileName = addControl(Field{u"Text1"_s,
                                  {},
                                  {12, 214, 350, 24},
                                  u"Enter the name and path(if not in current directory) of the "
                                  u"Java .Class file to view."_s});
    addControl(Button{u"Command3"_s, u"Browse"_s, {372, 213, 96, 26}, u"Find the class file"_s},
               [this] { browse(); });
    // Greyed and disabled below, so it shows the working directory but only takeClassFile changes
    // it.
    m_directory = addControl(Field{u"Text3"_s, {}, {12, 244, 350, 24}});
    QLabel *helpArea = addControl(HelpArea{u"Label2"_s, {12, 276, 240, 64}});
    QPushButton *ok =
        addControl(Button{u"Command1"_s, u"OK"_s, {262, 280, 96, 28}, u"View the classes"_s},
                   [this] { view(); });
    addControl(Button{u"Command2"_s,
                      u"Cancel/Exit"_s,
                      {368, 280, 100, 28},
                      u"Close this form and cancel settings"_s},
               [this] { reject(); });
    // Scratch copies of the short directory, the command and its builder.
    m_shortDirectory = addControl(Field{u"Text4"_s});
    // takeClassFile passes the short directory through this copy into m_directory.
    m_directoryCopy = addControl(Field{u"Text5"_s});
    m_command = addControl(Field{u"Text2"_s});
    // Has no caption or geometry; like the switches and fields, it is hooked to rebuildOn.
    QPushButton *builder = addControl(Button{u"Command4"_s});

    m_report = new QPlainTextEdit(this);
    m_report->setObjectName(QStringLiteral("RT1"));
    m_report->setGeometry(12, 348, ViewerWidth - 24, ViewerHeight - 360);
    m_report->setLineWrapMode(QPlainTextEdit::NoWrap);

    // Every switch, including the greyed report switch, is hooked to rebuildOn.
    for (QCheckBox *box : m_switch)
        rebuildOn(box);
    // The report always goes to a file: greyed, and never unchecked.
    m_switch[5]->setTristate(true);
    // buildCommand tests checkState() != Unchecked for this box because isChecked() is false when
    // a box is PartiallyChecked; the report option is therefore on.
    m_switch[5]->setCheckState(Qt::PartiallyChecked);
    m_switch[5]->setEnabled(false);

    m_directory->setEnabled(false);
    QPalette grey = m_directory->palette();
    grey.setColor(QPalette::Base, QColor(192, 192, 192));
    // The same grey is set for the Disabled group as well, so the field looks the same whichever
    // palette group is drawn.
    grey.setColor(QPalette::Disabled, QPalette::Base, QColor(192, 192, 192));
    m_directory->setPalette(grey);
    rebuildOn(m_fileName);
    rebuildOn(m_directory);
    rebuildOn(builder);
    setRunButtons({ok});

    finishLoad();
    // Moving over the help label shows the first switch's text; moving over
    // the background leaves the label as it is.
    setHelp(helpArea, u"Overview information"_s);
    removeEventFilter(helpLabel());
}

// Gathers the kit's MSDK path, the directory, the file name and the seven switch states into one
// option set; the built command goes into the hidden m_command, which view reads after rebuild().
void ClassViewerDialog::buildCommand()
{
    ClassVueOptions o;
    o.kitPath = kit().MSDKPath;
    o.directory = m_directory->text();
    o.fileName = m_fileName->text();
    o.overviewOnly = m_switch[0]->isChecked();
    o.limitedLevels = m_switch[1]->isChecked();
    o.noConstantPool = m_switch[2]->isChecked();
    o.tables = m_switch[3]->isChecked();
    o.assembly = m_switch[4]->isChecked();
    // A partially checked box counts as on, so the greyed switch always asks for a report file.
    o.reportFile = m_switch[5]->checkState() != Qt::Unchecked;
    o.quiet = m_switch[6]->isChecked();
    setField(m_command, buildClassVueCommand(o));
}

// A cancelled picker returns no value, and then the fields stay as they were.
void ClassViewerDialog::browse()
{
    if (const auto chosen = pickFile(this, QString(), QStringLiteral("Class Files")))
        takeClassFile(*chosen);
}

void ClassViewerDialog::takeClassFile(const QString &path)
{
    // The fields are seeded with their current texts, so any member the derivation leaves alone is
    // written back unchanged.
    ClassFileFields f{m_fileName->text(), m_shortDirectory->text()};
    derive([&](ServerDerivation &server) { deriveClassFileFields(path, server.names(), f); });
    setField(m_fileName, f.fileName);
    setField(m_shortDirectory, f.shortDirectory);
    // The order matters: each step reads the field set just before it, so m_directory ends up
    // holding the new short directory by way of the scratch copy.
    setField(m_directoryCopy, m_shortDirectory->text());
    setField(m_directory, m_directoryCopy->text());
}

// Checks that the class file exists, takes it as Browse would, rebuilds the command, runs classvue
// and waits, then loads its report into the text pane and sums up the result in a message.
void ClassViewerDialog::view()
{
    // A typed name is taken as Browse takes a chosen file, so that classvue
    // runs in the class file's own directory.
    const QString typed = m_fileName->text();
    // An empty result means nothing was typed or chosen yet, and nothing runs.
    const QString classFile = classFileOf(typed, m_directory->text(), QDir::currentPath());
    if (classFile.isEmpty()) {
        QMessageBox::information(this, messageTitle(),
                                 QStringLiteral("There is no class file to view yet. Type its "
                                                "name or choose it with Browse."));
        return;
    }
    // The path must be an existing regular file; a directory or a missing name stops here, and the
    // message shows both the typed text and the path that was looked for.
    if (!QFileInfo(classFile).isFile()) {
        QMessageBox::information(
            this, messageTitle(),
            QStringLiteral("Nothing was run: there is no class file \"%1\" (looked for %2).\n\n"
                           "Type the name and path of the .class file, or choose it with Browse.")
                .arg(typed, classFile));
        return;
    }
    // The fields are set before rebuild() so that the command and its working directory follow the
    // class file's own directory.
    takeClassFile(classFile);
    rebuild();
    // The dialog can be closed while runTool waits; if it was, self is null and the method returns
    // before it touches any member.
    QPointer<ClassViewerDialog> self(this);
    const RunResult result = runTool(*this, {.command = m_command->text(),
                                             .directory = m_directory->text(),
                                             .progressStep = 1,
                                             .progressMargin = 10,
                                             .after = AfterTool::Nothing,
                                             .wait = ToolWait::RunToolAndWait});
    if (!self || result.outcome == RunOutcome::Cancelled)
        return;
    if (result.outcome == RunOutcome::Failed) {
        QMessageBox::warning(this, messageTitle(), result.message);
        return;
    }

    const QString report = classVueReportName(m_directory->text() + m_fileName->text());
    QByteArray bytes;
    QString reason;
    QString message = QStringLiteral("Finished \n") + report + QLatin1Char('\n');
    // Each outcome adds its own line to the message; only Ok replaces the report pane's text.
    switch (readWholeFile(report, &bytes, &reason)) {
    case ReadResult::Ok:
        // Decoded as UTF-8, or as Latin-1 when that fails, so any file shows as text.
        m_report->setPlainText(decodeUtf8OrLatin1(bytes));
        message += QStringLiteral("Created");
        break;
    case ReadResult::Missing:
        // The text pane keeps the report it showed before.
        message += QStringLiteral("Not found: classvue wrote no report by this name.");
        break;
    case ReadResult::Failed:
        message += QStringLiteral("Could not be read: ") + reason;
        break;
    }
    // When the console was closed, the run's own explanation is added after a blank line.
    if (result.outcome == RunOutcome::ConsoleClosed)
        message += QStringLiteral("\n\n") + result.message;
    // A report may be missing or stale for many reasons; how classvue ended
    // tells which (its own messages were in its console window).
    if (result.tool && !result.tool->succeeded())
        message += QStringLiteral("\n\nclassvue ") + outcomeLine(*result.tool);
    // The summary is shown whatever the read outcome, so a missing or unreadable report is always
    // reported.
    QMessageBox::information(this, messageTitle(), message);
}

namespace {
// The two rules span this full width, and the progress bar at y 282, 12 tall, ends at 294, inside
// the height of 296.
constexpr int DisWidth = 440;
constexpr int DisHeight = 296;
} // namespace

DisassemblerDialog::DisassemblerDialog(const QString &documentTitle, const KitSettings &kit,
                                       QWidget *parent)
    : ToolDialog(toolEntry(Tool::Disassembler), QSize(DisWidth, DisHeight), kit, parent)
{
    const QString browse = u"Browse"_s;
    addControl(Label{u"Label1"_s, u"Class Name"_s, {12, 12, 200, 20}});
    m_className = addControl(Field{u"Text1(0)"_s, {}, {12, 34, 310, 24}});
    addControl(Button{u"Command3"_s, browse, {332, 33, 96, 26}}, [this] { browseClass(); });
    m_switch[0] = addControl(
        CheckBox{switchName(0), u"Print: Private and Public Methods"_s, {12, 68, 300, 22}});
    m_switch[1] = addControl(
        CheckBox{switchName(1), u"Print: Actual Compiled ByteCodes"_s, {12, 92, 300, 22}});
    m_switch[2] =
        addControl(CheckBox{switchName(2), u"Classpath"_s, {12, 116, 300, 22}, std::nullopt, true});
    m_classPath = addControl(Field{u"Text1(1)"_s, {}, {12, 140, 310, 24}});
    addControl(Button{u"Command4"_s, browse, {332, 139, 96, 26}}, [this] { browseClassPath(); });
    // Four switches in one row between two rules.
    addControl(Rule{u"Line1"_s, {0, 174, DisWidth, 4}});
    // The four boxes span x 8 to 432 in one row, within the 440 width.
    m_switch[3] = addControl(CheckBox{switchName(3), u"Create C header Info"_s, {8, 182, 150, 22}});
    m_switch[4] =
        addControl(CheckBox{switchName(4), u"Verbose"_s, {160, 182, 80, 22}, std::nullopt, true});
    m_switch[5] = addControl(CheckBox{switchName(5), u"Verify"_s, {242, 182, 70, 22}});
    m_switch[6] = addControl(CheckBox{switchName(6), u"Version Info."_s, {314, 182, 118, 22}});
    addControl(Rule{u"Line2"_s, {0, 210, DisWidth, 4}});
    // OK and Cancel/Exit stand in a frame of thick lines at the lower right.
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(3);
    frame->setGeometry(212, 222, 216, 48);
    QPushButton *ok =
        addControl(Button{u"Command1"_s, u"OK"_s, {222, 232, 92, 28}}, [this] { disassemble(); });
    addControl(Button{u"Command2"_s, u"Cancel/Exit"_s, {324, 232, 94, 28}}, [this] { reject(); });
    addControl(Progress{u"ProgressBar1"_s, {0, 282, DisWidth, 12}});
    // The file worked on and what is derived from it, the command and its
    // builder.
    m_path = addControl(Field{u"Text2"_s});
    m_shortPath = addControl(Field{u"Text4(0)"_s});
    m_directory = addControl(Field{u"Text5"_s});
    m_documentShort = addControl(Field{u"Text6"_s});
    m_pickedDir = addControl(Field{u"Text4(1)"_s});
    m_classPathDir = addControl(Field{u"Text4(2)"_s});
    m_command = addControl(Field{u"Text3"_s});
    // A hidden builder button, hooked to rebuildOn below like the visible controls.
    QPushButton *builder = addControl(Button{u"Command5"_s, u"Create Text"_s});

    for (QCheckBox *box : m_switch)
        rebuildOn(box);
    rebuildOn(m_className);
    rebuildOn(m_classPath);
    rebuildOn(builder);
    setRunButtons({ok});
    // Connected before m_path is set, so that setting the document title below already fills the
    // class name, short path, class path and directory.
    connect(m_path, &QLineEdit::textChanged, this, &DisassemblerDialog::fillFromPath);

    // Opening: the active document, then the class library and the
    // document's directory as the class path.
    m_path->setText(documentTitle);
    setField(m_documentShort, ShortPath(documentTitle));
    // When the document has no class path directory, both fields stay empty; otherwise the picked
    // directory gets a trailing slash and the class path directory does not.
    derive([&](ServerDerivation &server) {
        if (const auto dir = classPathDirectory(documentTitle, server.names())) {
            setField(m_pickedDir, *dir + QLatin1Char('/'));
            setField(m_classPathDir, *dir);
        }
    });
    // A document without a directory (an untitled one) still gets the class
    // library, as the javah dialog gives it.
    setField(m_classPath, joinClassPath(this->kit().JSDKClsPath, m_classPathDir->text()));
    // finishLoad runs last, after every field has its opening value.
    finishLoad();
}

// As in takeClassFile, each field is seeded with its current text, and any member the derivation
// leaves alone goes back unchanged.
void DisassemblerDialog::fillFromPath()
{
    DisassemblerFields f{m_className->text(), m_shortPath->text(), m_classPath->text(),
                         m_directory->text()};
    derive([&](ServerDerivation &server) {
        deriveDisassemblerFields(m_path->text(), server.names(), f);
    });
    setField(m_className, f.className);
    setField(m_shortPath, f.shortPath);
    setField(m_classPath, f.classPath);
    setField(m_directory, f.directory);
}

// Besides the options, the command is given the shared tool output file, which the results window
// reads after the run.
void DisassemblerDialog::buildCommand()
{
    JavapOptions o;
    o.className = m_className->text();
    o.outputFile = toolOutputFile();
    o.privateToo = m_switch[0]->isChecked();
    o.byteCodes = m_switch[1]->isChecked();
    o.setClassPath = m_switch[2]->isChecked();
    o.classPath = m_classPath->text();
    o.headerInfo = m_switch[3]->isChecked();
    o.verbose = m_switch[4]->isChecked();
    o.verify = m_switch[5]->isChecked();
    o.version = m_switch[6]->isChecked();
    setField(m_command, buildJavapCommand(o));
}

// The filter lists class files first, then all files.
void DisassemblerDialog::browseClass()
{
    // The change of the path fills the class name, the class path (the
    // class file's directory alone) and the working directory.
    if (const auto chosen = pickFile(this, QStringLiteral("Classes(*.class)|*.class|ALL (*.*)|*.*"),
                                     QStringLiteral("Classes")))
        m_path->setText(*chosen);
}

void DisassemblerDialog::browseClassPath()
{
    // Returns at once when no directory is picked; otherwise the choice is read back from
    // m_pickedDir.
    if (!pickDirectory(QStringLiteral("ClassPath"), m_pickedDir))
        return;
    const QString shortDir = ShortPath(m_pickedDir->text());
    // An empty short path leaves the class path as it was.
    if (shortDir.isEmpty())
        return;
    setField(m_classPathDir, shortDir);
    // The class path is rebuilt from the class library and the new directory, the same way the
    // constructor builds it at opening.
    m_classPath->setText(joinClassPath(kit().JSDKClsPath, shortDir));
}

void DisassemblerDialog::disassemble()
{
    // The command is rebuilt first, so it carries the latest switches and fields.
    rebuild();
    // Forces an immediate paint so the dialog shows its current state before the run starts
    // waiting.
    repaint();
    runTool(*this, {.command = m_command->text(),
                    .directory = m_directory->text(),
                    .progressStep = 1,
                    .progressMargin = 10,
                    .after = AfterTool::CloseAndShowResults,
                    .wait = ToolWait::RunToolAndWait});
}

} // namespace corvane
