// SPDX-License-Identifier: MIT
#include "codeblocks/objectbrowser.h"

#include "codeblocks/core/markedblock.h"
#include "codeblocks/textbox.h"
#include "uicommon/ui.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

namespace {

// The sizes and places below are kept as twips and divided down by integer division: 7965 / 15
// gives a width of 531 pixels and 6270 / 15 a height of 418.
constexpr int TwipsPerPixel = 15;

} // namespace

QString documentClosedMessage()
{
    return QStringLiteral("The document this text was taken from is no longer open. "
                          "Nothing was changed.");
}

ObjectBrowserDialog::ObjectBrowserDialog(QPlainTextEdit *document, QWidget *parent)
    : QWidget(parent, Qt::Window), m_document(document),
      m_browser(document ? boxText(document) : QString())
{
    setObjectName(QStringLiteral("OBROWSE"));
    setWindowTitle(QStringLiteral("OBROWSE"));
    // Closing the window deletes it; because m_document is a QPointer, the document's box may be
    // deleted first without leaving a dangling pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(7965 / TwipsPerPixel, 6270 / TwipsPerPixel);
    placeOnScreen(this, QPoint(1350 / TwipsPerPixel, 1380 / TwipsPerPixel));

    auto *update = new QPushButton(QStringLiteral("Update && Close"), this);
    update->setObjectName(QStringLiteral("Command9"));
    auto *rescanButton = new QPushButton(QStringLiteral("Command10"), this);
    rescanButton->setObjectName(QStringLiteral("Command10"));
    rescanButton->setAccessibleDescription(
        QStringLiteral("Scans the copy for marked blocks again"));

    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("Combo1"));
    m_list->setEditable(true);
    // Typing in the field must not add entries, because a list index is passed straight to the
    // browser as an index into blocks().
    m_list->setInsertPolicy(QComboBox::NoInsert);
    // No label names the list and the block editor on screen; a screen
    // reader names them by what they hold.
    m_list->setAccessibleName(QStringLiteral("Marked blocks"));

    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("RichTextBox2"));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setAccessibleName(QStringLiteral("Block editor"));

    // The copy is kept out of sight, as its own box.
    m_copy = new QPlainTextEdit(this);
    m_copy->setObjectName(QStringLiteral("RichTextBox1"));
    m_copy->setReadOnly(true);
    m_copy->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(update);
    buttons->addWidget(rescanButton);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_list);
    layout->addWidget(m_editor, 1);

    connect(update, &QPushButton::clicked, this, &ObjectBrowserDialog::updateDocument);
    connect(rescanButton, &QPushButton::clicked, this, &ObjectBrowserDialog::rescan);
    // activated carries the index of the picked entry, and fillList adds the entries in the same
    // order as blocks().
    connect(m_list, &QComboBox::activated, this, &ObjectBrowserDialog::pick);
    // Any change of the block editor's text counts, typed or clicked.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        // While pick fills the editor with a freshly loaded block, m_loading is set, so that load
        // is not taken for an edit and the block is not written back unchanged.
        if (!m_loading)
            m_browser.markDirty();
    });

    fillList();
    m_list->setEditText(QStringLiteral("Combo1"));
    showCopy();
}

void ObjectBrowserDialog::rescan()
{
    m_browser.rescan();
    fillList();
}

void ObjectBrowserDialog::pick(int index)
{
    // The title is read before the pick because pick scans the copy again and the table may
    // change. value() gives an empty entry for an index outside the table.
    const QString title = m_browser.blocks().value(index).title;
    const std::optional<QString> block = m_browser.pick(index, boxText(m_editor));
    fillList();
    if (block) {
        m_loading = true;
        m_editor->setPlainText(*block);
        m_loading = false;
    }
    // The field shows the marker key followed by the title, whether or not the load succeeded.
    m_list->setEditText(beginMarkerKey() + title);
    showCopy();
}

void ObjectBrowserDialog::updateDocument()
{
    // The QPointer is null once the document's box is gone; the copy is then kept and nothing is
    // written.
    if (!m_document) {
        QMessageBox::information(this, applicationTitle(), documentClosedMessage());
        return;
    }
    // The whole copy replaces the document's text as one edit, so a single Undo restores the
    // document.
    replaceBoxText(m_document, m_browser.update(boxText(m_editor)));
    showCopy();
}

void ObjectBrowserDialog::fillList()
{
    // clear() also empties the edit text, so the shown text is saved here and put back after the
    // list is refilled, with no entry selected.
    const QString shown = m_list->currentText();
    m_list->clear();
    for (const BlockEntry &block : m_browser.blocks())
        m_list->addItem(block.title);
    m_list->setCurrentIndex(-1);
    m_list->setEditText(shown);
}

void ObjectBrowserDialog::showCopy()
{
    // The hidden box is refreshed after each change, so it mirrors the copy as the browser holds
    // it.
    m_copy->setPlainText(m_browser.copy());
}

} // namespace corvane
