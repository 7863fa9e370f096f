// SPDX-License-Identifier: MIT
#include "editor/replacedialog.h"

#include "editor/core/replace.h"
#include "uicommon/ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

namespace {

// Adds the caption in column 0 and the field in column 1 of the given row; the caption's & letter
// then moves the keyboard to the field.
QLineEdit *labelledField(const QString &caption, const char *name, const char *labelName,
                         QWidget *parent, QGridLayout *grid, int row)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(labelName));
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    // The label names the field for the keyboard and for screen readers.
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    return field;
}

} // namespace

ReplaceDialog::ReplaceDialog(ReplaceOptions &options, QWidget *parent)
    : QDialog(parent), m_options(options)
{
    setObjectName(QStringLiteral("frmReplace"));
    setWindowTitle(QStringLiteral("Replace"));
    // Only a title bar and a close box, and a fixed size, so the dialog cannot be minimised,
    // maximised or resized.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Modeless, so that the text stays usable with the dialog open.
    setModal(false);

    auto *grid = new QGridLayout;
    m_find = labelledField(QStringLiteral("Fi&nd what:"), "txtFind", "lblFind", this, grid, 0);
    m_replace =
        labelledField(QStringLiteral("Re&place with:"), "txtReplace", "lblReplace", this, grid, 1);
    m_case = new QCheckBox(QStringLiteral("Match &case"), this);
    m_case->setObjectName(QStringLiteral("chkCase"));
    m_word = new QCheckBox(QStringLiteral("&Whole word"), this);
    m_word->setObjectName(QStringLiteral("chkWholeWord"));
    m_regex = new QCheckBox(QStringLiteral("Regular e&xpression"), this);
    m_regex->setObjectName(QStringLiteral("chkRegex"));
    auto *boxes = new QVBoxLayout;
    boxes->addWidget(m_case);
    boxes->addWidget(m_word);
    boxes->addWidget(m_regex);
    grid->addLayout(boxes, 2, 1);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A fixed width of 48 average characters: a longer message wraps instead of widening the
    // dialog.
    m_message->setFixedWidth(fontMetrics().averageCharWidth() * 48);
    // Room for the longest sentence, so that the dialog keeps its size.
    m_message->setMinimumHeight(fontMetrics().lineSpacing() * 4);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(m_message, 3, 0, 1, 2);

    const auto button = [this](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_findNext = button(QStringLiteral("&Find Next"), "cmdFindNext");
    m_findNext->setDefault(true);
    m_replaceOne = button(QStringLiteral("&Replace"), "cmdReplace");
    m_replaceAll = button(QStringLiteral("Replace &All"), "cmdReplaceAll");
    QPushButton *close = button(QStringLiteral("Close"), "cmdClose");
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_findNext);
    buttons->addWidget(m_replaceOne);
    buttons->addWidget(m_replaceAll);
    buttons->addWidget(close);
    buttons->addStretch();

    auto *top = new QHBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    // The check boxes and Replace with start from the kept options; Find what is set by whoever
    // opens the dialog.
    m_case->setChecked(m_options.matchCase);
    m_word->setChecked(m_options.wholeWord);
    m_regex->setChecked(m_options.regularExpression);
    m_replace->setText(m_options.replaceWith);
    // The size is fixed once every widget and the message's room are in place.
    setFixedSize(sizeHint());
    centreOnMainWindow(this);
    // With Find what still empty, the three search buttons start disabled.
    updateButtons();

    // What the last search said no longer holds once the question changes.
    for (QLineEdit *field : {m_find, m_replace}) {
        // Editing either field clears the message and enables the buttons only while Find what has
        // text; a check box clears the message alone, since the buttons depend only on Find what.
        connect(field, &QLineEdit::textChanged, this, [this] {
            showMessage(QString());
            updateButtons();
        });
    }
    for (QCheckBox *box : {m_case, m_word, m_regex})
        connect(box, &QCheckBox::toggled, this, [this] { showMessage(QString()); });
    // Each press first writes the fields into the shared options and then emits its signal, so the
    // editor's slot reads what is on the screen.
    const auto request = [this](void (ReplaceDialog::*signal)()) {
        return [this, signal] {
            storeOptions();
            emit(this->*signal)();
        };
    };
    connect(m_findNext, &QPushButton::clicked, this, request(&ReplaceDialog::findNextRequested));
    connect(m_replaceOne, &QPushButton::clicked, this, request(&ReplaceDialog::replaceRequested));
    connect(m_replaceAll, &QPushButton::clicked, this,
            request(&ReplaceDialog::replaceAllRequested));
    // Close goes through reject, as Esc does, so the options are kept either way.
    connect(close, &QPushButton::clicked, this, &ReplaceDialog::reject);
}

void ReplaceDialog::setFindText(const QString &text)
{
    m_find->setText(text);
}

void ReplaceDialog::open()
{
    show();
    raise();
    activateWindow();
    m_find->setFocus();
    // Selecting the text lets typing replace it at once.
    m_find->selectAll();
}

void ReplaceDialog::takeFocus()
{
    raise();
    activateWindow();
}

void ReplaceDialog::showMessage(const QString &text, bool error)
{
    m_message->setText(text);
    // Kept for messageIsError.
    m_error = error;
    // Dark red: an error reads as one, well above 4.5:1 on the dialog.
    m_message->setStyleSheet(error ? QStringLiteral("color: #a00000;") : QString());
}

QString ReplaceDialog::message() const
{
    return m_message->text();
}

void ReplaceDialog::storeOptions()
{
    // Written through the reference into options the dialog does not own, so they outlive it.
    m_options.findWhat = m_find->text();
    m_options.replaceWith = m_replace->text();
    m_options.matchCase = m_case->isChecked();
    m_options.wholeWord = m_word->isChecked();
    m_options.regularExpression = m_regex->isChecked();
}

void ReplaceDialog::updateButtons()
{
    // Any text at all enables the buttons; a search for an empty string is never asked for.
    const bool any = !m_find->text().isEmpty();
    m_findNext->setEnabled(any);
    m_replaceOne->setEnabled(any);
    m_replaceAll->setEnabled(any);
}

void ReplaceDialog::reject()
{
    storeOptions();
    QDialog::reject();
    // deleteLater deletes the dialog once control is back in the event loop, after reject has
    // returned.
    deleteLater(); // the window goes; the options stay for the next time
}

} // namespace corvane
