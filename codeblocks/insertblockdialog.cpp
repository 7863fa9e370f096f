// SPDX-License-Identifier: MIT
#include "codeblocks/insertblockdialog.h"

#include "codeblocks/core/markedblock.h"
#include "codeblocks/textbox.h"
#include "tools/core/tooltable.h"
#include "uicommon/ui.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace corvane {

namespace {

constexpr int Width = 480;
constexpr int Height = 372;

// The choices have no label on screen: a screen reader names them by their role.
QComboBox *choice(QWidget *parent, const QString &name, const QString &role,
                  const QStringList &items, int x)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setAccessibleName(role);
    combo->setEditable(true);
    // Enter in the field must not grow the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->clearEditText();
    combo->setGeometry(x, 12, 144, 26);
    return combo;
}

QLabel *label(QWidget *parent, const QString &name, const QString &caption, QRect geometry)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    return l;
}

} // namespace

InsertBlockDialog::InsertBlockDialog(QPlainTextEdit *document, QWidget *parent)
    : QDialog(parent), m_document(document)
{
    const ToolEntry &entry = toolEntry(Tool::InsertBlock);
    setObjectName(entry.dialogName);
    setWindowTitle(entry.dialogCaption);
    setFixedSize(Width, Height);

    m_combo[0] = choice(this, QStringLiteral("Combo1"), QStringLiteral("Access modifier"),
                        accessModifierItems(), 12);
    m_combo[1] = choice(this, QStringLiteral("Combo2"), QStringLiteral("Further modifier"),
                        furtherModifierItems(), 168);
    m_combo[2] = choice(this, QStringLiteral("Combo3"), QStringLiteral("Result type"),
                        resultTypeItems(), 324);

    // Each label is its field's buddy, which is where a screen reader takes
    // the field's name from.
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Text1"));
    m_name->setGeometry(12, 70, 456, 24);
    label(this, QStringLiteral("Label1"), QStringLiteral("Procedure Name"), {12, 50, 200, 20})
        ->setBuddy(m_name);

    m_parameters = new QLineEdit(this);
    m_parameters->setObjectName(QStringLiteral("Text3"));
    m_parameters->setGeometry(12, 122, 456, 24);
    label(this, QStringLiteral("Label2"), QStringLiteral("Variable Passed To Procedure ("),
          {12, 102, 300, 20})
        ->setBuddy(m_parameters);
    // The closing bracket is parked beyond the right edge, out of sight.
    label(this, QStringLiteral("Label3"), QStringLiteral(")"), {Width + 20, 122, 12, 24});

    m_block = new QPlainTextEdit(this);
    m_block->setObjectName(QStringLiteral("Text2"));
    m_block->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_block->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_block->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_block->setGeometry(12, 156, 456, 164);
    m_block->setAccessibleName(QStringLiteral("Generated text"));
    // It shows what will be inserted: Tab and Shift+Tab move on to the
    // buttons rather than typing a tab into it.
    m_block->setTabChangesFocus(true);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(260, 332, 100, 28);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    cancel->setGeometry(368, 332, 100, 28);

    connect(m_name, &QLineEdit::textChanged, this, &InsertBlockDialog::regenerate);
    connect(m_parameters, &QLineEdit::textChanged, this, &InsertBlockDialog::regenerate);
    for (QComboBox *combo : m_combo) {
        // Any change of a choice's text shows at once, so the text that OK
        // inserts always matches the fields; leaving a choice rebuilds too.
        connect(combo, &QComboBox::editTextChanged, this, &InsertBlockDialog::regenerate);
        combo->installEventFilter(this);
    }
    connect(ok, &QPushButton::clicked, this, [this] {
        insertIntoDocument();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    centreOnMainWindow(this);
}

InsertBlockDialog::~InsertBlockDialog()
{
    // A choice losing the focus while the dialog is taken down must not
    // reach a half-destroyed dialog.
    for (QComboBox *combo : m_combo)
        combo->removeEventFilter(this);
}

bool InsertBlockDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        for (QComboBox *combo : m_combo) {
            if (watched == combo)
                regenerate();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void InsertBlockDialog::regenerate()
{
    const Declaration d{m_combo[0]->currentText(), m_combo[1]->currentText(),
                        m_combo[2]->currentText(), m_name->text(), m_parameters->text()};
    // The box holds a line end as one character; the document writes its own
    // line ends (CR LF for a new one) when it is saved.
    m_block->setPlainText(markedBlockText(declarationLine(d), QStringLiteral("\n")));
}

void InsertBlockDialog::insertIntoDocument()
{
    if (!m_document)
        return;
    // The block goes directly after the selection, which stays as it was,
    // as one edit that Undo takes back whole.
    QTextCursor cursor = m_document->textCursor();
    const int at = cursor.selectionEnd();
    cursor.beginEditBlock();
    cursor.setPosition(at);
    cursor.insertText(boxText(m_block));
    cursor.endEditBlock();
    m_document->setTextCursor(cursor);
}

void showInsertBlockDialog(QPlainTextEdit *document, QWidget *parent)
{
    InsertBlockDialog dialog(document, parent);
    dialog.exec();
}

} // namespace corvane
