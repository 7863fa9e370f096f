// SPDX-License-Identifier: MIT
#include "tools/tooldialog.h"

#include "platform/paths.h"
#include "tools/controlnames.h"
#include "tools/helplabel.h"
#include "tools/serverpaths.h"
#include "uicommon/commondialog.h"
#include "uicommon/optionbutton.h"
#include "uicommon/ui.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

#include <limits>

namespace corvane {

namespace {

// Parked controls stand in columns of this many beyond the right edge.
constexpr int ParkedRows = 8;

} // namespace

QString ToolDialog::messageTitle()
{
    return applicationTitle();
}

// Only the frame and size are set here; the controls come from the subclass through addControl,
// and finishLoad must follow them. m_kit keeps its own copy of kit.
ToolDialog::ToolDialog(const ToolEntry &entry, QSize size, const KitSettings &kit, QWidget *parent)
    : QDialog(parent), m_kit(kit)
{
    setObjectName(entry.dialogName);
    setWindowTitle(entry.dialogCaption);
    // A tool window without minimize and maximize buttons and without a
    // task-bar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The size must be fixed before any control is added, since park places hidden controls
    // relative to width().
    setFixedSize(size);
}

// A default QRect is empty, so a row given no geometry parks its control; a zero width or height
// parks it as well.
template <typename W>
W *ToolDialog::place(W *widget, const QString &name, const QRect &geometry,
                     const controls::Help &help)
{
    widget->setObjectName(name);
    if (geometry.isEmpty())
        park(widget);
    else
        widget->setGeometry(geometry);
    if (help)
        setHelp(widget, *help);
    return widget;
}

QLabel *ToolDialog::addControl(const controls::Label &row)
{
    return place(new QLabel(row.caption, this), row.name, row.geometry, std::nullopt);
}

QLineEdit *ToolDialog::addControl(const controls::Field &row)
{
    auto *field = new QLineEdit(this);
    // A line edit cuts its text at 32767 characters by default: a long class
    // path, a stored setting or the command built from them stays whole.
    field->setMaxLength(std::numeric_limits<int>::max());
    field->setText(row.text);
    return place(field, row.name, row.geometry, row.help);
}

QCheckBox *ToolDialog::addControl(const controls::CheckBox &row)
{
    auto *box = new QCheckBox(row.caption, this);
    box->setChecked(row.ticked);
    return place(box, row.name, row.geometry, row.help);
}

QRadioButton *ToolDialog::addControl(const controls::Option &row)
{
    // autoExclusive is off so that sibling option buttons do not group themselves; optionGroup
    // does the grouping and lets every option be cleared.
    auto *option = new OptionButton(row.caption, this);
    option->setAutoExclusive(false);
    option->setChecked(row.ticked);
    return place<QRadioButton>(option, row.name, row.geometry, row.help);
}

QPushButton *ToolDialog::addControl(const controls::Button &row)
{
    auto *button = new QPushButton(row.caption, this);
    // With auto-default off, no button turns into the default when it gets focus, so keyPressEvent
    // alone decides what Enter presses.
    button->setAutoDefault(false);
    return place(button, row.name, row.geometry, row.help);
}

QPushButton *ToolDialog::addControl(const controls::Button &row, std::function<void()> action)
{
    QPushButton *button = addControl(row);
    // The dialog is the connection's context, so the action is dropped together with the dialog.
    connect(button, &QPushButton::clicked, this, std::move(action));
    return button;
}

QListWidget *ToolDialog::addControl(const controls::List &row)
{
    return place(new QListWidget(this), row.name, row.geometry, row.help);
}

QLabel *ToolDialog::addControl(const controls::HelpArea &row)
{
    // Only the last HelpArea row counts: a later one replaces m_help, and finishLoad wraps
    // whichever one m_help holds then.
    m_help = new QLabel(this);
    m_help->setWordWrap(true);
    m_help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return place(m_help, row.name, row.geometry, std::nullopt);
}

QProgressBar *ToolDialog::addControl(const controls::Progress &row)
{
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    // This range lasts only until a run starts, which sets its own maximum on the bar.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    return place(m_progress, row.name, row.geometry, std::nullopt);
}

QFrame *ToolDialog::addControl(const controls::Rule &row)
{
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return place(line, row.name, row.geometry, std::nullopt);
}

void ToolDialog::addControls(std::span<const ToolControl> controls)
{
    for (const ToolControl &c : controls)
        addControl(c);
}

QWidget *ToolDialog::addControl(const ToolControl &c)
{
    using Kind = ToolControl::Kind;
    // Each Kind maps to one typed row: a Field takes the caption as its initial text, and a Label,
    // HelpLabel, ProgressBar or Rule drops the help and ticked values.
    switch (c.kind) {
    case Kind::Label:
        return addControl(controls::Label{c.name, c.caption, c.geometry});
    case Kind::Field:
        return addControl(controls::Field{c.name, c.caption, c.geometry, c.help});
    case Kind::Button:
        return addControl(controls::Button{c.name, c.caption, c.geometry, c.help});
    case Kind::CheckBox:
        return addControl(controls::CheckBox{c.name, c.caption, c.geometry, c.help, c.ticked});
    case Kind::Option:
        return addControl(controls::Option{c.name, c.caption, c.geometry, c.help, c.ticked});
    case Kind::List:
        return addControl(controls::List{c.name, c.geometry, c.help});
    case Kind::HelpLabel:
        return addControl(controls::HelpArea{c.name, c.geometry});
    case Kind::ProgressBar:
        return addControl(controls::Progress{c.name, c.geometry});
    case Kind::Rule:
        return addControl(controls::Rule{c.name, c.geometry});
    }
    // Reached only for a value outside the enumerators.
    return nullptr;
}

void ToolDialog::park(QWidget *widget)
{
    // Example: with width() 400, the tenth parked control (row 9) goes to column 9/8 = 1 and row
    // 9%8 = 1, so to x = 400+20+140 = 560, y = 38, size 130×24.
    const int row = m_parked++;
    widget->setGeometry(width() + 20 + (row / ParkedRows) * 140, 8 + (row % ParkedRows) * 30, 130,
                        24);
    // NoFocus keeps Tab from reaching controls that lie off screen.
    widget->setFocusPolicy(Qt::NoFocus);
}

void ToolDialog::setHelp(QWidget *widget, const QString &text)
{
    // Help given before finishLoad is queued and replayed; without a help area it stays queued.
    if (m_helpLabel)
        m_helpLabel->setHelp(widget, text);
    else
        m_helpTexts.append({widget, text});
}

void ToolDialog::setBackgroundHelp(const QString &text)
{
    m_backgroundHelp = text;
    // Before finishLoad this only stores the text; the help area itself also shows the background
    // text.
    if (m_helpLabel) {
        m_helpLabel->setBackgroundHelp(this, text);
        m_helpLabel->setHelp(m_help, text);
    }
}

void ToolDialog::optionGroup(const QList<QAbstractButton *> &options)
{
    for (QAbstractButton *option : options) {
        // The list is captured by value. Clearing the other options raises toggled(false) for
        // each, which returns at once, so this never recurses, and unticking an option clears
        // nothing.
        connect(option, &QAbstractButton::toggled, this, [option, options](bool on) {
            if (!on)
                return;
            for (QAbstractButton *other : options) {
                if (other != option)
                    other->setChecked(false);
            }
        });
    }
}

void ToolDialog::rebuildOn(QLineEdit *field)
{
    // textChanged is also raised by setText from code, which is why setField compares first and
    // rebuild checks m_building.
    connect(field, &QLineEdit::textChanged, this, &ToolDialog::rebuild);
}

void ToolDialog::rebuildOn(QAbstractButton *button)
{
    // A check box rebuilds on its change, a button on its click.
    if (button->isCheckable())
        connect(button, &QAbstractButton::toggled, this, &ToolDialog::rebuild);
    else
        connect(button, &QAbstractButton::clicked, this, &ToolDialog::rebuild);
}

void ToolDialog::rebuildOn(QListWidget *list)
{
    // A click makes the item current before it selects it: the builder,
    // which reads the selection, runs again once it is selected.
    connect(list, &QListWidget::currentRowChanged, this, &ToolDialog::rebuild);
    connect(list, &QListWidget::itemSelectionChanged, this, &ToolDialog::rebuild);
}

void ToolDialog::rebuild()
{
    // Writing a field from the builder raises its change again; the run in
    // progress already uses the new text.
    if (m_building || !m_loaded)
        return;
    // The rollback resets m_building when this returns, even if buildCommand throws.
    QScopedValueRollback building(m_building, true);
    buildCommand();
}

void ToolDialog::finishLoad()
{
    // The HelpLabel is made only if a HelpArea row was added.
    if (m_help) {
        m_helpLabel = new HelpLabel(m_help);
        m_helpLabel->setBackgroundHelp(this, m_backgroundHelp);
        m_helpLabel->setHelp(m_help, m_backgroundHelp);
        // The background help goes in first, then every widget's text that setHelp queued, in the
        // order given.
        for (const auto &[widget, text] : std::as_const(m_helpTexts))
            m_helpLabel->setHelp(widget, text);
        m_helpTexts.clear();
    }
    centreOnMainWindow(this);
    nameControlsByCaptions(this);
    // m_loaded is set before the call, because rebuild does nothing until it is true; this call is
    // the first build.
    m_loaded = true;
    rebuild();
}

void ToolDialog::setField(QLineEdit *field, const QString &text)
{
    // Comparing first keeps an unchanged value from raising textChanged, which would start another
    // build.
    if (field->text() != text)
        field->setText(text);
}

void ToolDialog::setDerived(QLineEdit *field, const std::optional<QString> &text)
{
    // Only nullopt leaves the field alone; an empty string still clears it.
    if (text)
        setField(field, *text);
}

ToolDialog::~ToolDialog() = default;

void ToolDialog::derive(const std::function<void(ServerDerivation &server)> &derivation)
{
    if (!m_server)
        m_server = std::make_unique<ServerDerivation>();
    // Only the change from answering to not answering is reported; a server already lost before
    // this call says nothing again.
    const bool lostBefore = m_server->serverLost();
    derivation(*m_server);
    if (lostBefore || !m_server->serverLost())
        return;
    const QString message = serverLostMessage(m_server->failure());
    // While loading, only the first message is kept as the refusal; later ones do not overwrite
    // it.
    if (isVisible())
        QMessageBox::warning(this, messageTitle(), message);
    else if (m_openRefusal.isEmpty())
        m_openRefusal = message;
}

void ToolDialog::deriveFromDocument(const QString &path, const DocumentFields &f)
{
    DocumentNames names;
    derive([&](ServerDerivation &server) {
        // The flags tell the derivation which names are needed; a null field asks for nothing.
        names = deriveDocumentNames(path, server.names(),
                                    {.fileName = f.fileName != nullptr,
                                     .className = f.className != nullptr,
                                     .directory = f.directory != nullptr,
                                     .shortPath = f.shortPath != nullptr,
                                     .shortDirectory = f.shortDirectory != nullptr});
    });
    // Each field is checked for null here, since setDerived dereferences it.
    if (f.fileName)
        setDerived(f.fileName, names.fileName);
    if (f.className)
        setDerived(f.className, names.className);
    if (f.directory)
        setDerived(f.directory, names.directory);
    if (f.shortPath)
        setDerived(f.shortPath, names.shortPath);
    if (f.shortDirectory)
        setDerived(f.shortDirectory, names.shortDirectory);
}

void ToolDialog::setRunButtons(const QList<QAbstractButton *> &buttons)
{
    m_runButtons = buttons;
}

void ToolDialog::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad flag is masked out so that the keypad's Enter counts as a plain Enter.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier) {
        // A button that is no default button leaves Enter to its dialog.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget());
            button && button->isEnabled() && button->isVisible()) {
            button->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void ToolDialog::setRunning(bool running)
{
    // Only buttons that were given to setRunButtons are switched; every other control stays as it
    // is.
    for (QAbstractButton *b : std::as_const(m_runButtons))
        b->setEnabled(!running);
}

} // namespace corvane
