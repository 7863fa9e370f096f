// SPDX-License-Identifier: MIT
#pragma once

// The applet page dialogs without their windows: what sets the two twins
// apart, the page name a source path gives, the page text as the box holds
// it, and how the applet viewer and the browser are started.

#include "tools/core/kitsettings.h"
#include "tools/core/namefunctions.h"
#include "tools/core/tooltable.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

// The kit a page dialog serves: MsdkAppletPageDialog the MSDK, JdkAppletPageDialog the JDK.
enum class AppletKit
{
    Msdk,
    Jsdk
};

// The points in which the two twins differ.
struct AppletizeStyle
{
    Tool tool;           // its entry of the tool table: MsdkAppletPage or JdkAppletPage
    QString initialPage; // the page box's text before the first page is loaded
    // Whether a cancelled save dialog says "File Was Not Saved" too (a failed
    // save says it in both).
    bool reportsCancelledSave = false;
};

AppletizeStyle appletizeStyle(AppletKit kit);

// The kit directory put in front of "appletviewer": MSDKPath or JSDKPath.
QString appletKitDirectory(AppletKit kit, const KitSettings &settings);

// The fields that the source path fills.
struct PageNames
{
    QString shortPath;      // the short form of the source path
    QString shortDirectory; // its directory with the trailing '/'
    QString directory;      // the Path field
    QString fileName;       // the File field
};

// The page names the source path gives: the short directory of the source
// becomes the Path field, and the source's name with the extension "html"
// the File field (Applet1.java gives Applet1.html, Index.htm Index.html).
// Each step that fails leaves its field as it was in names.
PageNames derivePageNames(const QString &source, PageNames names, const NameFunctions &f);

// The file the Path and File fields name; a relative one is taken from
// currentDirectory, where the IDE looks for it (the server has a current
// directory of its own).
QString pageLocation(const QString &directory, const QString &fileName,
                     const QString &currentDirectory);

// The page box keeps a U+2029 between its blocks; the page has CR LF.
QString pageTextFromBox(QString raw);

// A program started directly with its arguments, no shell between.
struct ProgramStart
{
    QString program;
    QStringList arguments;

    // The command as a shell would read it, for messages.
    QString display() const;
};

// A file name handed to a program as one argument: a name starting with '-'
// or '@' gets "./" so that the program does not take it for an option or a
// file of arguments.
QString nameArgument(const QString &name);

// The kit's "appletviewer" with the File field, the page named without its
// directory; an empty File field gives no argument.
ProgramStart appletviewerStart(const QString &kitDirectory, const QString &fileName);

// The Browser setting as the program, the page's full path as its argument.
ProgramStart browserStart(const QString &browser, const QString &pagePath);

// What the dialogs say.
QString appletviewerNotFoundMessage(); // "53---File Not Found!"
QString browserNotStartedMessage(const ProgramStart &start);
QString pageNotSavedMessage(); // "File Was Not Saved"

// The filter of the open and save dialogs.
QString pageFileFilter();

} // namespace corvane
