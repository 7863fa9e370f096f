/*
 * Opens the modal dialog of a Run or Insert menu tool by its window name. JVComp, JJVComp and
 * Environment are built as their own dialog classes. Any other name in the caption table gets a
 * blank 400 by 300 dialog bearing that caption, and a name in neither set opens nothing. Each
 * dialog blocks in exec() and is destroyed once it returns.
 */
#include "app/tooldialogs.h"

#include "uicommon/ui.h"
#include "tools/environment.h"
#include "tools/jjvcomp.h"
#include "tools/jvcomp.h"

#include <QDialog>
#include <QHash>

namespace corvane {

QString toolDialogCaption(const QString &dialogName)
{
    // The static table is built on the first call; AppletizeJSDK and Appletize share one caption.
    static const QHash<QString, QString> captions = {
        {QStringLiteral("MSJDKRun"), QStringLiteral("DOS Run (MSDK)")},
        {QStringLiteral("MSJDKRunWJView"), QStringLiteral("Windows Run (MSDK)")},
        {QStringLiteral("JDKrun"), QStringLiteral("DOS Run (JDSK)")},
        {QStringLiteral("Appletize"), QStringLiteral("Appletize")},
        {QStringLiteral("AppletizeJSDK"), QStringLiteral("Appletize")},
        {QStringLiteral("CreateHeader"), QStringLiteral("Create Headers")},
        {QStringLiteral("CreateHeaderJVC"), QStringLiteral("Create Headers-JVC")},
        {QStringLiteral("Clasvueer"), QStringLiteral("ClassVue-er")},
        {QStringLiteral("JavDisassemblerJDK"), QStringLiteral("Java Disassembler")},
        {QStringLiteral("ClassConvert"), QStringLiteral("Class Converter")},
        {QStringLiteral("frmmkexe"), QStringLiteral("Make Exe")},
        {QStringLiteral("frmProlcn"), QStringLiteral("Add Procedure/Function/Class")},
    };
    // value() gives an empty QString for a name not in the table, and openToolDialog reads that as
    // an unknown tool.
    return captions.value(dialogName);
}

void openToolDialog(const QString &dialogName, const QString &documentTitle, QWidget *parent)
{
    // Names are matched exactly and case-sensitively.
    if (dialogName == QLatin1String("JVComp")) {
        JVComp dialog(documentTitle, parent);
        dialog.exec();
    } else if (dialogName == QLatin1String("JJVComp")) {
        JJVComp dialog(documentTitle, parent);
        dialog.exec();
    } else if (dialogName == QLatin1String("Environment")) {
        Environment dialog(parent);
        dialog.exec();
    } else if (const QString caption = toolDialogCaption(dialogName); !caption.isEmpty()) {
        // A dialog whose tool is not built yet opens as an empty window with
        // its caption.
        QDialog dialog(parent);
        // The blank dialog carries the tool's name as its object name, so it can be found by that
        // name.
        dialog.setObjectName(dialogName);
        dialog.setWindowTitle(caption);
        dialog.resize(400, 300);
        // Centring comes after resize(), so it uses the dialog's final size.
        centreOnMainWindow(&dialog);
        dialog.exec();
    }
}

} // namespace corvane
