// SPDX-License-Identifier: MIT
#include "tools/environmentdialog.h"

#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "tools/core/environmentrules.h"
#include "tools/core/jdkfinder.h"
#include "tools/kitlookup.h"
#include "tools/serverpaths.h"
#include "uicommon/ui.h"

#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Serves as both the dialog's width and the rules' length, so the rules span the dialog.
constexpr int Width = 460;

// One of the three dark blue rules that divide the dialog.
void rule(QWidget *parent, int index, int y)
{
    // Filling the background lets the navy palette colour paint this 2-pixel frame at y.
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("Line1(%1)").arg(index));
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 128));
    line->setPalette(p);
    line->setGeometry(0, y, Width, 2);
}

} // namespace

// m_values refers to the caller's kit, so activate and save read and write the caller's own
// settings.
EnvironmentDialog::EnvironmentDialog(KitSettings &kit, QWidget *parent)
    : ToolDialog(toolEntry(Tool::Environment), QSize(Width, 306), kit, parent), m_values(kit)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(128, 255, 255));
    setPalette(p);

    using namespace controls;
    const QString browse = QStringLiteral("Browse");
    const QString pathTitle = QStringLiteral("Sun Java-sdk/bin  Path");
    m_kit[0] = addControl(Option{u"Option1(0)"_s, {}, {12, 12, 20, 20}, std::nullopt, true});
    addControl(Label{u"Label1(0)"_s, u"Microsoft- SDK- JAVA\\BIN   Path:"_s, {36, 12, 320, 20}});
    m_path[0] = addControl(Field{u"Text1(0)"_s, {}, {36, 36, 310, 24}});
    // The Browse handlers read m_picked only when clicked, and by then the constructor has created
    // it further down.
    addControl(Button{u"Command1(0)"_s, browse, {356, 35, 90, 26}},
               [this, pathTitle] { pickShortDirectory(pathTitle, m_path[0], m_picked); });
    m_kit[1] = addControl(Option{u"Option1(1)"_s, {}, {12, 80, 20, 20}});
    addControl(Label{u"Label1(1)"_s, u"Sun - JDK\\BIN  Path:"_s, {36, 80, 320, 20}});
    m_path[1] = addControl(Field{u"Text1(1)"_s, {}, {36, 104, 310, 24}});
    addControl(Button{u"Command1(1)"_s, browse, {356, 103, 90, 26}},
               [this, pathTitle] { pickShortDirectory(pathTitle, m_path[1], m_picked); });
    // Looks for an installed JDK; beside the JDK path's label, above its
    // Browse.
    m_detect =
        addControl(Button{u"Command5"_s, u"Detect"_s, {356, 76, 90, 24}}, [this] { detectJdk(); });
    // Rules at y 70, 192 and 258 separate the kit, class path, browser and button bands.
    rule(this, 0, 70);
    addControl(Label{u"Label2"_s, u"Class Path   (\\jdk\\lib\\classes.zip)"_s, {36, 136, 320, 20}});
    m_classPath = addControl(Field{u"Text3"_s, {}, {36, 158, 310, 24}});
    rule(this, 1, 192);
    addControl(Label{u"Label1(2)"_s, u"Internet Browser:"_s, {36, 202, 320, 20}});
    m_path[2] = addControl(Field{u"Text1(2)"_s, {}, {36, 224, 310, 24}});
    addControl(Button{u"Command4"_s, browse, {356, 223, 90, 26}}, [this] { browseBrowser(); });
    rule(this, 2, 258);
    addControl(Button{u"Command3"_s, u"Exit - No Save"_s, {36, 270, 150, 26}},
               [this] { reject(); });
    addControl(Button{u"Command2"_s, u"Exit - Save Settings"_s, {200, 270, 170, 26}},
               [this] { save(); });
    // The short form of the directory just picked.
    m_picked = addControl(Field{u"Text2"_s, u"Text2"_s});
    // The two kit options are put in one group.
    optionGroup({m_kit[0], m_kit[1]});
    // Any of the three path fields fires recomputeClassPath, which reads only the JDK path.
    for (QLineEdit *field : m_path)
        connect(field, &QLineEdit::textChanged, this, &EnvironmentDialog::recomputeClassPath);

    // finishLoad comes after every control has been added.
    finishLoad();
}

void EnvironmentDialog::showEvent(QShowEvent *event)
{
    ToolDialog::showEvent(event);
    // Read once, when the dialog comes up: coming back from its own file
    // dialog must not throw away what the user has typed.
    if (!m_activated) {
        m_activated = true;
        activate();
    }
}

void EnvironmentDialog::activate()
{
    // The store's values go into m_values, the caller's kit, and are then shown. Each path setText
    // fires recomputeClassPath along the way.
    ReadKitSettings(SettingsStore(), m_values);
    m_path[0]->setText(m_values.MSDKPath);
    m_path[1]->setText(m_values.JSDKPath);
    // When readTruthValue yields no value, the option keeps the state it was built with.
    if (const auto sdk = readTruthValue(m_values.MSDKSel, true))
        m_kit[0]->setChecked(*sdk);
    if (const auto jdk = readTruthValue(m_values.JSDKSel, false))
        m_kit[1]->setChecked(*jdk);
    m_classPath->setText(m_values.JSDKClsPath);
    m_path[2]->setText(m_values.Browser);
}

void EnvironmentDialog::recomputeClassPath()
{
    // With no derived class path, the field keeps its text.
    if (const auto derived = deriveClassPath(m_path[1]->text()))
        m_classPath->setText(*derived);
}

void EnvironmentDialog::browseBrowser()
{
    // A cancelled pick leaves the browser field as it was; a chosen file is stored in its short
    // form.
    if (const auto chosen =
            pickFile(this, QStringLiteral("WebBrowser (*.exe)|*.exe|All Files (*.*)|*.*")))
        m_path[2]->setText(ShortPath(*chosen));
}

void EnvironmentDialog::detectJdk()
{
    // The Detect button is disabled for the length of the search and enabled again before the
    // outcome is reported.
    m_detect->setEnabled(false);
    const ToolLookup lookup = currentToolLookup();
    // findJdk gets the current search places and the lookup's javacVersion.
    const std::optional<FoundJdk> jdk = findJdk(currentJdkSearch(), lookup.javacVersion);
    m_detect->setEnabled(true);
    if (!jdk) {
        QMessageBox::information(this, applicationTitle(),
                                 QStringLiteral("No JDK was found: neither $JAVA_HOME/bin, nor the "
                                                "javac on the search path, nor a directory of "
                                                "/usr/lib/jvm holds a javac that answers its "
                                                "version.\n\nThe JDK path is left as it was."));
        return;
    }
    // Only the JDK path is set; its textChanged then re-derives the class path from it.
    m_path[1]->setText(jdk->binDirectory);
}

void EnvironmentDialog::save()
{
    // kit aliases m_values, so the caller's settings take the typed values before the store is
    // written, even when the save then fails.
    KitSettings &kit = m_values;
    kit.MSDKPath = m_path[0]->text();
    kit.JSDKPath = m_path[1]->text();
    kit.MSDKSel = truthText(m_kit[0]->isChecked());
    kit.JSDKSel = truthText(m_kit[1]->isChecked());
    kit.Browser = m_path[2]->text();
    kit.JSDKClsPath = m_classPath->text();
    SettingsStore store;
    // A failed save is said, and the dialog stays open with what was typed.
    if (const QString error = SaveKitSettings(store, kit); !error.isEmpty()) {
        QMessageBox::warning(this, applicationTitle(), error);
        return;
    }
    // After a successful save the values are read back so the caller's kit matches the store; then
    // the dialog is accepted.
    ReadKitSettings(store, kit);
    accept();
}

} // namespace corvane
