// SPDX-License-Identifier: MIT
// The Run and Insert menus and the tools they open.
#include "editor/editor.h"

#include "editor/core/diagnosticmarks.h"
#include "editor/documentwindow.h"
#include "platform/settingsstore.h"
#include "tools/core/buildandrun.h"
#include "tools/core/kitsettings.h"

namespace corvane {

bool Editor::hasUnsavedChanges(const DocumentWindow *window) const
{
    return m_table.inUse(window->slot()) && m_table.state(window->slot()).Changed;
}

void Editor::runMenuOpened(DocumentWindow *window)
{
    ReadKitSettings(m_store, kitSettings());
    window->updateKitMenus();
    // Only a changed document with a file is saved: opening a menu brings up
    // no Save dialog, and an unchanged file is never rewritten (that could
    // undo another program's change or alter its line ends).
    if (!window->isUntitled() && hasUnsavedChanges(window))
        Save(window);
}

void Editor::openTool(const ToolEntry &entry, DocumentWindow *window)
{
    m_host.openTool(entry, window);
}

void Editor::objectEdit()
{
    m_host.showObjectBrowser();
}

void Editor::buildAndRun(DocumentWindow *window)
{
    ReadKitSettings(m_store, kitSettings());
    window->updateKitMenus();
    const QString reason = buildAndRunUnavailableReason(
        kitSettings(), window->isUntitled() ? QString() : window->windowTitle());
    if (!reason.isEmpty()) {
        showStatus(reason);
        return;
    }
    // The compiler reads the files: what is on the screen must be in them,
    // in the document and in the sources javac compiles along with it.
    if (hasUnsavedChanges(window) && !Save(window))
        return;
    const QString source = window->windowTitle();
    const QString compiled = compileDirectoryKey(source);
    for (DocumentWindow *w : openWindows()) {
        if (w != window && !w->isUntitled() && hasUnsavedChanges(w) &&
            markFileKey(w->windowTitle()).startsWith(compiled) && !Save(w))
            return;
    }
    m_host.buildAndRun(source);
}

void Editor::showCompileMessages(const CompileReport &report)
{
    QList<SourceMessage> messages;
    messages.reserve(report.diagnostics.size());
    for (qsizetype i = 0; i < report.diagnostics.size(); ++i) {
        const Diagnostic &d = report.diagnostics.at(i);
        messages.append(
            {d.file, d.line, d.column,
             d.kind == Diagnostic::Kind::Warning ? MarkSeverity::Warning : MarkSeverity::Error,
             report.messages.value(i)});
    }
    const QHash<QString, QList<SourceMessage>> byFile = groupMessagesByFile(messages);
    const QString compiled = compileDirectoryKey(report.source);
    // A file open in two windows (by two names) is marked in both.
    for (DocumentWindow *w : openWindows()) {
        if (w->isUntitled())
            continue;
        const QString key = markFileKey(w->windowTitle());
        const auto found = byFile.constFind(key);
        if (found != byFile.constEnd())
            w->setCompilerMarks(*found);
        else if (key.startsWith(compiled))
            w->setCompilerMarks({}); // compiled again, without a message
    }
}

} // namespace corvane
