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
#include "tools/rundialogs.h"
#include "tools/typelibrarydialogs.h"
#include "uicommon/ui.h"

#include <QDialog>
#include <QHash>
#include <QMessageBox>

namespace corvane {

namespace {

template <typename Dialog>
void openDialog(const QString &documentTitle, KitSettings &kit, QWidget *parent)
{
    Dialog dialog(documentTitle, kit, parent);
    dialog.exec();
}

void openEnvironment(const QString &, KitSettings &kit, QWidget *parent)
{
    EnvironmentDialog dialog(kit, parent);
    dialog.exec();
}

// GuidGen is a program of the kit, not a dialog: it is started as it is.
void startGuidGen(const QString &, KitSettings &kit, QWidget *parent)
{
    const QString program = kit.MSDKPath + QStringLiteral("guidgen");
    if (desktop::startProgram(program, {}, desktop::WindowStyle::NormalFocus) == 0)
        QMessageBox::warning(parent, applicationTitle(),
                             QStringLiteral("The program %1 could not be started.").arg(program));
}

QHash<QString, ToolOpener> &suppliedOpeners()
{
    static QHash<QString, ToolOpener> openers;
    return openers;
}

ToolEntry separator(ToolMenu menu)
{
    return ToolEntry{menu, {}, {}, {}, {}, nullptr};
}

QList<ToolEntry> makeEntries()
{
    using M = ToolMenu;
    const auto s = [](const char *text) {
        return QString::fromLatin1(text);
    };
    return {
        {M::Msdk, s("mnuCompileClass"), s("&Compile Class"), s("JVComp"), s("JVC -   Compile"),
         openDialog<JvcCompileDialog>},
        separator(M::Msdk),
        {M::Msdk, s("mnuRun"), s("&Run"), s("MSJDKRun"), s("DOS Run (MSDK)"),
         openDialog<JviewRunDialog>},
        {M::Msdk, s("mnuWinRun"), s("&WinRun"), s("MSJDKRunWJView"), s("Windows Run (MSDK)"),
         openDialog<WjviewRunDialog>},
        separator(M::Msdk),
        {M::Msdk, s("mnuAppletViewer"), s("&AppletViewer"), s("Appletize"), s("Appletize"),
         openDialog<MsdkAppletPageDialog>},
        {M::Msdk, s("mnuClassViewer"), s("C&lassViewer"), s("Clasvueer"), s("ClassVue-er"),
         openDialog<ClassViewerDialog>},
        separator(M::Msdk),
        {M::Msdk, s("mnuOCXtoJava"), s("OCX to &Java Class"), s("ClassConvert"),
         s("Class Converter"), openDialog<ClassConverterDialog>},
        {M::Msdk, s("mnuGuidGen"), s("&GuidGen"), s("GuidGen"), s("GuidGen"), startGuidGen},
        separator(M::Msdk),
        {M::Msdk, s("mnuMakeExe"), s("Make &EXE"), s("frmmkexe"), s("Make Exe"),
         openDialog<ExecutableDialog>},
        {M::Msdk, s("mnuMakeHeader"), s("Make &Header"), s("CreateHeader"), s("Create Headers"),
         openDialog<MsdkHeaderDialog>},

        {M::Jsdk, s("mnuJDKCompileClass"), s("&Compile Class"), s("JJVComp"),
         s("JavaJVC -   Compile"), openDialog<JavacCompileDialog>},
        separator(M::Jsdk),
        {M::Jsdk, s("mnuJDKRun"), s("&Run "), s("JDKrun"), s("DOS Run (JDSK)"),
         openDialog<JavaRunDialog>},
        {M::Jsdk, s("mnuJDKMakeHeader"), s("&Make Header"), s("CreateHeaderJVC"),
         s("Create Headers-JVC"), openDialog<JdkHeaderDialog>},
        separator(M::Jsdk),
        {M::Jsdk, s("mnuJDKAppletViewer"), s("&AppletViewer"), s("AppletizeJSDK"), s("Appletize"),
         openDialog<JdkAppletPageDialog>},
        separator(M::Jsdk),
        {M::Jsdk, s("mnuJDKDisassembler"), s("&Disassembler"), s("JavDisassemblerJDK"),
         s("Java Disassembler"), openDialog<DisassemblerDialog>},
        // Profiling is an item that does nothing.
        {M::Jsdk, s("mnuJDKProfiling"), s("&Profiling"), {}, {}, nullptr},

        {M::Run, s("mnuEnvironment"), s("&Environment"), s("Environment"), s("Java Environment"),
         openEnvironment},

        {M::Insert, s("mnuproln"), s("&Procedure/Function/Class"), s("frmProlcn"),
         s("Add Procedure/Function/Class"), nullptr},
    };
}

} // namespace

const QList<ToolEntry> &toolEntries()
{
    static const QList<ToolEntry> entries = makeEntries();
    return entries;
}

const ToolEntry *findTool(const QString &dialogName)
{
    if (dialogName.isEmpty())
        return nullptr;
    for (const ToolEntry &e : toolEntries()) {
        if (e.dialogName == dialogName)
            return &e;
    }
    return nullptr;
}

void openTool(const QString &dialogName, const QString &documentTitle, KitSettings &kit,
              QWidget *parent)
{
    const ToolEntry *entry = findTool(dialogName);
    if (!entry)
        return;
    // A copy: the opener may replace itself while its dialog is open.
    const ToolOpener supplied = suppliedOpeners().value(dialogName);
    if (supplied) {
        supplied(documentTitle, parent);
        return;
    }
    if (entry->open) {
        entry->open(documentTitle, kit, parent);
        return;
    }
    // A dialog whose tool is not built yet opens as an empty window with its
    // caption.
    QDialog dialog(parent);
    dialog.setObjectName(entry->dialogName);
    dialog.setWindowTitle(entry->dialogCaption);
    dialog.resize(400, 300);
    centreOnMainWindow(&dialog);
    dialog.exec();
}

void setToolOpener(const QString &dialogName, ToolOpener opener)
{
    if (opener)
        suppliedOpeners().insert(dialogName, std::move(opener));
    else
        suppliedOpeners().remove(dialogName);
}

} // namespace corvane
