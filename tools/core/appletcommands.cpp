// SPDX-License-Identifier: MIT
#include "tools/core/appletcommands.h"

#include "tools/core/shellquote.h"

namespace corvane {

// The MSDK page gets placeholder text ending in CR LF and does not report cancelled saves; any
// other kit gets the JDK page, empty text and reported cancels.
AppletizeStyle appletizeStyle(AppletKit kit)
{
    if (kit == AppletKit::Msdk)
        return {Tool::MsdkAppletPage,
                QStringLiteral("<Enter your code or open  an existing file>\r\n"), false};
    return {Tool::JdkAppletPage, QString(), true};
}

QString appletKitDirectory(AppletKit kit, const KitSettings &settings)
{
    return kit == AppletKit::Msdk ? settings.MSDKPath : settings.JSDKPath;
}

// Each lookup returns an optional; directory copies shortDirectory even when the lookup of the
// directory failed, so it takes the value shortDirectory kept from names.
PageNames derivePageNames(const QString &source, PageNames names, const NameFunctions &f)
{
    names.shortPath = f.shortPath(source);
    if (const auto dir = f.filePath(names.shortPath))
        names.shortDirectory = *dir;
    names.directory = names.shortDirectory;
    // The name comes from the long path; an empty extension keeps the dot.
    if (const auto name = f.fileName(source)) {
        if (const auto stem = f.changeFileExt(*name, QString()))
            names.fileName = *stem + QStringLiteral("html");
    }
    return names;
}

// directory "pages/", file "A.html" and current directory "/home/u" give "/home/u/pages/A.html"; a
// current directory without a trailing '/' gets one.
QString pageLocation(const QString &directory, const QString &fileName,
                     const QString &currentDirectory)
{
    const QString page = directory + fileName;
    if (page.startsWith(QLatin1Char('/')))
        return page;
    QString base = currentDirectory;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + page;
}

QString pageTextFromBox(QString raw)
{
    raw.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return raw;
}

// Each word is quoted separately; an empty program is left out and the arguments still appear.
QString ProgramStart::display() const
{
    QStringList words;
    if (!program.isEmpty())
        words << shellQuoteText(program);
    for (const QString &argument : arguments)
        words << shellQuoteText(argument);
    return words.join(QLatin1Char(' '));
}

QString nameArgument(const QString &name)
{
    // "-x.html" becomes "./-x.html"; any other name is left unchanged.
    if (name.startsWith(QLatin1Char('-')) || name.startsWith(QLatin1Char('@')))
        return QStringLiteral("./") + name;
    return name;
}

ProgramStart appletviewerStart(const QString &kitDirectory, const QString &fileName)
{
    // The directory is joined directly, so it must end in '/' for the path to name a file inside
    // it.
    ProgramStart start{kitDirectory + QStringLiteral("appletviewer"), {}};
    if (!fileName.isEmpty())
        start.arguments << nameArgument(fileName);
    return start;
}

ProgramStart browserStart(const QString &browser, const QString &pagePath)
{
    return {browser, {nameArgument(pagePath)}};
}

QString appletviewerNotFoundMessage()
{
    return QStringLiteral("53---File Not Found!");
}

QString browserNotStartedMessage(const ProgramStart &start)
{
    // An empty program means no browser is set, and the message says so.
    if (start.program.isEmpty())
        return QStringLiteral("The browser could not be started: no browser is set in the Java "
                              "environment.\nCommand tried: %1")
            .arg(start.display());
    return QStringLiteral("The browser could not be started.\nCommand tried: %1")
        .arg(start.display());
}

QString pageNotSavedMessage()
{
    return QStringLiteral("File Was Not Saved");
}

QString pageFileFilter()
{
    // Pairs of description and pattern, separated by '|'.
    return QStringLiteral("HTML Files (*.html)|*.html|All Files (*.*)|*.*");
}

} // namespace corvane
