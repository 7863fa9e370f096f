// SPDX-License-Identifier: MIT
#include "tools/core/runcommands.h"

#include "tools/core/commandparts.h"

namespace corvane {

namespace {

void addPath(CommandParts &c, const QString &flag, const RunPath &path)
{
    // A path picked with Browse is passed as the option's value, which is treated as a name. Typed
    // text follows the flag exactly as typed.
    if (path.picked)
        c.option(flag, path.text);
    else
        c.flag(flag).typed(path.text);
}

QString buildMSDKRunCommand(const QString &tool, const MSDKRunOptions &o)
{
    CommandParts c = CommandParts::tool(o.kitPath, tool);
    // Whatever their order on screen: /cp, then /cp:a, then /cp:p.
    if (o.classPath)
        addPath(c, QStringLiteral("/cp"), o.classPathText);
    if (o.appendPath)
        addPath(c, QStringLiteral("/cp:a"), o.appendedPath);
    if (o.insertPath)
        addPath(c, QStringLiteral("/cp:p"), o.insertedPath);
    if (o.verify)
        c.flag(QStringLiteral("/v"));
    // The class comes after every switch, and the class's own arguments come after it.
    c.name(o.className);
    if (o.arguments)
        c.typed(o.argumentsText);
    return c.text();
}

} // namespace

QString buildJViewCommand(const MSDKRunOptions &options)
{
    return buildMSDKRunCommand(QStringLiteral("jview"), options);
}

QString buildWJViewCommand(const MSDKRunOptions &options)
{
    return buildMSDKRunCommand(QStringLiteral("wjview"), options);
}

QString buildJDKRunCommand(const JDKRunOptions &o)
{
    CommandParts c = CommandParts::tool(o.kitPath, QStringLiteral("java"));
    // The switches in the order of their boxes' indexes, not of the screen.
    static const char *const plain[JDKRunSwitchCount] = {
        "-version",     "-verbose", "-debug",  "-noasyncgc",    "-verbosegc",
        "-checksource", nullptr,    nullptr,   nullptr,         nullptr,
        nullptr,        "-prof",    "-verify", "-verifyremote", "-noverify"};
    // Indexes 6 to 9 hold the size switches and index 10 holds the class path. Their entries in
    // plain are nullptr and are handled in the loop below.
    static const char *const sized[4] = {"-ss", "-oss", "-ms", "-mx"};
    for (int i = 0; i < JDKRunSwitchCount; ++i) {
        if (!o.ticked[size_t(i)])
            continue;
        // For a size switch, box 9 ticked with "64m" typed gives "-mx64m". The only index left for
        // the last branch is 10, which adds -classpath with the Text2(4) field.
        if (plain[i])
            c.flag(QLatin1String(plain[i]));
        else if (i >= 6 && i <= 9)
            // The size follows its switch directly, as typed.
            c.typed(QLatin1String(sized[i - 6]) + o.sizes[size_t(i - 6)]);
        else
            addPath(c, QStringLiteral("-classpath"), o.classPath);
    }
    c.name(o.className);
    return c.text();
}

} // namespace corvane
