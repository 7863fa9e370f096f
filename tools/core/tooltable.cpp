// SPDX-License-Identifier: MIT
#include "tools/core/tooltable.h"

namespace corvane {

namespace {

// Builds the table in menu order. Each separator row has an empty itemName, so isSeparator holds,
// along with Tool::None and no dialog names. The Profiling row also has Tool::None but keeps an
// itemName, so it is an item, not a separator.
QList<ToolEntry> makeEntries()
{
    using M = ToolMenu;
    using T = Tool;
    // Turns the Latin-1 literals of the table into QString.
    const auto s = [](const char *text) {
        return QString::fromLatin1(text);
    };
    const auto separator = [](ToolMenu menu) {
        return ToolEntry{menu, Tool::None, {}, {}, {}, {}};
    };
    return {
        {M::Msdk, T::JvcCompile, s("mnuCompileClass"), s("&Compile Class"), s("JVComp"),
         s("JVC -   Compile")},
        separator(M::Msdk),
        {M::Msdk, T::JviewRun, s("mnuRun"), s("&Run"), s("MSJDKRun"), s("DOS Run (MSDK)")},
        {M::Msdk, T::WjviewRun, s("mnuWinRun"), s("&WinRun"), s("MSJDKRunWJView"),
         s("Windows Run (MSDK)")},
        separator(M::Msdk),
        {M::Msdk, T::MsdkAppletPage, s("mnuAppletViewer"), s("&AppletViewer"), s("Appletize"),
         s("Appletize")},
        {M::Msdk, T::ClassViewer, s("mnuClassViewer"), s("C&lassViewer"), s("Clasvueer"),
         s("ClassVue-er")},
        separator(M::Msdk),
        {M::Msdk, T::ClassConverter, s("mnuOCXtoJava"), s("OCX to &Java Class"), s("ClassConvert"),
         s("Class Converter")},
        {M::Msdk, T::GuidGen, s("mnuGuidGen"), s("&GuidGen"), s("GuidGen"), s("GuidGen")},
        separator(M::Msdk),
        {M::Msdk, T::Executable, s("mnuMakeExe"), s("Make &EXE"), s("frmmkexe"), s("Make Exe")},
        {M::Msdk, T::MsdkHeader, s("mnuMakeHeader"), s("Make &Header"), s("CreateHeader"),
         s("Create Headers")},

        {M::Jsdk, T::JavacCompile, s("mnuJDKCompileClass"), s("&Compile Class"), s("JJVComp"),
         s("JavaJVC -   Compile")},
        separator(M::Jsdk),
        {M::Jsdk, T::JavaRun, s("mnuJDKRun"), s("&Run "), s("JDKrun"), s("DOS Run (JDSK)")},
        {M::Jsdk, T::JdkHeader, s("mnuJDKMakeHeader"), s("&Make Header"), s("CreateHeaderJVC"),
         s("Create Headers-JVC")},
        separator(M::Jsdk),
        {M::Jsdk, T::JdkAppletPage, s("mnuJDKAppletViewer"), s("&AppletViewer"), s("AppletizeJSDK"),
         s("Appletize")},
        separator(M::Jsdk),
        {M::Jsdk, T::Disassembler, s("mnuJDKDisassembler"), s("&Disassembler"),
         s("JavDisassemblerJDK"), s("Java Disassembler")},
        // Profiling is an item that does nothing.
        {M::Jsdk, T::None, s("mnuJDKProfiling"), s("&Profiling"), {}, {}},

        {M::Run, T::Environment, s("mnuEnvironment"), s("&Environment"), s("Environment"),
         s("Java Environment")},

        {M::Insert, T::InsertBlock, s("mnuproln"), s("&Procedure/Function/Class"), s("frmProlcn"),
         s("Add Procedure/Function/Class")},
    };
}

} // namespace

// Built once, on first use, and kept for the whole run, so the references and pointers handed out
// by toolEntry and findTool stay valid.
const QList<ToolEntry> &toolEntries()
{
    static const QList<ToolEntry> entries = makeEntries();
    return entries;
}

// Tool::None gets the empty default entry rather than the first separator, which also carries
// None. A tool with no row gets the same entry.
const ToolEntry &toolEntry(Tool tool)
{
    // A default ToolEntry: menu Run, tool None and empty names, so isSeparator is true.
    static const ToolEntry none;
    if (tool == Tool::None)
        return none;
    for (const ToolEntry &e : toolEntries()) {
        if (e.tool == tool)
            return e;
    }
    return none;
}

// Linear search that returns the first row whose dialogName matches.
const ToolEntry *findTool(const QString &dialogName)
{
    // Rejected first: separators and Profiling have an empty dialogName and would otherwise match.
    if (dialogName.isEmpty())
        return nullptr;
    for (const ToolEntry &e : toolEntries()) {
        if (e.dialogName == dialogName)
            return &e;
    }
    return nullptr;
}

} // namespace corvane
