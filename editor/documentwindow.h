// SPDX-License-Identifier: MIT
#pragma once

#include "editor/core/diagnosticmarks.h"
#include "editor/core/recoverywriter.h"
#include "editor/core/textform.h"
#include "platform/filestamp.h"

#include <QHash>
#include <QList>
#include <QMdiSubWindow>
#include <QTextEdit>
#include <QTimer>

#include <optional>

class QAction;
class QMenu;
class QPlainTextEdit;
class QTextBlock;

namespace corvane {

class Editor;
class JavaHighlighter;
class RecentMenu;
class RecoveryStore;

// A document window: its text box Text1 and the menu bar that the main window
// shows while it is active.
class DocumentWindow : public QMdiSubWindow
{
    Q_OBJECT
public:
    DocumentWindow(Editor &editor, int slot);

    int slot() const { return m_slot; } // its slot in the document table
    QPlainTextEdit *textBox() const { return m_text; }
    const QList<QMenu *> &menus() const { return m_menus; }
    RecentMenu *recentMenu() const { return m_recent; }
    QMenu *menu(const QString &objectName) const;
    QAction *action(const QString &objectName) const;

    // The whole text, a line end counted as one '\n' (non-breaking spaces and
    // every other character kept as they are).
    QString text() const;
    // The selected text in the same form.
    QString selectedText() const;
    // Replaces the whole text (line ends as '\n'); the form stays.
    void setText(const QString &text);
    // Puts a file's text in the box and remembers its form.
    void loadText(const DecodedText &decoded);
    // Text from outside (a paste, a drop) as the box must take it: a lone
    // carriage return or another character this document holds keeps being
    // that character instead of becoming a line end.
    QString heldForInsertion(const QString &text) const { return m_held.holdAgain(text); }
    // Replaces length characters at start (positions of text()) with
    // replacement as one edit that Undo takes back; the caret goes to the
    // start of the replacement.
    void replaceRange(qsizetype start, qsizetype length, const QString &replacement);
    // Replaces the whole text (line ends as '\n') and the form as one edit
    // that Undo takes back, form included. The caret stays on its line and
    // column, as far as the new text has them.
    void replaceText(const QString &text, const TextForm &form);
    const TextForm &form() const { return m_form; }
    void setForm(const TextForm &form);
    void setLineEnd(LineEnd lineEnd) { setForm({m_form.utf8, lineEnd}); }

    // Remembers how the file at path looked on disk when this window read or
    // wrote it (a stamp taken before reading, or after writing).
    void stampFile(const QString &path, const FileStamp &stamp);
    // Whether another program changed the file at path since this window
    // read or wrote it; false for any other file, and for one that is gone
    // (writing it replaces nobody's work).
    bool changedOnDisk(const QString &path) const;

    // A title counts as untitled when its first 8 characters are "Untitled".
    bool isUntitled() const;

    // Enables the "MSDK" and "JSDK" submenus from the kit choices.
    void updateKitMenus();

    // Keeps a recovery copy of the text in store while it has unsaved
    // changes (once; a window without one keeps none).
    void keepRecoveryCopies(RecoveryStore *store);
    RecoveryWriter *recoveryWriter() const { return m_recovery; }
    // The document as its recovery copy holds it. Only the raw text is taken
    // here; it is made plain on the writer's thread, so a keystroke never
    // waits for a large document's copy.
    RecoveryWriter::Snapshot recoverySnapshot() const;
    // The document needs no copy any more (saved, closed with No, loaded).
    void dropRecoveryCopy();

    // Java colours for a document whose name ends in .java, none otherwise.
    JavaHighlighter *highlighter() const { return m_highlighter; }

    // Enables Build and Run, or disables it with the reason as its tool tip.
    void updateBuildAndRun();

    // The compiler's marks: what a compile said about this document's file,
    // placed in its current text. They replace the earlier ones and move
    // with the text while it is edited.
    void setCompilerMarks(const QList<SourceMessage> &messages);
    // The marks where the text now has them, sorted by place.
    QList<DiagnosticMark> compilerMarks() const;
    // Where the place a message of the last compile named (line and column
    // from 1, as the compiler gave them) now stands, after the edits made
    // since; nothing when that compile named no such place here.
    std::optional<int> messagePosition(int line, int column) const;
    // The first message of the marks on line (from 0), as one line of text
    // for the status bar; empty when the line has no mark.
    QString markMessageOnLine(int line) const;
    // The message of the mark that covers the text position, for its tool tip.
    QString markMessageAt(int position) const;
    // The worst severity of the marks of block, for the margin.
    std::optional<MarkSeverity> markSeverityOf(const QTextBlock &block) const;
    // The messages of the marks of block, for the margin's tool tip.
    QString markMessagesOf(const QTextBlock &block) const;
    // F8 and Shift+F8: the caret goes to the next or previous mark, round
    // past the end.
    void goToCompilerMark(bool forward);

signals:
    // The form the document is written in changed (a load, a save, a
    // conversion, or Undo of one).
    void formChanged();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    // The bracket at the caret and its partner, looked for once the
    // keystroke and the colours it changes are done.
    void updateBracketMatch();
    // The text box shows the bracket pair and the compiler's marks together.
    void updateExtraSelections();
    QMenu *addMenu(const QString &name, const QString &caption);
    void updateHighlighting();
    void placeMarks(const QList<DiagnosticMark> &marks);
    // Keeps the places messages named: compiler line and column (from 1) to
    // the line and column (from 0) of the text where each now stands.
    void placeMessages(const QHash<std::pair<int, int>, std::pair<int, int>> &places);
    // The indexes [first, last) of the marks that start at positions from..to-1.
    std::pair<qsizetype, qsizetype> marksStartingIn(int from, int to) const;

    Editor &m_editor;
    int m_slot;
    QPlainTextEdit *m_text;
    QList<QMenu *> m_menus;
    RecentMenu *m_recent = nullptr;
    JavaHighlighter *m_highlighter = nullptr;
    // True while colours are put on or taken off: no change of the text.
    bool m_recolouring = false;
    QAction *m_buildAndRun = nullptr;
    // The text box's extra selections: the bracket at the caret and its
    // partner, and the compiler marks' underlines (sorted by place, each
    // carrying its severity and message in its format).
    QList<QTextEdit::ExtraSelection> m_bracketSelections;
    QList<QTextEdit::ExtraSelection> m_markSelections;
    // The places the last compile's messages named, kept as cursors so that
    // they move with the text as the marks do.
    QHash<std::pair<int, int>, QTextCursor> m_messagePlaces;
    TextForm m_form;
    HeldCharacters m_held;
    QString m_stampedPath;
    FileStamp m_stamp;
    RecoveryWriter *m_recovery = nullptr;
    QTimer m_bracketTimer;
};

} // namespace corvane
