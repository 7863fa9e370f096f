// SPDX-License-Identifier: MIT
#include "tools/appletpagedialogs.h"

#include "platform/desktop/process.h"
#include "platform/paths.h"
#include "platform/quorlitclient/quorlitclient.h"
#include "tools/serverpaths.h"
#include "uicommon/commondialog.h"

#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextDocument>

namespace corvane {

namespace {

} // namespace

AppletPageDialog::AppletPageDialog(AppletKit appletKit, const QString &documentTitle,
                                   const KitSettings &kit, QWidget *parent)
    : ToolDialog(toolEntry(appletizeStyle(appletKit).tool), QSize(560, 424), kit, parent),
      m_appletKit(appletKit), m_style(appletizeStyle(appletKit))
{
    using Kind = ToolControl::Kind;
    const ToolControl top[] = {
        {Kind::Label, QStringLiteral("Label2"), QStringLiteral("File"), {8, 12, 36, 20}},
        {Kind::Field,
         QStringLiteral("Text1(0)"),
         {},
         {48, 10, 260, 24},
         QStringLiteral("Current file to view.")},
        {Kind::Button,
         QStringLiteral("Command1"),
         QStringLiteral("Open HTML"),
         {318, 8, 112, 28},
         QStringLiteral("Open a html document.")},
        {Kind::Button,
         QStringLiteral("Command4"),
         QStringLiteral("Save HTML"),
         {438, 8, 112, 28},
         QStringLiteral("Save the current html code.")},
        {Kind::Label, QStringLiteral("Label3"), QStringLiteral("Path"), {8, 44, 36, 20}},
        {Kind::Field,
         QStringLiteral("Text1(1)"),
         {},
         {48, 42, 502, 24},
         QStringLiteral("File Path toapplet HTML code.")},
        {Kind::Label, QStringLiteral("Label1"), QStringLiteral("HTML Code"), {8, 72, 120, 18}},
    };
    addControls(top);

    m_page = new QPlainTextEdit(this);
    m_page->setObjectName(QStringLiteral("Text2"));
    m_page->setGeometry(8, 92, 544, 248);
    m_page->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_page->setPlainText(m_style.initialPage);
    setHelp(m_page, QStringLiteral("Applet HTML Tags. Include the applet class and parameters "
                                   "between these tags. Press F1 for more help."));

    const ToolControl bottom[] = {
        {Kind::Button,
         QStringLiteral("Command2"),
         QStringLiteral("Appletviewer"),
         {8, 348, 120, 28},
         QStringLiteral("View the applet with the applet viewer.")},
        {Kind::Button,
         QStringLiteral("Command3"),
         QStringLiteral("Browser"),
         {136, 348, 120, 28},
         QStringLiteral("View the applet with your web browser.")},
        {Kind::Button,
         QStringLiteral("Command5"),
         QStringLiteral("Exit"),
         {264, 348, 120, 28},
         QStringLiteral("Exit without saving changes.")},
        {Kind::HelpLabel, QStringLiteral("Label4"), {}, {8, 382, 544, 36}},
        {Kind::Field, QStringLiteral("Text3"), {}, {}},
        {Kind::Field, QStringLiteral("Text4(0)"), {}, {}},
        {Kind::Field, QStringLiteral("Text4(1)"), {}, {}},
    };
    addControls(bottom);

    m_fileName = control<QLineEdit>(QStringLiteral("Text1(0)"));
    m_directory = control<QLineEdit>(QStringLiteral("Text1(1)"));
    m_source = control<QLineEdit>(QStringLiteral("Text3"));
    m_shortPath = control<QLineEdit>(QStringLiteral("Text4(0)"));
    m_shortDirectory = control<QLineEdit>(QStringLiteral("Text4(1)"));

    connect(control<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this,
            &AppletPageDialog::openPage);
    connect(control<QPushButton>(QStringLiteral("Command4")), &QPushButton::clicked, this,
            &AppletPageDialog::savePage);
    connect(control<QPushButton>(QStringLiteral("Command2")), &QPushButton::clicked, this,
            &AppletPageDialog::showInAppletviewer);
    connect(control<QPushButton>(QStringLiteral("Command3")), &QPushButton::clicked, this,
            &AppletPageDialog::showInBrowser);
    connect(control<QPushButton>(QStringLiteral("Command5")), &QPushButton::clicked, this,
            &QDialog::reject);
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
    derive([this](ServerDerivation &server) {
        const PageNames names = derivePageNames(m_source->text(),
                                                {m_shortPath->text(), m_shortDirectory->text(),
                                                 m_directory->text(), m_fileName->text()},
                                                server.names());
        setField(m_shortPath, names.shortPath);
        setField(m_shortDirectory, names.shortDirectory);
        setField(m_directory, names.directory);
        setField(m_fileName, names.fileName);

        // A page that cannot be read shows as an empty box.
        const auto read = server.call(QStringLiteral("TextFileOpener"), {pagePath()});
        if (const auto page =
                server.call(QStringLiteral("CTextUnxToDos"), {read.value_or(QString())}))
            m_page->setPlainText(*page);
    });
}

void AppletPageDialog::openPage()
{
    // The new source path loads the ".html" page of its name.
    if (const auto path = pickFile(this, pageFileFilter()))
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
    if (desktop::startProgram(start.program, start.arguments, desktop::WindowStyle::NormalFocus) ==
        0)
        QMessageBox::warning(this, messageTitle(), appletviewerNotFoundMessage());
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
