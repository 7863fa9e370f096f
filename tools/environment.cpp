/*
 * Builds the Java environment dialog by hand from Qt widgets at fixed positions, and reads and
 * writes the shared kit settings through it. The constructor lays out two kit options with their
 * path fields, the class path field, the browser field and the exit buttons. The first showEvent
 * calls activate, which loads the stored settings into the fields. Any change to a path field
 * re-derives the class path from the JDK path. save copies the six values back into kitSettings(),
 * stores them and accepts the dialog.
 */
#include "tools/environment.h"

#include "app/common/ui.h"
#include "app/core/kitsettings.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "tools/controlnames.h"
#include "tools/core/environmentrules.h"
#include "tools/serverpaths.h"

#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace corvane {

namespace {

// An option button that, like its siblings in a group, stays selected when
// clicked again; the dialog clears the other one of the pair itself.
class OptionButton : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    // With auto-exclusion off, a plain radio button would untick itself on a second click. Here a
    // click only ever sets the check, so a selected option stays selected; unticking the partner
    // is left to the constructor's toggled handler.
    void nextCheckState() override
    {
        if (!isChecked())
            setChecked(true);
    }
};

// Creates a 20-pixel-high label owned by parent at the given place.
QLabel *label(QWidget *parent, const QString &name, const QString &caption, int x, int y, int w)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setGeometry(x, y, w, 20);
    return l;
}

// Buttons are 26 pixels high. Auto-default is off so that a focused button does not become the
// dialog's default, which Enter in a field would press.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption, int x, int y,
                    int w)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setGeometry(x, y, w, 26);
    return b;
}

// Draws a 2-pixel navy line across the full 460-pixel width at y. Filling the background is what
// lets the palette's window colour show. The index only numbers the object name, e.g. Line1(1).
void rule(QWidget *parent, int index, int y)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("Line1(%1)").arg(index));
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 128));
    line->setPalette(p);
    line->setGeometry(0, y, 460, 2);
}

} // namespace

Environment::Environment(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Environment"));
    setWindowTitle(QStringLiteral("Java Environment"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The 460 by 306 size matches the coordinates below: the rules at y 70, 192 and 258 split it
    // into the kit, class path, browser and button bands.
    setFixedSize(460, 306);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(128, 255, 255));
    setPalette(p);

    const QString kitCaptions[2] = {QStringLiteral("Microsoft- SDK- JAVA\\BIN   Path:"),
                                    QStringLiteral("Sun - JDK\\BIN  Path:")};
    // Index 0 is the SDK kit at top 12 and index 1 the JDK kit at top 80. Each gets its option,
    // its caption, a path field 24 below and a Browse button.
    for (int i = 0; i < 2; ++i) {
        const int top = i == 0 ? 12 : 80;
        m_kit[i] = new OptionButton(this);
        m_kit[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        // Exclusion is done by the toggled handler below instead: when option i turns on, option 1
        // - i is cleared.
        m_kit[i]->setAutoExclusive(false);
        m_kit[i]->setGeometry(12, top, 20, 20);
        label(this, QStringLiteral("Label1(%1)").arg(i), kitCaptions[i], 36, top, 320);
        m_path[i] = new QLineEdit(this);
        m_path[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        m_path[i]->setGeometry(36, top + 24, 310, 24);
        auto *browse = button(this, QStringLiteral("Command1(%1)").arg(i), QStringLiteral("Browse"),
                              356, top + 23, 90);
        connect(browse, &QPushButton::clicked, this, [this, i] { browseKit(i); });
        connect(m_kit[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                m_kit[1 - i]->setChecked(false);
        });
    }
    // The SDK option starts selected until activate reads the stored choice.
    m_kit[0]->setChecked(true);
    rule(this, 0, 70);

    label(this, QStringLiteral("Label2"), QStringLiteral("Class Path   (\\jdk\\lib\\classes.zip)"),
          36, 136, 320);
    m_classPath = new QLineEdit(this);
    m_classPath->setObjectName(QStringLiteral("Text3"));
    m_classPath->setGeometry(36, 158, 310, 24);
    rule(this, 1, 192);

    label(this, QStringLiteral("Label1(2)"), QStringLiteral("Internet Browser:"), 36, 202, 320);
    m_path[2] = new QLineEdit(this);
    m_path[2]->setObjectName(QStringLiteral("Text1(2)"));
    m_path[2]->setGeometry(36, 224, 310, 24);
    auto *browseBrowserButton =
        button(this, QStringLiteral("Command4"), QStringLiteral("Browse"), 356, 223, 90);
    connect(browseBrowserButton, &QPushButton::clicked, this, &Environment::browseBrowser);
    rule(this, 2, 258);

    auto *noSave =
        button(this, QStringLiteral("Command3"), QStringLiteral("Exit - No Save"), 36, 270, 150);
    auto *saveButton = button(this, QStringLiteral("Command2"),
                              QStringLiteral("Exit - Save Settings"), 200, 270, 170);
    connect(noSave, &QPushButton::clicked, this, &QDialog::reject);
    connect(saveButton, &QPushButton::clicked, this, &Environment::save);

    // Parked scratch field: the short form of the directory just picked.
    m_picked = new QLineEdit(QStringLiteral("Text2"), this);
    m_picked->setObjectName(QStringLiteral("Text2"));
    // At x 480 the field lies past the 460-pixel width, so it is not seen, and NoFocus keeps
    // tabbing off it.
    m_picked->setGeometry(480, 8, 130, 24);
    m_picked->setFocusPolicy(Qt::NoFocus);

    // All three path fields trigger recomputeClassPath, though it reads only the JDK path.
    for (QLineEdit *field : m_path)
        connect(field, &QLineEdit::textChanged, this, &Environment::recomputeClassPath);

    nameControlsByCaptions(this);
    centreOnMainWindow(this);
}

void Environment::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Read once, when the dialog comes up: coming back from its own file
    // dialog must not throw away what the user has typed.
    if (!m_activated) {
        m_activated = true;
        activate();
    }
}

// Turning one option on also clears its partner through the toggled handler.
void Environment::setOption(int index, bool selected)
{
    m_kit[index]->setChecked(selected);
}

void Environment::activate()
{
    // kitSettings() is the shared instance that save writes back to; it is refreshed from a new
    // SettingsStore first.
    KitSettings &kit = kitSettings();
    ReadKitSettings(SettingsStore(), kit);
    // Each setText on a path field fires textChanged, so recomputeClassPath runs while the fields
    // load.
    m_path[0]->setText(kit.MSDKPath);
    m_path[1]->setText(kit.JSDKPath);
    // When readTruthValue yields no value, the option keeps its current state.
    if (const auto sdk = readTruthValue(kit.MSDKSel, true))
        setOption(0, *sdk);
    if (const auto jdk = readTruthValue(kit.JSDKSel, false))
        setOption(1, *jdk);
    m_classPath->setText(kit.JSDKClsPath);
    m_path[2]->setText(kit.Browser);
}

void Environment::recomputeClassPath()
{
    // When deriveClassPath yields nothing for the JDK path, the class path field keeps its text.
    if (const auto derived = deriveClassPath(m_path[1]->text()))
        m_classPath->setText(*derived);
}

// Both Browse buttons use the same picker and caption, started from the process's current
// directory. A cancelled pick gives no value and changes nothing.
void Environment::browseKit(int index)
{
    const auto dir =
        serverPathBrowser(QDir::currentPath(), QStringLiteral("Sun Java-sdk/bin  Path"));
    if (!dir)
        return;
    // The short form passes through m_picked, and the path field gets it with a trailing '/': a
    // short form /opt/jdk/bin is stored as /opt/jdk/bin/.
    m_picked->setText(ShortPath(*dir));
    m_path[index]->setText(m_picked->text() + QLatin1Char('/'));
}

void Environment::browseBrowser()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("CD1"));
    // Qt's own file dialog is used, and only an existing file can be chosen.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(
        qtFileFilter(QStringLiteral("WebBrowser (*.exe)|*.exe|All Files (*.*)|*.*")));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // value(0) gives an empty string when nothing was selected, which leaves the browser field
    // untouched.
    const QString chosen = dialog.selectedFiles().value(0);
    if (!chosen.isEmpty())
        m_path[2]->setText(ShortPath(chosen));
}

void Environment::save()
{
    KitSettings &kit = kitSettings();
    kit.MSDKPath = m_path[0]->text();
    kit.JSDKPath = m_path[1]->text();
    // Option states are stored as text through truthText, which readTruthValue reads back in
    // activate.
    kit.MSDKSel = truthText(m_kit[0]->isChecked());
    kit.JSDKSel = truthText(m_kit[1]->isChecked());
    kit.Browser = m_path[2]->text();
    kit.JSDKClsPath = m_classPath->text();
    SettingsStore store;
    SaveKitSettings(store, kit);
    // Reading back after the save leaves kit holding what the store now holds, before the dialog
    // is accepted.
    ReadKitSettings(store, kit);
    accept();
}

} // namespace corvane
