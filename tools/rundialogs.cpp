// SPDX-License-Identifier: MIT
#include "tools/rundialogs.h"

#include "tools/core/runcommands.h"
#include "tools/serverpaths.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace corvane {

namespace {

using Kind = ToolControl::Kind;

const QColor Teal(0, 128, 128);

// The teal background of the run dialogs, also behind every check box and
// label (they fill their own background, so no style can lighten it).
void paintTeal(QWidget *dialog)
{
    const auto fill = [](QWidget *w) {
        // Check boxes fill with the button colour unless told otherwise.
        w->setBackgroundRole(QPalette::Window);
        w->setAutoFillBackground(true);
        QPalette p = w->palette();
        p.setColor(QPalette::Window, Teal);
        w->setPalette(p);
    };
    fill(dialog);
    const QList<QWidget *> children = dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *w : children) {
        if (qobject_cast<QCheckBox *>(w) || qobject_cast<QLabel *>(w))
            fill(w);
    }
}

// A box drawn with plain lines of the given width and colour.
QFrame *box(QWidget *parent, const QString &name, const QRect &geometry, int lineWidth,
            const QColor &colour)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(lineWidth);
    QPalette p = frame->palette();
    p.setColor(QPalette::WindowText, colour);
    frame->setPalette(p);
    frame->setGeometry(geometry);
    frame->lower();
    return frame;
}

QString textIndex(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// The MSDK layout.
constexpr int MsdkWidth = 440;
constexpr int MsdkHeight = 396;
constexpr int FieldWidth = 320;
constexpr int BrowseX = 344;

// Where the windowed run dialog opens: it is not centred on the main window.
constexpr QPoint WindowedRunPosition(96, 72);

// The JDK layout.
constexpr int JdkWidth = 500;
constexpr int JdkHeight = 432;

} // namespace

MSDKRunDialog::MSDKRunDialog(const QString &documentTitle, const Style &style,
                             const KitSettings &kit, QWidget *parent)
    : ToolDialog(toolEntry(style.tool), QSize(MsdkWidth, MsdkHeight), kit, parent), m_style(style)
{
    const QString browse = QStringLiteral("Browse");
    const ToolControl controls[] = {
        {Kind::Label, QStringLiteral("Label1"), QStringLiteral("Class to RUN:"), {12, 10, 200, 20}},
        {Kind::Field, QStringLiteral("Text1(0)"), {}, {12, 32, FieldWidth, 24}},
        {Kind::Button, QStringLiteral("Command3"), browse, {BrowseX, 31, 84, 26}},
        {Kind::CheckBox,
         QStringLiteral("Check1(0)"),
         QStringLiteral("Command Line Arguments for Class"),
         {12, 64, FieldWidth, 22}},
        {Kind::Field, QStringLiteral("Text1(1)"), {}, {12, 88, FieldWidth, 24}},
        {Kind::CheckBox,
         QStringLiteral("Check1(1)"),
         QStringLiteral("Append Path to ClassPath"),
         {12, 120, FieldWidth, 22}},
        {Kind::Field, QStringLiteral("Text1(2)"), {}, {12, 144, FieldWidth, 24}},
        {Kind::Button, QStringLiteral("Command5"), browse, {BrowseX, 143, 84, 26}},
        {Kind::CheckBox,
         QStringLiteral("Check1(2)"),
         QStringLiteral("Insert Path (at Beginning of ClassPath)"),
         {12, 176, FieldWidth, 22}},
        {Kind::Field, QStringLiteral("Text1(3)"), {}, {12, 200, FieldWidth, 24}},
        {Kind::Button, QStringLiteral("Command6"), browse, {BrowseX, 199, 84, 26}},
        {Kind::CheckBox,
         QStringLiteral("Check1(3)"),
         QStringLiteral("Verify all methods"),
         {12, 232, FieldWidth, 22}},
        {Kind::CheckBox,
         QStringLiteral("Check1(4)"),
         QStringLiteral("ClassPath"),
         {12, 258, FieldWidth, 22}},
        {Kind::Field, QStringLiteral("Text1(4)"), {}, {12, 282, FieldWidth, 24}},
        {Kind::Button, QStringLiteral("Command4"), browse, {BrowseX, 281, 84, 26}},
        {Kind::Button, QStringLiteral("Command1"), QStringLiteral("RUN"), {12, 318, 100, 28}},
        {Kind::Button, QStringLiteral("Command2"), QStringLiteral("CANCEL"), {124, 318, 100, 28}},
        {Kind::Label, QStringLiteral("Label2"), QStringLiteral(" "), {14, 362, MsdkWidth - 28, 20}},
        // Scratch fields and the builder, out of the user's sight.
        {Kind::Field, QStringLiteral("Text2"), QStringLiteral("Text2")},
        {Kind::Field, QStringLiteral("Text3"), QStringLiteral("Text3")},
        {Kind::Button, QStringLiteral("Command7"), QStringLiteral("Create String")},
    };
    addControls(controls);
    if (style.console) {
        const ToolControl directory[] = {
            {Kind::Field, QStringLiteral("Text5(0)"), QStringLiteral("Text5")},
            {Kind::Field, QStringLiteral("Text5(1)"), QStringLiteral("Text5")},
        };
        addControls(directory);
        m_shortPath = control<QLineEdit>(QStringLiteral("Text5(0)"));
        m_runDir = control<QLineEdit>(QStringLiteral("Text5(1)"));
    }
    for (const char *pair : {"Text6", "Text7", "Text8"}) {
        for (int i = 0; i < 2; ++i)
            addControl({Kind::Field, textIndex(pair, i), QLatin1String(pair)});
    }
    box(this, QStringLiteral("Shape1"), {8, 356, MsdkWidth - 16, 32}, 3, Qt::black);
    paintTeal(this);

    m_classFile = control<QLineEdit>(QStringLiteral("Text2"));
    m_className = control<QLineEdit>(QStringLiteral("Text1(0)"));
    m_command = control<QLineEdit>(QStringLiteral("Text3"));
    for (int i = 0; i < 5; ++i) {
        m_text[size_t(i)] = control<QLineEdit>(textIndex("Text1", i));
        m_check[size_t(i)] = control<QCheckBox>(textIndex("Check1", i));
    }
    auto *runButton = control<QPushButton>(QStringLiteral("Command1"));
    setRunButtons({runButton});

    connect(m_classFile, &QLineEdit::textChanged, this, [this] {
        deriveClass();
        rebuild();
    });
    rebuildOn(control<QPushButton>(QStringLiteral("Command7")));
    connect(control<QPushButton>(QStringLiteral("Command3")), &QPushButton::clicked, this,
            [this] { browseClassFile(); });
    connect(control<QPushButton>(QStringLiteral("Command5")), &QPushButton::clicked, this,
            [this] { browsePath(0); });
    connect(control<QPushButton>(QStringLiteral("Command6")), &QPushButton::clicked, this,
            [this] { browsePath(1); });
    connect(control<QPushButton>(QStringLiteral("Command4")), &QPushButton::clicked, this,
            [this] { browsePath(2); });
    connect(runButton, &QPushButton::clicked, this, [this] { run(); });
    connect(control<QPushButton>(QStringLiteral("Command2")), &QPushButton::clicked, this,
            &QDialog::reject);

    m_classFile->setText(documentTitle);
}

void MSDKRunDialog::deriveClass()
{
    deriveFromDocument(
        m_classFile->text(),
        {.className = m_className, .shortPath = m_shortPath, .shortDirectory = m_runDir});
}

MSDKRunOptions MSDKRunDialog::options() const
{
    const auto path = [this](int field, int picked) {
        const QString text = m_text[size_t(field)]->text();
        const QString &chosen = m_picked[size_t(picked)];
        return RunPath{text, !chosen.isEmpty() && text == chosen};
    };
    MSDKRunOptions o;
    o.kitPath = kit().MSDKPath;
    o.className = m_className->text();
    o.arguments = m_check[0]->isChecked();
    o.argumentsText = m_text[1]->text();
    o.appendPath = m_check[1]->isChecked();
    o.appendedPath = path(2, 0);
    o.insertPath = m_check[2]->isChecked();
    o.insertedPath = path(3, 1);
    o.verify = m_check[3]->isChecked();
    o.classPath = m_check[4]->isChecked();
    o.classPathText = path(4, 2);
    return o;
}

void MSDKRunDialog::buildCommand()
{
    const MSDKRunOptions o = options();
    setField(m_command, m_style.console ? buildJViewCommand(o) : buildWJViewCommand(o));
}

void MSDKRunDialog::browseClassFile()
{
    // The change of the class file derives the class and rebuilds the command.
    if (const auto path = pickFile(this, QStringLiteral("Class Files (*.class)|*.class"),
                                   QStringLiteral(" Classname")))
        m_classFile->setText(*path);
}

void MSDKRunDialog::browsePath(int index)
{
    // Command5 the appended path, Command6 the inserted one, Command4 the class path.
    static const char *const pairs[] = {"Text6", "Text7", "Text8"};
    const char *pair = pairs[index];
    QLineEdit *field = m_text[size_t(index + 2)];
    if (pickShortDirectory(QStringLiteral("ClassPath"), field,
                           control<QLineEdit>(textIndex(pair, 1)),
                           control<QLineEdit>(textIndex(pair, 0))))
        m_picked[size_t(index)] = field->text();
}

void MSDKRunDialog::run()
{
    rebuild();
    const QString command = m_command->text();
    if (!m_style.console) {
        // wjview has a window of its own: no console, and it runs in the
        // IDE's current directory.
        startCommand(this, command, desktop::WindowStyle::NormalFocus);
        return;
    }
    if (!checkRunDirectory(this, m_classFile->text(), m_runDir->text()))
        return;
    runTool(*this, {.command = command,
                    .directory = m_runDir->text(),
                    .after = AfterTool::StayOpen,
                    .wait = ToolWait::RunToolNoWait});
}

JviewRunDialog::JviewRunDialog(const QString &documentTitle, const KitSettings &kit,
                               QWidget *parent)
    : MSDKRunDialog(documentTitle, {Tool::JviewRun, true}, kit, parent)
{
    finishLoad();
}

WjviewRunDialog::WjviewRunDialog(const QString &documentTitle, const KitSettings &kit,
                                 QWidget *parent)
    : MSDKRunDialog(documentTitle, {Tool::WjviewRun, false}, kit, parent)
{
    finishLoad();
    // Opens where it was designed, not over the main window.
    move(WindowedRunPosition);
}

JavaRunDialog::JavaRunDialog(const QString &documentTitle, const KitSettings &kit, QWidget *parent)
    : ToolDialog(toolEntry(Tool::JavaRun), QSize(JdkWidth, JdkHeight), kit, parent)
{
    // An ordinary sizable window: enlarging it shows the parked fields.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(JdkWidth, JdkHeight);

    const QString blank = QStringLiteral(" ");
    const ToolControl top[] = {
        {Kind::Field, QStringLiteral("Text1"), {}, {12, 12, 340, 24}},
        {Kind::Button, QStringLiteral("Command1"), QStringLiteral("Browse"), {362, 11, 90, 26}},
        {Kind::CheckBox,
         QStringLiteral("Check1(10)"),
         QStringLiteral("Set ClassPath"),
         {18, 54, 300, 22}},
        {Kind::Field, QStringLiteral("Text2(4)"), blank, {18, 78, 340, 24}},
        {Kind::Button, QStringLiteral("Command2"), QStringLiteral("Browse"), {368, 77, 90, 26}},
    };
    addControls(top);

    // The switches on the left, top to bottom, by their index.
    const std::pair<int, const char *> left[] = {
        {2, "Debug"},
        {1, "Verbose"},
        {0, "Version"},
        {3, "No Asynchronous gc's"},
        {4, "Print Message when GCs occur"},
        {5, "Check for New when loading"},
        {11, "Allow Output profiling"},
        {12, "Verify All Classes"},
        {13, "Verify Remote classes "},
        {14, "No Verification"},
    };
    int y = 112;
    for (const auto &[index, caption] : left) {
        addControl({Kind::CheckBox, textIndex("Check1", index), QLatin1String(caption),
                    QRect(18, y, 222, 22)});
        y += 24;
    }
    // The sizes on the right, each box above its field.
    const std::pair<int, const char *> sizes[] = {
        {6, "Set C Stack size of a process"},
        {7, "Set JAVA Stack size of a process"},
        {8, "Set Initial JAVA heap size"},
        {9, "Set Maximum JAVA heap size"},
    };
    y = 112;
    for (int i = 0; i < 4; ++i) {
        addControl({Kind::CheckBox, textIndex("Check1", sizes[i].first),
                    QLatin1String(sizes[i].second), QRect(248, y, 238, 22)});
        addControl({Kind::Field, textIndex("Text2", i), blank, QRect(248, y + 24, 120, 24)});
        y += 58;
    }
    const ToolControl bottom[] = {
        {Kind::Button, QStringLiteral("Command3"), QStringLiteral("RUN"), {12, 368, 100, 28}},
        {Kind::Button, QStringLiteral("Command4"), QStringLiteral("CANCEL"), {124, 368, 100, 28}},
        {Kind::Label, QStringLiteral("Label2"), blank, {12, 404, JdkWidth - 24, 20}},
        // Scratch fields and the builder, out of the user's sight.
        {Kind::Field, QStringLiteral("Text4"), QStringLiteral("Text4")},
        {Kind::Field, QStringLiteral("Text3"), QStringLiteral("Text3")},
        {Kind::Button, QStringLiteral("Command5"), QStringLiteral("Command5")},
        {Kind::Field, QStringLiteral("Text5(0)"), QStringLiteral("Text5")},
        {Kind::Field, QStringLiteral("Text5(1)"), QStringLiteral("Text5")},
    };
    addControls(bottom);
    box(this, QStringLiteral("Shape1"), {8, 46, JdkWidth - 16, 312}, 4, Qt::black);
    auto *status = control<QLabel>(QStringLiteral("Label2"));
    status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    paintTeal(this);

    m_classFile = control<QLineEdit>(QStringLiteral("Text4"));
    m_className = control<QLineEdit>(QStringLiteral("Text1"));
    m_className->setAccessibleName(QStringLiteral("Class to run"));
    m_command = control<QLineEdit>(QStringLiteral("Text3"));
    m_shortPath = control<QLineEdit>(QStringLiteral("Text5(0)"));
    m_runDir = control<QLineEdit>(QStringLiteral("Text5(1)"));
    for (int i = 0; i < 5; ++i)
        m_field[size_t(i)] = control<QLineEdit>(textIndex("Text2", i));
    for (int i = 0; i < JDKRunSwitchCount; ++i) {
        m_check[size_t(i)] = control<QCheckBox>(textIndex("Check1", i));
        rebuildOn(m_check[size_t(i)]);
    }
    auto *runButton = control<QPushButton>(QStringLiteral("Command3"));
    setRunButtons({runButton});

    connect(m_classFile, &QLineEdit::textChanged, this, [this] {
        deriveClass();
        rebuild();
    });
    rebuildOn(control<QPushButton>(QStringLiteral("Command5")));
    connect(control<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this,
            [this] { browseClassFile(); });
    connect(control<QPushButton>(QStringLiteral("Command2")), &QPushButton::clicked, this,
            [this] { browseClassPath(); });
    connect(runButton, &QPushButton::clicked, this, [this] { run(); });
    connect(control<QPushButton>(QStringLiteral("Command4")), &QPushButton::clicked, this,
            &QDialog::reject);

    m_classFile->setText(documentTitle);
    finishLoad();
}

void JavaRunDialog::deriveClass()
{
    deriveFromDocument(
        m_classFile->text(),
        {.className = m_className, .shortPath = m_shortPath, .shortDirectory = m_runDir});
}

void JavaRunDialog::buildCommand()
{
    JDKRunOptions o;
    o.kitPath = kit().JSDKPath;
    o.className = m_className->text();
    for (int i = 0; i < JDKRunSwitchCount; ++i)
        o.ticked[size_t(i)] = m_check[size_t(i)]->isChecked();
    for (int i = 0; i < 4; ++i)
        o.sizes[size_t(i)] = m_field[size_t(i)]->text();
    const QString classPath = m_field[4]->text();
    o.classPath = {classPath, !m_pickedClassPath.isEmpty() && classPath == m_pickedClassPath};
    setField(m_command, buildJDKRunCommand(o));
}

void JavaRunDialog::browseClassFile()
{
    if (const auto path = pickFile(this, QStringLiteral("Class Files(*.class)|*.class"),
                                   QStringLiteral("Select Class File")))
        m_classFile->setText(*path);
}

void JavaRunDialog::browseClassPath()
{
    if (pickDirectory(QStringLiteral("Select Class Path"), m_field[4]))
        m_pickedClassPath = m_field[4]->text();
}

void JavaRunDialog::run()
{
    rebuild();
    if (!checkRunDirectory(this, m_classFile->text(), m_runDir->text()))
        return;
    runTool(*this, {.command = m_command->text(),
                    .directory = m_runDir->text(),
                    .after = AfterTool::StayOpen,
                    .wait = ToolWait::RunToolNoWait});
}

} // namespace corvane
