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

namespace corvane {

namespace {

constexpr int Width = 460;

// One of the three dark blue rules that divide the dialog.
void rule(QWidget *parent, int index, int y)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("Line1(%1)").arg(index));
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 128));
    line->setPalette(p);
    line->setGeometry(0, y, Width, 2);
}

} // namespace

EnvironmentDialog::EnvironmentDialog(KitSettings &kit, QWidget *parent)
    : ToolDialog(toolEntry(Tool::Environment), QSize(Width, 306), kit, parent), m_values(kit)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(128, 255, 255));
    setPalette(p);

    using Kind = ToolControl::Kind;
    const QString browse = QStringLiteral("Browse");
    const ToolControl kits[] = {
        {Kind::Option, QStringLiteral("Option1(0)"), {}, {12, 12, 20, 20}, std::nullopt, true},
        {Kind::Label,
         QStringLiteral("Label1(0)"),
         QStringLiteral("Microsoft- SDK- JAVA\\BIN   Path:"),
         {36, 12, 320, 20}},
        {Kind::Field, QStringLiteral("Text1(0)"), {}, {36, 36, 310, 24}},
        {Kind::Button, QStringLiteral("Command1(0)"), browse, {356, 35, 90, 26}},
        {Kind::Option, QStringLiteral("Option1(1)"), {}, {12, 80, 20, 20}},
        {Kind::Label,
         QStringLiteral("Label1(1)"),
         QStringLiteral("Sun - JDK\\BIN  Path:"),
         {36, 80, 320, 20}},
        {Kind::Field, QStringLiteral("Text1(1)"), {}, {36, 104, 310, 24}},
        {Kind::Button, QStringLiteral("Command1(1)"), browse, {356, 103, 90, 26}},
        // Looks for an installed JDK; beside the JDK path's label, above its
        // Browse.
        {Kind::Button, QStringLiteral("Command5"), QStringLiteral("Detect"), {356, 76, 90, 24}},
    };
    addControls(kits);
    rule(this, 0, 70);
    const ToolControl classPath[] = {
        {Kind::Label,
         QStringLiteral("Label2"),
         QStringLiteral("Class Path   (\\jdk\\lib\\classes.zip)"),
         {36, 136, 320, 20}},
        {Kind::Field, QStringLiteral("Text3"), {}, {36, 158, 310, 24}},
    };
    addControls(classPath);
    rule(this, 1, 192);
    const ToolControl browser[] = {
        {Kind::Label,
         QStringLiteral("Label1(2)"),
         QStringLiteral("Internet Browser:"),
         {36, 202, 320, 20}},
        {Kind::Field, QStringLiteral("Text1(2)"), {}, {36, 224, 310, 24}},
        {Kind::Button, QStringLiteral("Command4"), browse, {356, 223, 90, 26}},
    };
    addControls(browser);
    rule(this, 2, 258);
    const ToolControl rest[] = {
        {Kind::Button,
         QStringLiteral("Command3"),
         QStringLiteral("Exit - No Save"),
         {36, 270, 150, 26}},
        {Kind::Button,
         QStringLiteral("Command2"),
         QStringLiteral("Exit - Save Settings"),
         {200, 270, 170, 26}},
        // The short form of the directory just picked.
        {Kind::Field, QStringLiteral("Text2"), QStringLiteral("Text2")},
    };
    addControls(rest);

    for (int i = 0; i < 3; ++i)
        m_path[i] = control<QLineEdit>(QStringLiteral("Text1(%1)").arg(i));
    m_classPath = control<QLineEdit>(QStringLiteral("Text3"));
    m_picked = control<QLineEdit>(QStringLiteral("Text2"));
    for (int i = 0; i < 2; ++i) {
        m_kit[i] = control<QRadioButton>(QStringLiteral("Option1(%1)").arg(i));
        connect(control<QPushButton>(QStringLiteral("Command1(%1)").arg(i)), &QPushButton::clicked,
                this, [this, i] {
                    pickShortDirectory(QStringLiteral("Sun Java-sdk/bin  Path"), m_path[i],
                                       m_picked);
                });
    }
    optionGroup({m_kit[0], m_kit[1]});
    connect(control<QPushButton>(QStringLiteral("Command4")), &QPushButton::clicked, this,
            &EnvironmentDialog::browseBrowser);
    connect(control<QPushButton>(QStringLiteral("Command5")), &QPushButton::clicked, this,
            &EnvironmentDialog::detectJdk);
    connect(control<QPushButton>(QStringLiteral("Command3")), &QPushButton::clicked, this,
            &QDialog::reject);
    connect(control<QPushButton>(QStringLiteral("Command2")), &QPushButton::clicked, this,
            &EnvironmentDialog::save);
    for (QLineEdit *field : m_path)
        connect(field, &QLineEdit::textChanged, this, &EnvironmentDialog::recomputeClassPath);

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
    ReadKitSettings(SettingsStore(), m_values);
    m_path[0]->setText(m_values.MSDKPath);
    m_path[1]->setText(m_values.JSDKPath);
    if (const auto sdk = readTruthValue(m_values.MSDKSel, true))
        m_kit[0]->setChecked(*sdk);
    if (const auto jdk = readTruthValue(m_values.JSDKSel, false))
        m_kit[1]->setChecked(*jdk);
    m_classPath->setText(m_values.JSDKClsPath);
    m_path[2]->setText(m_values.Browser);
}

void EnvironmentDialog::recomputeClassPath()
{
    if (const auto derived = deriveClassPath(m_path[1]->text()))
        m_classPath->setText(*derived);
}

void EnvironmentDialog::browseBrowser()
{
    if (const auto chosen =
            pickFile(this, QStringLiteral("WebBrowser (*.exe)|*.exe|All Files (*.*)|*.*")))
        m_path[2]->setText(ShortPath(*chosen));
}

void EnvironmentDialog::detectJdk()
{
    auto *button = control<QPushButton>(QStringLiteral("Command5"));
    button->setEnabled(false);
    const ToolLookup lookup = currentToolLookup();
    const std::optional<FoundJdk> jdk = findJdk(currentJdkSearch(), lookup.javacVersion);
    button->setEnabled(true);
    if (!jdk) {
        QMessageBox::information(this, applicationTitle(),
                                 QStringLiteral("No JDK was found: neither $JAVA_HOME/bin, nor the "
                                                "javac on the search path, nor a directory of "
                                                "/usr/lib/jvm holds a javac that answers its "
                                                "version.\n\nThe JDK path is left as it was."));
        return;
    }
    m_path[1]->setText(jdk->binDirectory);
}

void EnvironmentDialog::save()
{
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
    ReadKitSettings(store, kit);
    accept();
}

} // namespace corvane
