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
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace corvane {

namespace {

using Kind = ToolControl::Kind;

QString switchName(int index)
{
    return QStringLiteral("Check1(%1)").arg(index);
}

constexpr int ViewerWidth = 480;
constexpr int ViewerHeight = 600;

} // namespace

ClassViewerDialog::ClassViewerDialog(const QString &documentTitle, const KitSettings &kit,
                                     QWidget *parent)
    : ToolDialog(toolEntry(Tool::ClassViewer), QSize(ViewerWidth, ViewerHeight), kit, parent)
{
    // The viewer starts empty and waits for a class file to be picked.
    Q_UNUSED(documentTitle);

    const ToolControl switches[] = {
        {Kind::CheckBox,
         switchName(0),
         QStringLiteral("Display D1 Level Only"),
         {},
         QStringLiteral("Overview information")},
        {Kind::CheckBox,
         switchName(1),
         QStringLiteral("Display D1,D2,D3 Only"),
         {},
         QStringLiteral("D1--Overview information , D2--Methods, Fields, and Classes, "
                        "D3--Root Data Structures")},
        {Kind::CheckBox,
         switchName(2),
         QStringLiteral("Suppress Display Constant Pooling"),
         {},
         QStringLiteral("Suppress display of constant pooling.")},
        {Kind::CheckBox,
         switchName(3),
         QStringLiteral("Display in table form"),
         {},
         QStringLiteral("Display items in a table form")},
        {Kind::CheckBox,
         switchName(4),
         QStringLiteral("Generate informal Virtual Machine Asem Lang"),
         {},
         QStringLiteral("Generate informal Virtual Machine Assembley Language.")},
        // Disabled, so moving over it shows no help.
        {Kind::CheckBox, switchName(5), QStringLiteral("Display output sent to file. (CVUE)")},
        {Kind::CheckBox,
         switchName(6),
         QStringLiteral("Quiet Mode"),
         {},
         QStringLiteral("Suppress copyright banner.")},
    };
    addControl({Kind::ProgressBar, QStringLiteral("ProgressBar1"), {}, {0, 0, ViewerWidth, 10}});
    for (int i = 0; i < 7; ++i) {
        ToolControl c = switches[i];
        c.geometry = QRect(12, 18 + 24 * i, 360, 22);
        addControl(c);
    }
    const ToolControl rest[] = {
        {Kind::Label,
         QStringLiteral("Label1"),
         QStringLiteral("Class Filename"),
         {12, 192, 200, 20}},
        {Kind::Field,
         QStringLiteral("Text1"),
         {},
         {12, 214, 350, 24},
         QStringLiteral("Enter the name and path(if not in current directory) of the Java .Class "
                        "file to view.")},
        {Kind::Button,
         QStringLiteral("Command3"),
         QStringLiteral("Browse"),
         {372, 213, 96, 26},
         QStringLiteral("Find the class file")},
        {Kind::Field, QStringLiteral("Text3"), {}, {12, 244, 350, 24}},
        {Kind::HelpLabel, QStringLiteral("Label2"), {}, {12, 276, 240, 64}},
        {Kind::Button,
         QStringLiteral("Command1"),
         QStringLiteral("OK"),
         {262, 280, 96, 28},
         QStringLiteral("View the classes")},
        {Kind::Button,
         QStringLiteral("Command2"),
         QStringLiteral("Cancel/Exit"),
         {368, 280, 100, 28},
         QStringLiteral("Close this form and cancel settings")},
        // Scratch copies of the short directory, the command and its builder.
        {Kind::Field, QStringLiteral("Text4")},
        {Kind::Field, QStringLiteral("Text5")},
        {Kind::Field, QStringLiteral("Text2")},
        {Kind::Button, QStringLiteral("Command4")},
    };
    addControls(rest);

    m_report = new QPlainTextEdit(this);
    m_report->setObjectName(QStringLiteral("RT1"));
    m_report->setGeometry(12, 348, ViewerWidth - 24, ViewerHeight - 360);
    m_report->setLineWrapMode(QPlainTextEdit::NoWrap);

    for (int i = 0; i < 7; ++i) {
        m_switch[i] = control<QCheckBox>(switchName(i));
        rebuildOn(m_switch[i]);
    }
    // The report always goes to a file: greyed, and never unchecked.
    m_switch[5]->setTristate(true);
    m_switch[5]->setCheckState(Qt::PartiallyChecked);
    m_switch[5]->setEnabled(false);

    m_fileName = control<QLineEdit>(QStringLiteral("Text1"));
    m_directory = control<QLineEdit>(QStringLiteral("Text3"));
    m_directory->setEnabled(false);
    QPalette grey = m_directory->palette();
    grey.setColor(QPalette::Base, QColor(192, 192, 192));
    grey.setColor(QPalette::Disabled, QPalette::Base, QColor(192, 192, 192));
    m_directory->setPalette(grey);
    m_shortDirectory = control<QLineEdit>(QStringLiteral("Text4"));
    m_directoryCopy = control<QLineEdit>(QStringLiteral("Text5"));
    m_command = control<QLineEdit>(QStringLiteral("Text2"));
    rebuildOn(m_fileName);
    rebuildOn(m_directory);
    rebuildOn(control<QPushButton>(QStringLiteral("Command4")));

    auto *ok = control<QPushButton>(QStringLiteral("Command1"));
    setRunButtons({ok});
    connect(ok, &QPushButton::clicked, this, &ClassViewerDialog::view);
    connect(control<QPushButton>(QStringLiteral("Command3")), &QPushButton::clicked, this,
            &ClassViewerDialog::browse);
    connect(control<QPushButton>(QStringLiteral("Command2")), &QPushButton::clicked, this,
            &QDialog::reject);

    finishLoad();
    // Moving over the help label shows the first switch's text; moving over
    // the background leaves the label as it is.
    setHelp(control<QLabel>(QStringLiteral("Label2")), QStringLiteral("Overview information"));
    removeEventFilter(helpLabel());
}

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
    o.reportFile = m_switch[5]->checkState() != Qt::Unchecked;
    o.quiet = m_switch[6]->isChecked();
    setField(m_command, buildClassVueCommand(o));
}

void ClassViewerDialog::browse()
{
    const auto chosen = pickFile(this, QString(), QStringLiteral("Class Files"));
    if (!chosen)
        return;
    ClassFileFields f{m_fileName->text(), m_shortDirectory->text()};
    derive([&](ServerDerivation &server) { deriveClassFileFields(*chosen, server.names(), f); });
    setField(m_fileName, f.fileName);
    setField(m_shortDirectory, f.shortDirectory);
    setField(m_directoryCopy, m_shortDirectory->text());
    setField(m_directory, m_directoryCopy->text());
}

void ClassViewerDialog::view()
{
    // Without a picked class file there is no directory to run classvue in.
    if (m_fileName->text().isEmpty() || m_directory->text().isEmpty()) {
        QMessageBox::information(this, messageTitle(),
                                 QStringLiteral("There is no class file to view yet. Choose the "
                                                "class file with Browse first."));
        return;
    }
    rebuild();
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
    switch (readWholeFile(report, &bytes, &reason)) {
    case ReadResult::Ok:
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
    if (result.outcome == RunOutcome::ConsoleClosed)
        message += QStringLiteral("\n\n") + result.message;
    QMessageBox::information(this, messageTitle(), message);
}

namespace {
constexpr int DisWidth = 440;
constexpr int DisHeight = 296;
} // namespace

DisassemblerDialog::DisassemblerDialog(const QString &documentTitle, const KitSettings &kit,
                                       QWidget *parent)
    : ToolDialog(toolEntry(Tool::Disassembler), QSize(DisWidth, DisHeight), kit, parent)
{
    const QString browse = QStringLiteral("Browse");
    const ToolControl top[] = {
        {Kind::Label, QStringLiteral("Label1"), QStringLiteral("Class Name"), {12, 12, 200, 20}},
        {Kind::Field, QStringLiteral("Text1(0)"), {}, {12, 34, 310, 24}},
        {Kind::Button, QStringLiteral("Command3"), browse, {332, 33, 96, 26}},
        {Kind::CheckBox,
         switchName(0),
         QStringLiteral("Print: Private and Public Methods"),
         {12, 68, 300, 22}},
        {Kind::CheckBox,
         switchName(1),
         QStringLiteral("Print: Actual Compiled ByteCodes"),
         {12, 92, 300, 22}},
        {Kind::CheckBox,
         switchName(2),
         QStringLiteral("Classpath"),
         {12, 116, 300, 22},
         std::nullopt,
         true},
        {Kind::Field, QStringLiteral("Text1(1)"), {}, {12, 140, 310, 24}},
        {Kind::Button, QStringLiteral("Command4"), browse, {332, 139, 96, 26}},
        // Four switches in one row between two rules.
        {Kind::Rule, QStringLiteral("Line1"), {}, {0, 174, DisWidth, 4}},
        {Kind::CheckBox, switchName(3), QStringLiteral("Create C header Info"), {8, 182, 150, 22}},
        {Kind::CheckBox,
         switchName(4),
         QStringLiteral("Verbose"),
         {160, 182, 80, 22},
         std::nullopt,
         true},
        {Kind::CheckBox, switchName(5), QStringLiteral("Verify"), {242, 182, 70, 22}},
        {Kind::CheckBox, switchName(6), QStringLiteral("Version Info."), {314, 182, 118, 22}},
        {Kind::Rule, QStringLiteral("Line2"), {}, {0, 210, DisWidth, 4}},
    };
    addControls(top);
    // OK and Cancel/Exit stand in a frame of thick lines at the lower right.
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(3);
    frame->setGeometry(212, 222, 216, 48);
    const ToolControl bottom[] = {
        {Kind::Button, QStringLiteral("Command1"), QStringLiteral("OK"), {222, 232, 92, 28}},
        {Kind::Button,
         QStringLiteral("Command2"),
         QStringLiteral("Cancel/Exit"),
         {324, 232, 94, 28}},
        {Kind::ProgressBar, QStringLiteral("ProgressBar1"), {}, {0, 282, DisWidth, 12}},
        // The file worked on and what is derived from it, the command and
        // its builder.
        {Kind::Field, QStringLiteral("Text2")},
        {Kind::Field, QStringLiteral("Text4(0)")},
        {Kind::Field, QStringLiteral("Text5")},
        {Kind::Field, QStringLiteral("Text6")},
        {Kind::Field, QStringLiteral("Text4(1)")},
        {Kind::Field, QStringLiteral("Text4(2)")},
        {Kind::Field, QStringLiteral("Text3")},
        {Kind::Button, QStringLiteral("Command5"), QStringLiteral("Create Text")},
    };
    addControls(bottom);

    m_className = control<QLineEdit>(QStringLiteral("Text1(0)"));
    m_classPath = control<QLineEdit>(QStringLiteral("Text1(1)"));
    m_path = control<QLineEdit>(QStringLiteral("Text2"));
    m_shortPath = control<QLineEdit>(QStringLiteral("Text4(0)"));
    m_directory = control<QLineEdit>(QStringLiteral("Text5"));
    m_documentShort = control<QLineEdit>(QStringLiteral("Text6"));
    m_pickedDir = control<QLineEdit>(QStringLiteral("Text4(1)"));
    m_classPathDir = control<QLineEdit>(QStringLiteral("Text4(2)"));
    m_command = control<QLineEdit>(QStringLiteral("Text3"));
    for (int i = 0; i < 7; ++i) {
        m_switch[i] = control<QCheckBox>(switchName(i));
        rebuildOn(m_switch[i]);
    }
    rebuildOn(m_className);
    rebuildOn(m_classPath);
    rebuildOn(control<QPushButton>(QStringLiteral("Command5")));

    auto *ok = control<QPushButton>(QStringLiteral("Command1"));
    setRunButtons({ok});
    connect(ok, &QPushButton::clicked, this, &DisassemblerDialog::disassemble);
    connect(control<QPushButton>(QStringLiteral("Command3")), &QPushButton::clicked, this,
            &DisassemblerDialog::browseClass);
    connect(control<QPushButton>(QStringLiteral("Command4")), &QPushButton::clicked, this,
            &DisassemblerDialog::browseClassPath);
    connect(control<QPushButton>(QStringLiteral("Command2")), &QPushButton::clicked, this,
            &QDialog::reject);
    connect(m_path, &QLineEdit::textChanged, this, &DisassemblerDialog::fillFromPath);

    // Opening: the active document, then the class library and the
    // document's directory as the class path.
    m_path->setText(documentTitle);
    setField(m_documentShort, ShortPath(documentTitle));
    derive([&](ServerDerivation &server) {
        if (const auto dir = classPathDirectory(documentTitle, server.names())) {
            setField(m_pickedDir, *dir + QLatin1Char('/'));
            setField(m_classPathDir, *dir);
            setField(m_classPath, joinClassPath(this->kit().JSDKClsPath, *dir));
        }
    });
    finishLoad();
}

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
    if (!pickDirectory(QStringLiteral("ClassPath"), m_pickedDir))
        return;
    const QString shortDir = ShortPath(m_pickedDir->text());
    if (shortDir.isEmpty())
        return;
    setField(m_classPathDir, shortDir);
    m_classPath->setText(joinClassPath(kit().JSDKClsPath, shortDir));
}

void DisassemblerDialog::disassemble()
{
    rebuild();
    repaint();
    runTool(*this, {.command = m_command->text(),
                    .directory = m_directory->text(),
                    .progressStep = 1,
                    .progressMargin = 10,
                    .after = AfterTool::CloseAndShowResults,
                    .wait = ToolWait::RunToolAndWait});
}

} // namespace corvane
