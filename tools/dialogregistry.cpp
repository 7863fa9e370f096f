// SPDX-License-Identifier: MIT
#include "tools/dialogregistry.h"

#include "platform/desktop/process.h"
#include "tools/appletpagedialogs.h"
#include "tools/classviewers.h"
#include "tools/core/kitsettings.h"
#include "tools/environmentdialog.h"
#include "tools/headerdialogs.h"
#include "tools/javaccompiledialog.h"
#include "tools/jvccompiledialog.h"
#include "tools/kitlookup.h"
#include "tools/rundialogs.h"
#include "tools/typelibrarydialogs.h"
#include "uicommon/ui.h"

#include <QMessageBox>
#include <QScopedValueRollback>

namespace corvane {

namespace {

// Needs Dialog to take (title, kit, parent). A KitSettings& also binds to a constructor taking
// const KitSettings&.
template <typename Dialog>
std::unique_ptr<ToolDialog> make(const QString &documentTitle, KitSettings &kit, QWidget *parent)
{
    return std::make_unique<Dialog>(documentTitle, kit, parent);
}

// GuidGen is a program of the kit, not a dialog: it is started as it is.
void startGuidGen(const KitSettings &kit, QWidget *parent)
{
    // MSDKPath is joined with no separator added, so it has to end in one for the name to land
    // inside that directory.
    const QString program = kit.MSDKPath + QStringLiteral("guidgen");
    // A return of 0 means the start failed; any other result is not kept or waited for.
    if (desktop::startProgram(program, {}, desktop::WindowStyle::NormalFocus) == 0)
        QMessageBox::warning(parent, applicationTitle(),
                             QStringLiteral("The program %1 could not be started.").arg(program));
}

} // namespace

// Environment is the only dialog built without the document title. The None, GuidGen and
// InsertBlock rows fall through to nullptr.
std::unique_ptr<ToolDialog> createToolDialog(const ToolEntry &entry, const QString &documentTitle,
                                             KitSettings &kit, QWidget *parent)
{
    switch (entry.tool) {
    case Tool::JvcCompile:
        return make<JvcCompileDialog>(documentTitle, kit, parent);
    case Tool::JviewRun:
        return make<JviewRunDialog>(documentTitle, kit, parent);
    case Tool::WjviewRun:
        return make<WjviewRunDialog>(documentTitle, kit, parent);
    case Tool::MsdkAppletPage:
        return make<MsdkAppletPageDialog>(documentTitle, kit, parent);
    case Tool::ClassViewer:
        return make<ClassViewerDialog>(documentTitle, kit, parent);
    case Tool::ClassConverter:
        return make<ClassConverterDialog>(documentTitle, kit, parent);
    case Tool::Executable:
        return make<ExecutableDialog>(documentTitle, kit, parent);
    case Tool::MsdkHeader:
        return make<MsdkHeaderDialog>(documentTitle, kit, parent);
    case Tool::JavacCompile:
        return make<JavacCompileDialog>(documentTitle, kit, parent);
    case Tool::JavaRun:
        return make<JavaRunDialog>(documentTitle, kit, parent);
    case Tool::JdkHeader:
        return make<JdkHeaderDialog>(documentTitle, kit, parent);
    case Tool::JdkAppletPage:
        return make<JdkAppletPageDialog>(documentTitle, kit, parent);
    case Tool::Disassembler:
        return make<DisassemblerDialog>(documentTitle, kit, parent);
    case Tool::Environment:
        return std::make_unique<EnvironmentDialog>(kit, parent);
    case Tool::None:
    case Tool::GuidGen:
    case Tool::InsertBlock:
        break;
    }
    return nullptr;
}

void openTool(const ToolEntry &entry, const QString &documentTitle, KitSettings &kit,
              QWidget *parent)
{
    // The version question below lets events run: a second click on a menu
    // meanwhile opens nothing.
    static bool opening = false;
    // The flag is static and shared by every call, and stays set through exec too. So any openTool
    // reached while one is open returns at once.
    if (opening)
        return;
    // Restores false on every return below, early ones included.
    QScopedValueRollback guard(opening, true);
    // Every kit item passes here: a program the kit lacks is said before
    // anything is run. A page dialog still writes and shows the page.
    if (const QString problem = kitToolProblem(entry.tool, kit, currentToolLookup());
        !problem.isEmpty()) {
        QMessageBox::warning(parent, applicationTitle(), problem);
        const KitTool *tool = kitTool(entry.tool);
        if (!tool || !tool->opensWithout)
            return;
    }
    // Handled after the kit check, so a missing guidgen is reported by that check's message rather
    // than by startGuidGen.
    if (entry.tool == Tool::GuidGen) {
        startGuidGen(kit, parent);
        return;
    }
    // The unique_ptr owns the dialog, which is destroyed when openTool returns, after exec or
    // after a refusal.
    const std::unique_ptr<ToolDialog> dialog = createToolDialog(entry, documentTitle, kit, parent);
    if (!dialog)
        return;
    // A non-empty refusal is shown in place of the dialog, which is then destroyed unshown.
    if (!dialog->openRefusal().isEmpty()) {
        QMessageBox::warning(parent, applicationTitle(), dialog->openRefusal());
        return;
    }
    dialog->exec();
}

void openTool(const QString &dialogName, const QString &documentTitle, KitSettings &kit,
              QWidget *parent)
{
    // An empty or unknown name finds no entry, so nothing opens.
    if (const ToolEntry *entry = findTool(dialogName))
        openTool(*entry, documentTitle, kit, parent);
}

} // namespace corvane
