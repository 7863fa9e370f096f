// SPDX-License-Identifier: MIT
#include "tools/tooldialog.h"

#include "platform/paths.h"
#include "platform/quorlitclient/quorlitclient.h"
#include "tools/controlnames.h"
#include "tools/helplabel.h"
#include "tools/resultswindow.h"
#include "tools/serverpaths.h"
#include "uicommon/commondialog.h"
#include "uicommon/optionbutton.h"
#include "uicommon/ui.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

namespace corvane {

namespace {

// Parked controls stand in columns of this many beyond the right edge.
constexpr int ParkedRows = 8;

} // namespace

QString ToolDialog::messageTitle()
{
    return applicationTitle();
}

ToolDialog::ToolDialog(const QString &objectName, const QString &caption, QSize size,
                       const KitSettings &kit, QWidget *parent)
    : QDialog(parent), m_kit(kit)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    // A tool window without minimize and maximize buttons and without a
    // task-bar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size);
}

void ToolDialog::addControls(std::span<const ToolControl> controls)
{
    for (const ToolControl &c : controls)
        addControl(c);
}

QWidget *ToolDialog::addControl(const ToolControl &c)
{
    using Kind = ToolControl::Kind;
    QWidget *w = nullptr;
    switch (c.kind) {
    case Kind::Label:
        w = new QLabel(c.caption, this);
        break;
    case Kind::Field:
        w = new QLineEdit(c.caption, this);
        break;
    case Kind::Button: {
        auto *b = new QPushButton(c.caption, this);
        b->setAutoDefault(false);
        w = b;
        break;
    }
    case Kind::CheckBox: {
        auto *box = new QCheckBox(c.caption, this);
        box->setChecked(c.ticked);
        w = box;
        break;
    }
    case Kind::Option: {
        auto *option = new OptionButton(c.caption, this);
        option->setAutoExclusive(false);
        option->setChecked(c.ticked);
        w = option;
        break;
    }
    case Kind::List:
        w = new QListWidget(this);
        break;
    case Kind::HelpLabel:
        m_help = new QLabel(c.caption, this);
        m_help->setWordWrap(true);
        m_help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        w = m_help;
        break;
    case Kind::ProgressBar:
        m_progress = new QProgressBar(this);
        m_progress->setTextVisible(false);
        m_progress->setRange(0, 100);
        m_progress->setValue(0);
        w = m_progress;
        break;
    case Kind::Rule: {
        auto *line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        w = line;
        break;
    }
    }
    w->setObjectName(c.name);
    if (c.geometry.isEmpty())
        park(w);
    else
        w->setGeometry(c.geometry);
    if (c.help)
        setHelp(w, *c.help);
    return w;
}

void ToolDialog::park(QWidget *widget)
{
    const int row = m_parked++;
    widget->setGeometry(width() + 20 + (row / ParkedRows) * 140, 8 + (row % ParkedRows) * 30, 130,
                        24);
    widget->setFocusPolicy(Qt::NoFocus);
}

void ToolDialog::setHelp(QWidget *widget, const QString &text)
{
    if (m_helpLabel)
        m_helpLabel->setHelp(widget, text);
    else
        m_helpTexts.append({widget, text});
}

void ToolDialog::setBackgroundHelp(const QString &text)
{
    m_backgroundHelp = text;
    if (m_helpLabel) {
        m_helpLabel->setBackgroundHelp(this, text);
        m_helpLabel->setHelp(m_help, text);
    }
}

void ToolDialog::optionGroup(const QList<QAbstractButton *> &options)
{
    for (QAbstractButton *option : options) {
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
    connect(list, &QListWidget::currentRowChanged, this, &ToolDialog::rebuild);
}

void ToolDialog::rebuild()
{
    // Writing a field from the builder raises its change again; the run in
    // progress already uses the new text.
    if (m_building || !m_loaded)
        return;
    QScopedValueRollback building(m_building, true);
    buildCommand();
}

void ToolDialog::finishLoad()
{
    if (m_help) {
        m_helpLabel = new HelpLabel(m_help);
        m_helpLabel->setBackgroundHelp(this, m_backgroundHelp);
        m_helpLabel->setHelp(m_help, m_backgroundHelp);
        for (const auto &[widget, text] : std::as_const(m_helpTexts))
            m_helpLabel->setHelp(widget, text);
        m_helpTexts.clear();
    }
    centreOnMainWindow(this);
    nameControlsByCaptions(this);
    m_loaded = true;
    rebuild();
}

void ToolDialog::setField(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

std::optional<QString> ToolDialog::pickFile(const QString &filter, const QString &title)
{
    CommonDialog dialog(QStringLiteral("CD1"), this);
    dialog.title = title;
    dialog.filter = filter;
    // Starts in the current directory, with no name chosen.
    dialog.fileName = QDir::currentPath() + QLatin1Char('/');
    const QString chosen = dialog.showOpen(true);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

bool ToolDialog::pickDirectory(const QString &caption, QLineEdit *field, const QString &start)
{
    const auto dir = serverPathBrowser(start.isEmpty() ? QDir::currentPath() : start, caption);
    if (!dir)
        return false;
    field->setText(*dir);
    return true;
}

bool ToolDialog::pickShortDirectory(const QString &caption, QLineEdit *field, QLineEdit *shortBox,
                                    QLineEdit *longBox)
{
    const auto dir = serverPathBrowser(QDir::currentPath(), caption);
    if (!dir)
        return false;
    if (longBox)
        longBox->setText(*dir);
    shortBox->setText(ShortPath(*dir));
    field->setText(shortBox->text() + QLatin1Char('/'));
    return true;
}

void ToolDialog::deriveFromDocument(const QString &path, const DocumentFields &f)
{
    if (f.fileName || f.className) {
        if (const auto name = serverFileName(path)) {
            if (f.fileName)
                setField(f.fileName, *name);
            if (f.className) {
                // The name up to and including its last dot, then without the dot.
                QString n = *name;
                const ServerResult bare = QuorlitClient::instance().ChangeFileExt(n, QString());
                if (bare.ok())
                    n = bare.value;
                if (!n.isEmpty())
                    n.chop(1);
                setField(f.className, n);
            }
        }
    }
    if (f.directory) {
        if (const auto dir = serverFilePath(path))
            setField(f.directory, *dir);
    }
    if (f.shortPath || f.shortDirectory) {
        const QString shortPath = ShortPath(path);
        if (f.shortPath)
            setField(f.shortPath, shortPath);
        if (f.shortDirectory) {
            if (const auto dir = serverFilePath(shortPath))
                setField(f.shortDirectory, *dir);
        }
    }
}

void ToolDialog::setRunButtons(const QList<QAbstractButton *> &buttons)
{
    m_runButtons = buttons;
}

void ToolDialog::setRunning(bool running)
{
    for (QAbstractButton *b : std::as_const(m_runButtons))
        b->setEnabled(!running);
}

RunResult ToolDialog::runTool(const ToolRunRequest &r)
{
    QPointer<ToolDialog> self(this);
    setRunning(true);
    RunResult result;
    if (r.wait == ToolWait::RunToolAndWait) {
        result = RunToolAndWait(
            r.command, r.directory, m_progress, r.progressStep, r.progressMargin, this,
            r.after == AfterTool::CloseAndShowResults ? AfterRun::ShowResults : AfterRun::Nothing);
    } else {
        result = RunToolNoWait(r.command, r.directory);
        if (r.after == AfterTool::CloseAndShowResults) {
            if (result.outcome == RunOutcome::Failed)
                ResultsWindow::showMessage(result.message);
            if (self)
                accept();
        }
    }
    if (!self)
        return result;
    setRunning(false);
    if (r.after == AfterTool::StayOpen && result.outcome == RunOutcome::Failed)
        QMessageBox::warning(this, messageTitle(), result.message);
    return result;
}

bool ToolDialog::checkRunDirectory(const QString &path, const QString &directory)
{
    const QString shortPath = ShortPath(path);
    const QString derived = shortPath.left(shortPath.lastIndexOf(QLatin1Char('/')) + 1);
    if (!shortPath.isEmpty() && QFileInfo(shortPath).isAbsolute() && !derived.isEmpty() &&
        derived == directory && QFileInfo(directory).isDir())
        return true;
    QMessageBox::warning(this, messageTitle(),
                         QStringLiteral("Nothing was run: \"%1\" is not an existing file, so "
                                        "there is no directory to run it in.\n\nSave the "
                                        "document, or choose an existing file with Browse.")
                             .arg(path));
    return false;
}

qint64 ToolDialog::startCommand(const QString &commandLine, desktop::WindowStyle style)
{
    const qint64 pid = desktop::startCommandLine(commandLine, style);
    if (pid == 0) {
        QMessageBox::warning(
            this, messageTitle(),
            QStringLiteral("The command could not be started:\n\n%1").arg(commandLine));
        return 0;
    }
    ToolTaskId = pid;
    return pid;
}

} // namespace corvane
