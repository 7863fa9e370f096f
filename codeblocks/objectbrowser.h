// SPDX-License-Identifier: MIT
#pragma once

#include "codeblocks/core/blockbrowser.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QPlainTextEdit;

namespace corvane {

// The source object browser: lists the marked blocks of a copy of a
// document, loads a picked block into the block editor, writes edited blocks
// back into the copy and, on Update & Close, puts the copy into the document
// it came from. Modeless; its close box ends it.
class ObjectBrowserDialog : public QWidget
{
    Q_OBJECT
public:
    // document: the text box of the document the copy is taken from.
    explicit ObjectBrowserDialog(QPlainTextEdit *document, QWidget *parent = nullptr);

    const BlockBrowser &browser() const { return m_browser; }

    void rescan();         // Command10
    void pick(int index);  // an entry of Combo1's list
    void updateDocument(); // Command9, Update & Close

private:
    void fillList();
    void showCopy();

    QPointer<QPlainTextEdit> m_document;
    BlockBrowser m_browser;
    QComboBox *m_list;        // Combo1
    QPlainTextEdit *m_editor; // RichTextBox2, the block editor
    QPlainTextEdit *m_copy;   // RichTextBox1, parked
    bool m_loading = false;
};

// Message shown when Update & Close finds the document gone.
QString documentClosedMessage();

} // namespace corvane
