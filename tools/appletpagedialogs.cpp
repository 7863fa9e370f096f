// SPDX-License-Identifier: MIT
#include "tools/appletpagedialogs.h"

#include "platform/desktop/process.h"
#include "platform/paths.h"
#include "platform/quorlitclient/quorlitclient.h"
#include "tools/core/kittools.h"
#include "tools/kitlookup.h"
#include "tools/serverpaths.h"
#include "uicommon/commondialog.h"

#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace corvane {

using namespace controls;

AppletPageDialog::AppletPageDialog(AppletKit appletKit, const QString &documentTitle,
                                   const KitSettings &kit, QWidget *parent)
    : ToolDialog(toolEntry(appletizeStyle(appletKit).tool), QSize(560, 424), kit, parent),
      m_appletKit(appletKit), m_style(appletizeStyle(appletKit))
{
    addControl(Label{u"Label2"_s, u"File"_s, {8, 12, 36, 20}});
    m_fileName =
        addControl(Field{u"Text1(0)"_s, {}, {48, 10, 260, 24}, u"Current file to view."_s});
    addControl(Button{u"Command1"_s, u"Open HTML"_s, {318, 8, 112, 28}, u"Open a html document."_s},
               [this] { openPage(); });
    addControl(
        Button{u"Command4"_s, u"Save HTML"_s, {438, 8, 112, 28}, u"Save the current html code."_s},
        [this] { savePage(); });
    addControl(Label{u"Label3"_s, u"Path"_s, {8, 44, 36, 20}});
    m_directory =
        addControl(Field{u"Text1(1)"_s, {}, {48, 42, 502, 24}, u"File Path toapplet HTML code."_s});
    addControl(Label{u"Label1"_s, u"HTML Code"_s, {8, 72, 120, 18}});

    m_page = new QPlainTextEdit(this);
    m_page->setObjectName(QStringLiteral("Text2"));
    m_page->setGeometry(8, 92, 544, 248);
    m_page->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_page->setPlainText(m_style.initialPage);
    setHelp(m_page, QStringLiteral("Applet HTML Tags. Include the applet class and parameters "
                                   "between these tags. Press F1 for more help."));

    addControl(Button{u"Command2"_s,
                      u"Appletviewer"_s,
                      {8, 348, 120, 28},
                      u"View the applet with the applet viewer."_s},
               [this] { showInAppletviewer(); });
    addControl(Button{u"Command3"_s,
                      u"Browser"_s,
                      {136, 348, 120, 28},
                      u"View the applet with your web browser."_s},
               [this] { showInBrowser(); });
    addControl(
        Button{u"Command5"_s, u"Exit"_s, {264, 348, 120, 28}, u"Exit without saving changes."_s},
        [this] { reject(); });
    addControl(HelpArea{u"Label4"_s, {8, 382, 544, 36}});
    // The source path and its short forms, out of the user's sight.
    m_source = addControl(Field{u"Text3"_s});
    m_shortPath = addControl(Field{u"Text4(0)"_s});
    m_shortDirectory = addControl(Field{u"Text4(1)"_s});

    connect(m_source, &QLineEdit::textChanged, this, &AppletPageDialog::derivePage);

    finishLoad();
    m_source->setText(documentTitle);
}

QString AppletPageDialog::pageText() const
{
    return pageTextFromBox(m_page->document()->toRawText());
}

QString AppletPageDialog::pagePath() const
{
    return pageLocation(m_directory->text(), m_fileName->text(), QDir::currentPath());
}

void AppletPageDialog::derivePage()
{
    if (m_keepPage)
        return;
    // A page named in Open HTML may not exist yet: it is made in the
    // directory it was named in.
    derive([this](ServerDerivation &server) {
        NameFunctions names = server.names();
        names.shortPath = [](const QString &path) {
            return ShortPathOfName(path);
        };
        const PageNames page = derivePageNames(m_source->text(),
                                               {m_shortPath->text(), m_shortDirectory->text(),
                                                m_directory->text(), m_fileName->text()},
                                               names);
        setField(m_shortPath, page.shortPath);
        setField(m_shortDirectory, page.shortDirectory);
        setField(m_directory, page.directory);
        setField(m_fileName, page.fileName);

        // A page that cannot be read shows as an empty box.
        const auto read = server.call(QStringLiteral("TextFileOpener"), {pagePath()});
        if (const auto page =
                server.call(QStringLiteral("CTextUnxToDos"), {read.value_or(QString())}))
            m_page->setPlainText(*page);
    });
}

void AppletPageDialog::openPage()
{
    // The new source path loads the ".html" page of its name. The page
    // already shown is read again too: the field set to the path it holds
    // raises no change, and the box would keep the text typed over the page.
    const auto path = pickFileToWrite(this, pageFileFilter());
    if (!path)
        return;
    if (m_source->text() == *path)
        derivePage();
    else
        m_source->setText(*path);
}

void AppletPageDialog::savePage()
{
    const QString text = pageText();
    CommonDialog dialog(QStringLiteral("CD1"), this);
    dialog.filter = pageFileFilter();
    dialog.fileName = QDir::currentPath() + QLatin1Char('/');
    const QString chosen = dialog.showSave();
    if (chosen.isEmpty()) {
        if (m_style.reportsCancelledSave)
            QMessageBox::warning(this, messageTitle(), pageNotSavedMessage());
        return;
    }
    // The fields name the page only once it is saved, so a failed save
    // leaves the dialog as it was.
    if (!QuorlitClient::instance().TextFileSaver(chosen, text).ok()) {
        QMessageBox::warning(this, messageTitle(), pageNotSavedMessage());
        return;
    }
    {
        QScopedValueRollback keep(m_keepPage, true);
        m_source->setText(chosen);
    }
    derive([this, &chosen](ServerDerivation &server) {
        setDerived(m_directory, server.names().filePath(chosen));
        setDerived(m_fileName, server.names().fileName(chosen));
    });
}

void AppletPageDialog::showInAppletviewer()
{
    // The page is named without its directory: the viewer finds it in the
    // current directory, which the editor keeps at the document's.
    const ProgramStart start =
        appletviewerStart(appletKitDirectory(m_appletKit, kit()), m_fileName->text());
    if (desktop::startProgram(start.program, start.arguments, desktop::WindowStyle::NormalFocus) !=
        0)
        return;
    // The kit's own words, then why: a JDK of version 11 or later has no viewer.
    const QString why =
        kitToolProblem(m_appletKit == AppletKit::Msdk ? Tool::MsdkAppletPage : Tool::JdkAppletPage,
                       kit(), currentToolLookup());
    QMessageBox::warning(this, messageTitle(),
                         why.isEmpty()
                             ? appletviewerNotFoundMessage()
                             : appletviewerNotFoundMessage() + QStringLiteral("\n\n") + why);
}

void AppletPageDialog::showInBrowser()
{
    const ProgramStart start = browserStart(kit().Browser, pagePath());
    if (start.program.isEmpty() || desktop::startProgram(start.program, start.arguments,
                                                         desktop::WindowStyle::NormalFocus) == 0)
        QMessageBox::warning(this, messageTitle(), browserNotStartedMessage(start));
}

MsdkAppletPageDialog::MsdkAppletPageDialog(const QString &documentTitle, const KitSettings &kit,
                                           QWidget *parent)
    : AppletPageDialog(AppletKit::Msdk, documentTitle, kit, parent)
{
}

JdkAppletPageDialog::JdkAppletPageDialog(const QString &documentTitle, const KitSettings &kit,
                                         QWidget *parent)
    : AppletPageDialog(AppletKit::Jsdk, documentTitle, kit, parent)
{
}

} // namespace corvane
