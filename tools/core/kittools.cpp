// SPDX-License-Identifier: MIT
#include "tools/core/kittools.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace corvane {

namespace {

// These are the JDK versions that no longer have javah and appletviewer. The first is also the
// javac version from which "javac -h" stands in for javah.
constexpr int JavahDroppedIn = 10;
constexpr int AppletviewerDroppedIn = 11;

KitTool plain(Tool tool, ToolHome home, const char *program)
{
    KitTool t;
    t.tool = tool;
    t.home = home;
    t.program = QString::fromLatin1(program);
    return t;
}

QList<KitTool> makeKitTools()
{
    using H = ToolHome;
    using T = Tool;
    // opensWithout marks the dialog as still of use when the program is missing.
    KitTool msdkViewer = plain(T::MsdkAppletPage, H::Msdk, "appletviewer");
    msdkViewer.opensWithout = true;
    KitTool javah = plain(T::JdkHeader, H::Jsdk, "javah");
    javah.droppedIn = JavahDroppedIn;
    // This text is appended after the "dropped" note in kitToolProblem.
    javah.instead = QStringLiteral("\"javac -h\" writes the same headers; Make Header uses it "
                                   "when this directory holds a javac of version 10 or later.");
    KitTool jdkViewer = plain(T::JdkAppletPage, H::Jsdk, "appletviewer");
    jdkViewer.droppedIn = AppletviewerDroppedIn;
    jdkViewer.instead = QStringLiteral("No applet viewer or browser plug-in exists any more. The "
                                       "page dialog's Browser button still opens the page.");
    jdkViewer.opensWithout = true;
    // The order of this list is the menu order that kitTools() gives.
    return {
        plain(T::JvcCompile, H::Msdk, "jvc"),
        plain(T::JviewRun, H::Msdk, "jview"),
        plain(T::WjviewRun, H::Msdk, "wjview"),
        msdkViewer,
        plain(T::ClassViewer, H::Msdk, "classvue"),
        plain(T::ClassConverter, H::Msdk, "javatlb"),
        plain(T::GuidGen, H::Msdk, "guidgen"),
        plain(T::Executable, H::Msdk, "jexegen"),
        plain(T::MsdkHeader, H::Msdk, "msjavah"),
        plain(T::JavacCompile, H::Jsdk, "javac"),
        plain(T::JavaRun, H::Jsdk, "java"),
        javah,
        jdkViewer,
        // The disassembler runs the javap on the search path.
        plain(T::Disassembler, H::SearchPath, "javap"),
    };
}

// The kit's name for messages. It is empty for the search path, whose messages name PATH instead.
QString kitName(ToolHome home)
{
    switch (home) {
    case ToolHome::Jsdk:
        return QStringLiteral("JDK");
    case ToolHome::Msdk:
        return QStringLiteral("Microsoft SDK for Java");
    case ToolHome::SearchPath:
        break;
    }
    return {};
}

QString onSearchPath(const QString &name, const QString &searchPath)
{
    const QStringList dirs = searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // An empty PATH gives an empty result instead of handing findExecutable an empty list, which
    // would make it search the system path.
    return dirs.isEmpty() ? QString() : QStandardPaths::findExecutable(name, dirs);
}

} // namespace

const QList<KitTool> &kitTools()
{
    // Built once on first use, so the pointers that kitTool returns stay valid for the whole run.
    static const QList<KitTool> tools = makeKitTools();
    return tools;
}

const KitTool *kitTool(Tool tool)
{
    for (const KitTool &t : kitTools()) {
        if (t.tool == tool)
            return &t;
    }
    return nullptr;
}

// Returned exactly as stored, so a missing trailing '/' is kept, and findKitProgram then joins the
// tool name to the last path part.
QString kitDirectory(ToolHome home, const KitSettings &kit)
{
    switch (home) {
    case ToolHome::Jsdk:
        return kit.JSDKPath;
    case ToolHome::Msdk:
        return kit.MSDKPath;
    case ToolHome::SearchPath:
        break;
    }
    return {};
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    // QFileInfo follows links, so a link to an executable regular file counts.
    return !path.isEmpty() && info.isFile() && info.isExecutable();
}

QString findKitProgram(const KitTool &tool, const KitSettings &kit, const QString &searchPath)
{
    const QString dir = kitDirectory(tool.home, kit);
    // Only an empty directory falls back to PATH. A set directory that lacks the program gives
    // empty, not a PATH hit.
    if (dir.isEmpty())
        return onSearchPath(tool.program, searchPath);
    // Plain concatenation: "/jdk/bin/" with "javac" gives "/jdk/bin/javac", but "/jdk/bin" gives
    // "/jdk/binjavac".
    const QString path = dir + tool.program;
    return isExecutableFile(path) ? path : QString();
}

bool javacStandsInForJavah(const KitSettings &kit, const ToolLookup &lookup)
{
    const KitTool *javah = kitTool(Tool::JdkHeader);
    // A javah that is found always wins; javac stands in only when javah is missing.
    if (!findKitProgram(*javah, kit, lookup.searchPath).isEmpty())
        return false;
    const QString javac = findKitProgram(*kitTool(Tool::JavacCompile), kit, lookup.searchPath);
    // Without a version function the javac cannot be judged, so it does not stand in.
    if (javac.isEmpty() || !lookup.javacVersion)
        return false;
    const std::optional<int> version = lookup.javacVersion(javac);
    // For example, a javac answering 17 stands in (17 >= 10), while one answering 8, or nothing,
    // does not.
    return version && *version >= JavahDroppedIn;
}

QString kitToolProblem(Tool tool, const KitSettings &kit, const ToolLookup &lookup)
{
    const KitTool *t = kitTool(tool);
    // An item with no kit program and a program that was found both give no problem text.
    if (!t || !findKitProgram(*t, kit, lookup.searchPath).isEmpty())
        return {};
    if (tool == Tool::JdkHeader && javacStandsInForJavah(kit, lookup))
        return {};
    const QString dir = kitDirectory(t->home, kit);
    QString text;
    // There are three cases: the program is only ever looked for on PATH; no kit directory is set,
    // so PATH was tried; or the set directory lacks the program.
    if (t->home == ToolHome::SearchPath) {
        text = QStringLiteral("%1 was not found on the search path (PATH), so nothing was run.\n\n"
                              "Install a JDK, or put the bin directory of one on PATH.")
                   .arg(t->program);
    } else if (dir.isEmpty()) {
        text = QStringLiteral("No %1 directory is set and %2 was not found on the search path "
                              "(PATH), so nothing was run.\n\nSet the %1 directory in Run > "
                              "Environment.")
                   .arg(kitName(t->home), t->program);
    } else {
        text = QStringLiteral("This %1 has no %2: %3 is not an executable file, so nothing was "
                              "run.\n\nKit directory: %4")
                   .arg(kitName(t->home), t->program, dir + t->program, dir);
        // This is added because a directory without '/' makes the path in the message read like
        // "/jdk/binjavah".
        if (!dir.endsWith(QLatin1Char('/')))
            text += QStringLiteral("\nThe directory does not end with '/', so the tool name is "
                                   "joined to its last part; add the '/' in Run > Environment.");
    }
    // Among the table's entries, only javah and the JDK appletviewer have droppedIn set. For javah
    // this adds "The JDK dropped javah in version 10." followed by its instead text.
    if (t->droppedIn > 0)
        text += QStringLiteral("\n\nThe JDK dropped %1 in version %2. %3")
                    .arg(t->program)
                    .arg(t->droppedIn)
                    .arg(t->instead);
    return text;
}

} // namespace corvane
