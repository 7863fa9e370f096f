// SPDX-License-Identifier: MIT
#include "tools/rundialogs.h"

#include "tools/core/runcommands.h"
#include "tools/serverpaths.h"
#include "uicommon/ui.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace corvane {

using namespace controls;

namespace {

// Builds the three run dialogs on ToolDialog. Each constructor places its controls at fixed
// coordinates, adds the scratch fields and the builder button, paints the dialog teal, and then
// sets the class file from the document title. Setting the class file fires its textChanged
// handler, which derives the class name, short path and run directory and then rebuilds the
// command. run rebuilds once more and then either starts wjview directly or checks the run
// directory and hands the command to runTool. The Browse handlers record what they wrote into a
// path field, so options and buildCommand can tell a picked name from typed text.
const QColor Teal(0, 128, 128);

// The teal background of the run dialogs, also behind every check box and
// label (they fill their own background, so no style can lighten it).
void paintTeal(QWidget *dialog)
{
    // Besides the Window role, each widget gets automatic background filling and the teal Window
    // colour in its own palette.
    const auto fill = [](QWidget *w) {
        // Check boxes fill with the button colour unless told otherwise.
        w->setBackgroundRole(QPalette::Window);
        w->setAutoFillBackground(true);
        QPalette p = w->palette();
        p.setColor(QPalette::Window, Teal);
        w->setPalette(p);
    };
    fill(dialog);
    // Only direct children are painted, and only the ones that exist at this moment. For that
    // reason, the constructors call paintTeal after their last addControl, and a control added
    // after it keeps its own colour.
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
    // The caller owns the frame through parent.
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(lineWidth);
    QPalette p = frame->palette();
    // A Plain frame draws its lines in the WindowText colour, so this sets the colour of the box.
    p.setColor(QPalette::WindowText, colour);
    frame->setPalette(p);
    frame->setGeometry(geometry);
    // Lowering the frame puts it beneath the controls that lie inside its rectangle, so its lines
    // never cover them.
    frame->lower();
    return frame;
}

QString textIndex(const char *name, int index)
{
    // Builds a control-array name; for example, textIndex("Check1", 3) gives "Check1(3)".
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// The MSDK layout.
constexpr int MsdkWidth = 440;
constexpr int MsdkHeight = 396;
constexpr int FieldWidth = 320;
// The fields start at x 12 and are 320 wide, so they end at 332. The Browse buttons at 344 leave a
// gap of 12 after the field.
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
    const QString browse = u"Browse"_s;
    const auto field = [this](int i, int y) {
        // m_text[i] is named Text1(i) and m_check[i] is named Check1(i), so the array index
        // matches the control's index. Index 0 is the class, 1 the arguments, 2 the appended path,
        // 3 the inserted path and 4 the class path.
        m_text[size_t(i)] = addControl(Field{textIndex("Text1", i), {}, {12, y, FieldWidth, 24}});
    };
    const auto checkBox = [this](int i, const QString &caption, int y) {
        m_check[size_t(i)] =
            addControl(CheckBox{textIndex("Check1", i), caption, {12, y, FieldWidth, 22}});
    };
    addControl(Label{u"Label1"_s, u"Class to RUN:"_s, {12, 10, 200, 20}});
    field(0, 32);
    addControl(Button{u"Command3"_s, browse, {BrowseX, 31, 84, 26}}, [this] { browseClassFile(); });
    checkBox(0, u"Command Line Arguments for Class"_s, 64);
    field(1, 88);
    checkBox(1, u"Append Path to ClassPath"_s, 120);
    field(2, 144);
    // Command5 the appended path, Command6 the inserted one, Command4 the class path.
    addControl(Button{u"Command5"_s, browse, {BrowseX, 143, 84, 26}}, [this] { browsePath(0); });
    checkBox(2, u"Insert Path (at Beginning of ClassPath)"_s, 176);
    field(3, 200);
    addControl(Button{u"Command6"_s, browse, {BrowseX, 199, 84, 26}}, [this] { browsePath(1); });
    checkBox(3, u"Verify all methods"_s, 232);
    checkBox(4, u"ClassPath"_s, 258);
    field(4, 282);
    addControl(Button{u"Command4"_s, browse, {BrowseX, 281, 84, 26}}, [this] { browsePath(2); });
    QPushButton *runButton =
        addControl(Button{u"Command1"_s, u"RUN"_s, {12, 318, 100, 28}}, [this] { run(); });
    addControl(Button{u"Command2"_s, u"CANCEL"_s, {124, 318, 100, 28}}, [this] { reject(); });
    addControl(Label{u"Label2"_s, u" "_s, {14, 362, MsdkWidth - 28, 20}});
    // Scratch fields and the builder, out of the user's sight.
    m_classFile = addControl(Field{u"Text2"_s, u"Text2"_s});
    m_command = addControl(Field{u"Text3"_s, u"Text3"_s});
    QPushButton *builder = addControl(Button{u"Command7"_s, u"Create String"_s});
    // In the windowed style these two fields stay null. run in that style returns before it reads
    // m_runDir.
    if (style.console) {
        m_shortPath = addControl(Field{u"Text5(0)"_s, u"Text5"_s});
        m_runDir = addControl(Field{u"Text5(1)"_s, u"Text5"_s});
    }
    // A directory picked with Browse: index 0 its long form, index 1 its short form.
    const char *const pairs[] = {"Text6", "Text7", "Text8"};
    // Creates Text6(0), Text6(1), Text7(0), Text7(1), Text8(0) and Text8(1). pairs has three
    // names, one for each entry of m_pickedForms.
    for (size_t p = 0; p < m_pickedForms.size(); ++p) {
        for (size_t i = 0; i < 2; ++i) {
            m_pickedForms[p][i] =
                addControl(Field{textIndex(pairs[p], int(i)), QLatin1String(pairs[p])});
        }
    }
    box(this, u"Shape1"_s, {8, 356, MsdkWidth - 16, 32}, 3, Qt::black);
    paintTeal(this);
    // The derived class name goes into Text1(0), the visible first field, where the user can still
    // edit it.
    m_className = m_text[0];
    setRunButtons({runButton});

    // Every change to the class file re-derives the names and rebuilds the command. This covers
    // typing, browseClassFile and the setText at the end of the constructor.
    connect(m_classFile, &QLineEdit::textChanged, this, [this] {
        deriveClass();
        rebuild();
    });
    rebuildOn(builder);

    // This comes after the connect, so the handler runs once and the dialog opens with derived
    // names and a built command.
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
    // The flag is true only when Browse has picked something and the field still equals it
    // exactly. For example, if Browse wrote "D/" and the field still holds "D/", the flag is true;
    // after the user edits it to "D/lib", it is false.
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
    // Each path field pairs with its m_picked slot: field 2 with slot 0, field 3 with slot 1,
    // field 4 with slot 2.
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
    // The console style builds a jview command and the windowed style a wjview command, both from
    // the same options.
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
    // Browse index 0, 1 and 2 serve Text1(2), Text1(3) and Text1(4), hence the offset of 2.
    QLineEdit *field = m_text[size_t(index + 2)];
    const auto &forms = m_pickedForms[size_t(index)];
    // The field receives the short form followed by '/', and m_picked stores that exact text. This
    // is the text options compares the field against.
    if (pickShortDirectory(QStringLiteral("ClassPath"), field, forms[1], forms[0]))
        m_picked[size_t(index)] = field->text();
}

void MSDKRunDialog::run()
{
    // Rebuilding first makes the command match the current controls, even when no change signal
    // has rebuilt it yet.
    rebuild();
    const QString command = m_command->text();
    if (!m_style.console) {
        // wjview has a window of its own: no console, and it runs in the
        // IDE's current directory.
        startCommand(this, command, desktop::WindowStyle::NormalFocus);
        return;
    }
    // A failed check ends the run without starting anything.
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
    // finishLoad runs here, after the base constructor has added every control.
    finishLoad();
}

WjviewRunDialog::WjviewRunDialog(const QString &documentTitle, const KitSettings &kit,
                                 QWidget *parent)
    : MSDKRunDialog(documentTitle, {Tool::WjviewRun, false}, kit, parent)
{
    finishLoad();
    // Opens where it was designed, not over the main window.
    placeOnScreen(this, WindowedRunPosition);
}

JavaRunDialog::JavaRunDialog(const QString &documentTitle, const KitSettings &kit, QWidget *parent)
    : ToolDialog(toolEntry(Tool::JavaRun), QSize(JdkWidth, JdkHeight), kit, parent)
{
    // An ordinary sizable window: enlarging it shows the parked fields.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Lifts the size limits so the user can resize the window. resize then restores the designed
    // size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(JdkWidth, JdkHeight);

    const QString blank = u" "_s;
    m_className = addControl(Field{u"Text1"_s, {}, {12, 12, 340, 24}});
    addControl(Button{u"Command1"_s, u"Browse"_s, {362, 11, 90, 26}},
               [this] { browseClassFile(); });
    // Check1(10) is the Set ClassPath box; its path field is Text2(4), m_field[4].
    m_check[10] =
        addControl(CheckBox{textIndex("Check1", 10), u"Set ClassPath"_s, {18, 54, 300, 22}});
    m_field[4] = addControl(Field{textIndex("Text2", 4), blank, {18, 78, 340, 24}});
    addControl(Button{u"Command2"_s, u"Browse"_s, {368, 77, 90, 26}},
               [this] { browseClassPath(); });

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
    // The left column goes down in steps of 24 from y 112. The tenth box therefore sits at 112 + 9
    // × 24 = 328, inside Shape1, which reaches y 358.
    int y = 112;
    for (const auto &[index, caption] : left) {
        m_check[size_t(index)] = addControl(
            CheckBox{textIndex("Check1", index), QLatin1String(caption), QRect(18, y, 222, 22)});
        y += 24;
    }
    // The sizes on the right, each box above its field.
    const std::pair<int, const char *> sizes[] = {
        {6, "Set C Stack size of a process"},
        {7, "Set JAVA Stack size of a process"},
        {8, "Set Initial JAVA heap size"},
        {9, "Set Maximum JAVA heap size"},
    };
    // Each size takes 58 pixels: the box at y and its field at y + 24. This puts the boxes at 112,
    // 170, 228 and 286.
    y = 112;
    for (int i = 0; i < 4; ++i) {
        m_check[size_t(sizes[i].first)] =
            addControl(CheckBox{textIndex("Check1", sizes[i].first), QLatin1String(sizes[i].second),
                                QRect(248, y, 238, 22)});
        // Text2(0) to Text2(3) hold the sizes of check boxes 6 to 9, in the order of sizes.
        m_field[size_t(i)] =
            addControl(Field{textIndex("Text2", i), blank, QRect(248, y + 24, 120, 24)});
        y += 58;
    }
    QPushButton *runButton =
        addControl(Button{u"Command3"_s, u"RUN"_s, {12, 368, 100, 28}}, [this] { run(); });
    addControl(Button{u"Command4"_s, u"CANCEL"_s, {124, 368, 100, 28}}, [this] { reject(); });
    QLabel *status = addControl(Label{u"Label2"_s, blank, {12, 404, JdkWidth - 24, 20}});
    // Scratch fields and the builder, out of the user's sight.
    m_classFile = addControl(Field{u"Text4"_s, u"Text4"_s});
    m_command = addControl(Field{u"Text3"_s, u"Text3"_s});
    QPushButton *builder = addControl(Button{u"Command5"_s, u"Command5"_s});
    m_shortPath = addControl(Field{u"Text5(0)"_s, u"Text5"_s});
    m_runDir = addControl(Field{u"Text5(1)"_s, u"Text5"_s});
    box(this, u"Shape1"_s, {8, 46, JdkWidth - 16, 312}, 4, Qt::black);
    status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    paintTeal(this);

    m_className->setAccessibleName(u"Class to run"_s);
    // The two lists and Check1(10) together fill all fifteen indices 0 to 14, so every box exists
    // by this point and each one triggers a rebuild.
    for (QCheckBox *box : m_check)
        rebuildOn(box);
    setRunButtons({runButton});

    connect(m_classFile, &QLineEdit::textChanged, this, [this] {
        deriveClass();
        rebuild();
    });
    rebuildOn(builder);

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
    // Switch i is taken from Check1(i); the index of a box, not its place on screen, decides its
    // switch.
    for (int i = 0; i < JDKRunSwitchCount; ++i)
        o.ticked[size_t(i)] = m_check[size_t(i)]->isChecked();
    for (int i = 0; i < 4; ++i)
        o.sizes[size_t(i)] = m_field[size_t(i)]->text();
    const QString classPath = m_field[4]->text();
    // The same rule as MSDKRunDialog::options: the class path counts as picked only while it still
    // equals exactly what Browse wrote.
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
    // pickDirectory writes the long form, and that text is what buildCommand compares Text2(4)
    // against.
    if (pickDirectory(QStringLiteral("Select Class Path"), m_field[4]))
        m_pickedClassPath = m_field[4]->text();
}

void JavaRunDialog::run()
{
    rebuild();
    // java always runs in the derived run directory, so the check applies to every run.
    if (!checkRunDirectory(this, m_classFile->text(), m_runDir->text()))
        return;
    runTool(*this, {.command = m_command->text(),
                    .directory = m_runDir->text(),
                    .after = AfterTool::StayOpen,
                    .wait = ToolWait::RunToolNoWait});
}

} // namespace corvane
