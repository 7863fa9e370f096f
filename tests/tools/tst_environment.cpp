// SPDX-License-Identifier: MIT
// The Java environment dialog: its fields filled from the settings store when
// it comes up, the derived class path, the kit choice, Save and No Save.
#include "pickercloser.h"
#include "toolstest.h"

#include "platform/desktop/x11windows.h"
#include "platform/settingsstore.h"
#include "tools/core/javacversion.h"
#include "tools/core/kitsettings.h"
#include "tools/environmentdialog.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace corvane;
using namespace toolstest;

namespace {

// The order here is the order of the "values" column in activationFromStore_data and of the
// expected list in saveStoresAllSix. Both tests index this array by i, so a reorder must be made
// in all three places.
const char *const Keys[] = {"MSDKPath", "JSDKPath", "MSDKSel", "JSDKSel", "Browser", "JSDKClsPath"};

// Reads through a new SettingsStore on each call and uses the key name as both section and key.
// This mirrors store(), so a value written by store() comes back here.
QString stored(const char *key)
{
    const QString k = QString::fromLatin1(key);
    return SettingsStore().read(k, k);
}

// Writes the value under a section and key both named by key. The tests expect the dialog to read
// these same pairs when it comes up.
void store(const char *key, const QString &value)
{
    const QString k = QString::fromLatin1(key);
    SettingsStore().save(k, k, value);
}

// findChild returns null when no child has that object name. The tests check missingControls()
// first so that the result is never dereferenced while null.
QLineEdit *edit(QWidget *d, const char *name)
{
    return d->findChild<QLineEdit *>(QLatin1String(name));
}
QRadioButton *option(QWidget *d, int i)
{
    // The two option buttons are named Option1(0) for the SDK and Option1(1) for the JDK, and i
    // picks one of them.
    return d->findChild<QRadioButton *>(QStringLiteral("Option1(%1)").arg(i));
}
QPushButton *button(QWidget *d, const char *name)
{
    return d->findChild<QPushButton *>(QLatin1String(name));
}

// The controls the tests drive that d lacks, by object name; the tests
// check this first so a missing control fails them instead of crashing them.
QString missingControls(QWidget *d)
{
    // Each absent name is collected, so one failure message reports every missing control at once.
    QStringList missing;
    for (const char *name : {"Text1(0)", "Text1(1)", "Text1(2)", "Text2", "Text3"}) {
        if (!edit(d, name))
            missing << QLatin1String(name);
    }
    for (const char *name : {"Command1(0)", "Command1(1)", "Command2", "Command3", "Command4"}) {
        if (!button(d, name))
            missing << QLatin1String(name);
    }
    for (int i = 0; i < 2; ++i) {
        if (!option(d, i))
            missing << QStringLiteral("Option1(%1)").arg(i);
    }
    // Returns an empty string when all twelve controls exist. Otherwise it returns, for example,
    // "no control Text2, Command3".
    return missing.isEmpty() ? QString() : QStringLiteral("no control ") + missing.join(u", ");
}

// The dialog as it comes up.
std::unique_ptr<EnvironmentDialog> openDialog()
{
    // The dialog works on the shared kitSettings() object. It is shown so that it fills its
    // fields, and so that visibility and focus checks have a live window.
    auto d = std::make_unique<EnvironmentDialog>(kitSettings());
    d->show();
    return d;
}

} // namespace

// Each slot runs against a fresh settings file and a fresh temporary current directory, both set
// up by init().
class TestEnvironment : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void captionsAndLook();
    void activationFromStore_data();
    void activationFromStore();
    void emptyStoreSavedAtOnce();
    void classPathFollowsPathFields_data();
    void classPathFollowsPathFields();
    void optionsExcludeEachOther();
    void saveStoresAllSix();
    void longValuesSurviveSave();
    void noSaveKeepsStore_data();
    void noSaveKeepsStore();
    void browseKitDirectory();
    void browseBrowser();
    void controlsNamedByTheirLabels_data();
    void controlsNamedByTheirLabels();
    void optionButtonsShowTheirFocus();
    void detectFillsTheJdkPath();

private:
    // Created in init() and made the current directory, so paths the dialog derives from the
    // current directory land inside it.
    std::unique_ptr<QTemporaryDir> m_root;
};

void TestEnvironment::initTestCase()
{
    // A failing QVERIFY in initTestCase stops the whole run. This keeps every test from running
    // without the server.
    QVERIFY(registerServer());
}

void TestEnvironment::init()
{
    resetKit();
    // Removing the settings file gives each test an empty store. Rows that mark a key "-" rely on
    // that key being absent.
    QFile::remove(SettingsStore::defaultFilePath());
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // browseKitDirectory compares fields with QDir::currentPath(), which is this temporary
    // directory.
    QDir::setCurrent(m_root->path());
}

void TestEnvironment::cleanup()
{
    // Leaves the temporary directory before it is deleted, so it is no longer the current
    // directory when QTemporaryDir removes it.
    QDir::setCurrent(QDir::rootPath());
    m_root.reset();
    QFile::remove(SettingsStore::defaultFilePath());
    resetKit();
}

void TestEnvironment::captionsAndLook()
{
    // The dialog is built but never shown. Option 0 is checked here, yet after show() with an
    // empty store neither option is, so the fields are filled only when the dialog comes up.
    EnvironmentDialog d(kitSettings());
    QVERIFY2(missingControls(&d).isEmpty(), qPrintable(missingControls(&d)));
    QCOMPARE(d.palette().color(QPalette::Window), QColor(128, 255, 255));
    const QList<std::pair<const char *, const char *>> labels = {
        {"Label1(0)", "Microsoft- SDK- JAVA\\BIN   Path:"},
        {"Label1(1)", "Sun - JDK\\BIN  Path:"},
        {"Label2", "Class Path   (\\jdk\\lib\\classes.zip)"},
        {"Label1(2)", "Internet Browser:"}};
    for (const auto &[name, caption] : labels)
        QCOMPARE(testing::textOf(&d, QLatin1String(name)), QLatin1String(caption));
    QCOMPARE(button(&d, "Command3")->text(), QStringLiteral("Exit - No Save"));
    QCOMPARE(button(&d, "Command2")->text(), QStringLiteral("Exit - Save Settings"));
    for (const char *name : {"Command1(0)", "Command1(1)", "Command4"})
        QCOMPARE(button(&d, name)->text(), QStringLiteral("Browse"));
    QVERIFY(option(&d, 0)->isChecked());
    QVERIFY(!option(&d, 1)->isChecked());
    // Text2 lies outside the dialog's area. browseKitDirectory still reads what the Browse buttons
    // put into it.
    QVERIFY(!d.rect().intersects(edit(&d, "Text2")->geometry()));
}

void TestEnvironment::activationFromStore_data()
{
    // Only the first six entries matter, because activationFromStore loops i from 0 to 5.
    QTest::addColumn<QStringList>("values"); // in the order of Keys; "-" for not stored
    QTest::addColumn<QStringList>("fields"); // Text1(0), Text1(1), Text3, Text1(2)
    QTest::addColumn<bool>("sdk");
    QTest::addColumn<bool>("jdk");

    const QString n = QStringLiteral("-");
    // An empty store clears both options, even though option 0 starts out checked.
    QTest::newRow("empty store: nothing selected")
        << QStringList{n, n, n, n, n, n}
        << QStringList{QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
                       QStringLiteral("")}
        << false << false;
    QTest::newRow("SDK in use")
        << QStringList{QStringLiteral("/sdk/bin/"), n, QStringLiteral("True"),
                       QStringLiteral("False"),     n, n}
        << QStringList{QStringLiteral("/sdk/bin/"), QStringLiteral(""), QStringLiteral(""),
                       QStringLiteral("")}
        << true << false;
    QTest::newRow("JDK in use") << QStringList{n,
                                               QStringLiteral("/jdk/bin/"),
                                               QStringLiteral("False"),
                                               QStringLiteral("True"),
                                               n,
                                               n}
                                << QStringList{QStringLiteral(""), QStringLiteral("/jdk/bin/"),
                                               QStringLiteral(""), QStringLiteral("")}
                                << false << true;
    // With MSDKSel "True" and JSDKSel missing, option 0 stays checked and option 1 unchecked.
    QTest::newRow("empty JDK choice leaves the design state")
        << QStringList{n, n, QStringLiteral("True"), n, n, n}
        << QStringList{QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
                       QStringLiteral("")}
        << true << false;
    QTest::newRow("small letters read as a truth value")
        << QStringList{n, n, QStringLiteral("false"), QStringLiteral("true"), n, n}
        << QStringList{QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
                       QStringLiteral("")}
        << false << true;
    // A value that is neither true nor false in any letter case changes neither option, so the
    // constructed state (SDK checked) remains.
    QTest::newRow("unreadable SDK choice leaves the design state")
        << QStringList{n, n, QStringLiteral("yes"), n, n, n}
        << QStringList{QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
                       QStringLiteral("")}
        << true << false;
    // With no browser stored, Text3 shows the stored class path rather than one derived from the
    // JDK path.
    QTest::newRow("stored class path wins without a browser")
        << QStringList{n,
                       QStringLiteral("/opt/jdk/bin/"),
                       QStringLiteral("False"),
                       QStringLiteral("True"),
                       n,
                       QStringLiteral("/custom/classes.zip")}
        << QStringList{QStringLiteral(""), QStringLiteral("/opt/jdk/bin/"),
                       QStringLiteral("/custom/classes.zip"), QStringLiteral("")}
        << false << true;
    // Storing a browser makes the class path follow the JDK path again. "/opt/jdk/bin/" loses its
    // last five characters, "/bin/", and gains "/lib/classes.zip", giving
    // "/opt/jdk/lib/classes.zip".
    QTest::newRow("a stored browser derives the class path again")
        << QStringList{n,
                       QStringLiteral("/opt/jdk/bin/"),
                       QStringLiteral("False"),
                       QStringLiteral("True"),
                       QStringLiteral("/usr/bin/firefox"),
                       QStringLiteral("/custom/classes.zip")}
        << QStringList{QStringLiteral(""), QStringLiteral("/opt/jdk/bin/"),
                       QStringLiteral("/opt/jdk/lib/classes.zip"),
                       QStringLiteral("/usr/bin/firefox")}
        << false << true;
    // The same five-character cut on "/opt/jdk/bin" leaves "/opt/jd", so the expected class path
    // is "/opt/jd/lib/classes.zip". With no selection keys stored, neither option is checked.
    QTest::newRow("JDK path without its slash")
        << QStringList{n, QStringLiteral("/opt/jdk/bin"),     n,
                       n, QStringLiteral("/usr/bin/firefox"), n}
        << QStringList{QStringLiteral(""), QStringLiteral("/opt/jdk/bin"),
                       QStringLiteral("/opt/jd/lib/classes.zip"),
                       QStringLiteral("/usr/bin/firefox")}
        << false << false;
}

void TestEnvironment::activationFromStore()
{
    QFETCH(QStringList, values);
    QFETCH(QStringList, fields);
    QFETCH(bool, sdk);
    QFETCH(bool, jdk);
    // Keys marked "-" are skipped rather than stored as empty. This keeps "not stored" apart from
    // "stored as an empty text".
    for (int i = 0; i < 6; ++i) {
        if (values.at(i) != QLatin1String("-"))
            store(Keys[i], values.at(i));
    }
    // The store is written before the dialog opens, because it reads the store only when it comes
    // up.
    auto d = openDialog();
    QVERIFY2(missingControls(d.get()).isEmpty(), qPrintable(missingControls(d.get())));
    QCOMPARE(edit(d.get(), "Text1(0)")->text(), fields.at(0));
    QCOMPARE(edit(d.get(), "Text1(1)")->text(), fields.at(1));
    QCOMPARE(edit(d.get(), "Text3")->text(), fields.at(2));
    QCOMPARE(edit(d.get(), "Text1(2)")->text(), fields.at(3));
    QCOMPARE(option(d.get(), 0)->isChecked(), sdk);
    QCOMPARE(option(d.get(), 1)->isChecked(), jdk);
}

// Saving at once stores "False" twice and four empty texts: both kit
// submenus stay disabled.
void TestEnvironment::emptyStoreSavedAtOnce()
{
    auto d = openDialog();
    QVERIFY2(missingControls(d.get()).isEmpty(), qPrintable(missingControls(d.get())));
    // Clicking Command2 must both accept the dialog and hide it, which the next two checks
    // confirm.
    button(d.get(), "Command2")->click();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QVERIFY(!d->isVisible());
    QCOMPARE(stored("MSDKSel"), QStringLiteral("False"));
    QCOMPARE(stored("JSDKSel"), QStringLiteral("False"));
    for (const char *key : {"MSDKPath", "JSDKPath", "Browser", "JSDKClsPath"})
        QCOMPARE(stored(key), QString());
    // The MSDKSel section must hold exactly one entry after the save, so saving writes no second
    // copy of the key.
    const QList<std::pair<QString, QString>> saved =
        SettingsStore().readSection(QStringLiteral("MSDKSel"));
    QCOMPARE(saved.size(), 1);
    // The shared kit settings follow the saved "False" values, not only the file.
    QVERIFY(!kitSettings().msdkSelected());
    QVERIFY(!kitSettings().jsdkSelected());
}

void TestEnvironment::classPathFollowsPathFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("classPath");
    QTest::newRow("JDK field") << "Text1(1)"
                               << "/usr/jdk/bin/"
                               << "/usr/jdk/lib/classes.zip";
    // "/bin" is shorter than the five characters the derivation cuts, so the hand-typed class path
    // is left as it was.
    QTest::newRow("JDK field too short") << "Text1(1)"
                                         << "/bin"
                                         << "typed by hand";
    // Changing the SDK field also rederives the class path from the stored JDK path
    // "/opt/jdk/bin/".
    QTest::newRow("SDK field") << "Text1(0)"
                               << "/sdk/"
                               << "/opt/jdk/lib/classes.zip";
    QTest::newRow("browser field") << "Text1(2)"
                                   << "/usr/bin/firefox"
                                   << "/opt/jdk/lib/classes.zip";
}

// A class path typed by hand lasts until any of the three path fields changes.
void TestEnvironment::classPathFollowsPathFields()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, classPath);
    // This JDK path is the source of the derived class path in the rows that change the SDK or
    // browser field.
    store("JSDKPath", QStringLiteral("/opt/jdk/bin/"));
    auto d = openDialog();
    QVERIFY2(missingControls(d.get()).isEmpty(), qPrintable(missingControls(d.get())));
    // setText on Text3 is done after the dialog has come up, so it replaces whatever the dialog
    // filled in.
    edit(d.get(), "Text3")->setText(QStringLiteral("typed by hand"));
    QLineEdit *changed = edit(d.get(), qPrintable(field));
    changed->clear();
    // keyClicks types one character at a time, so the class path may be rederived after each
    // keystroke. Only the final text is compared.
    QTest::keyClicks(changed, value);
    QCOMPARE(edit(d.get(), "Text3")->text(), classPath);
}

void TestEnvironment::optionsExcludeEachOther()
{
    auto d = openDialog();
    QVERIFY2(missingControls(d.get()).isEmpty(), qPrintable(missingControls(d.get())));
    // With an empty store neither option starts checked.
    QVERIFY(!option(d.get(), 0)->isChecked() && !option(d.get(), 1)->isChecked());
    option(d.get(), 1)->click();
    QVERIFY(option(d.get(), 1)->isChecked());
    QVERIFY(!option(d.get(), 0)->isChecked());
    option(d.get(), 1)->click(); // a selected option stays selected
    QVERIFY(option(d.get(), 1)->isChecked());
    option(d.get(), 0)->click();
    QVERIFY(option(d.get(), 0)->isChecked());
    QVERIFY(!option(d.get(), 1)->isChecked());
}

void TestEnvironment::saveStoresAllSix()
{
    // MSDKSel starts as "True". The click on option 1 below must turn it into "False" on save.
    store("MSDKSel", QStringLiteral("True"));
    auto d = openDialog();
    QVERIFY2(missingControls(d.get()).isEmpty(), qPrintable(missingControls(d.get())));
    edit(d.get(), "Text1(0)")->setText(QStringLiteral("/sdk/bin/"));
    edit(d.get(), "Text1(1)")->setText(QStringLiteral("/my jdk/bin/"));
    edit(d.get(), "Text1(2)")->setText(QStringLiteral("/usr/bin/firefox"));
    edit(d.get(), "Text3")->setText(QStringLiteral("/lib/rt.zip"));
    // Selecting the JDK option clears the SDK option, so the save stores "False" and "True" in
    // that order.
    option(d.get(), 1)->click();
    button(d.get(), "Command2")->click();
    QCOMPARE(d->result(), int(QDialog::Accepted));

    const QStringList expected = {QStringLiteral("/sdk/bin/"),
                                  QStringLiteral("/my jdk/bin/"),
                                  QStringLiteral("False"),
                                  QStringLiteral("True"),
                                  QStringLiteral("/usr/bin/firefox"),
                                  QStringLiteral("/lib/rt.zip")};
    // expected follows the order of Keys, so index i names the same setting in both.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(stored(Keys[i]), expected.at(i));
    const KitSettings &kit = kitSettings();
    // The save also updates the in-memory kit fields and selection that other code reads.
    QCOMPARE(kit.JSDKPath, QStringLiteral("/my jdk/bin/"));
    QCOMPARE(kit.JSDKClsPath, QStringLiteral("/lib/rt.zip"));
    QVERIFY(kit.jsdkSelected());
    QVERIFY(!kit.msdkSelected());
}

// Stored values longer than a line edit's default limit of 32767 characters
// are shown and saved whole, not cut at the limit.
void TestEnvironment::longValuesSurviveSave()
{
    // "/lib/a.jar:" is 11 characters, so 4000 copies make 44000 characters. "/b" repeated 20000
    // times makes 40000. Both are over the 32767 limit.
    const QString classPath = QStringLiteral("/lib/a.jar:").repeated(4000);
    const QString browser = QStringLiteral("/b").repeated(20000);
    store("JSDKClsPath", classPath);
    store("Browser", browser);
    auto d = openDialog();
    QVERIFY2(missingControls(d.get()).isEmpty(), qPrintable(missingControls(d.get())));
    // Only the class path is checked on screen. The browser value is checked after the save,
    // through the store.
    QCOMPARE(edit(d.get(), "Text3")->text(), classPath);
    button(d.get(), "Command2")->click();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(stored("JSDKClsPath"), classPath);
    QCOMPARE(stored("Browser"), browser);
}

void TestEnvironment::noSaveKeepsStore_data()
{
    // false clicks Command3, while true closes the window through close(). Both must reject the
    // dialog.
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Exit - No Save") << false;
    QTest::newRow("close box") << true;
}

void TestEnvironment::noSaveKeepsStore()
{
    QFETCH(bool, closeBox);
    store("JSDKPath", QStringLiteral("/jdk/bin/"));
    store("JSDKSel", QStringLiteral("True"));
    auto d = openDialog();
    QVERIFY2(missingControls(d.get()).isEmpty(), qPrintable(missingControls(d.get())));
    // These edits and the option click below are discarded, and the checks confirm none of them
    // reach the store.
    edit(d.get(), "Text1(1)")->setText(QStringLiteral("/elsewhere/bin/"));
    option(d.get(), 0)->click();
    if (closeBox)
        d->close();
    else
        button(d.get(), "Command3")->click();
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QVERIFY(!d->isVisible());
    QCOMPARE(stored("JSDKPath"), QStringLiteral("/jdk/bin/"));
    QCOMPARE(stored("JSDKSel"), QStringLiteral("True"));
    // MSDKSel was never stored, so it reads back empty. Clicking option 0 did not write it.
    QCOMPARE(stored("MSDKSel"), QString());
    // The in-memory values were refreshed from the store when the dialog came up.
    QCOMPARE(kitSettings().JSDKPath, QStringLiteral("/jdk/bin/"));
    QVERIFY(kitSettings().jsdkSelected());
}

// The picker closed by its close box gives back its start directory, the
// current one; the field gets it with '/' appended.
void TestEnvironment::browseKitDirectory()
{
    // QSKIP ends this test as skipped without failing it when no display is available.
    if (!corvane::desktop::displayAvailable())
        QSKIP("the server's picker needs an X display");
    auto d = openDialog();
    QVERIFY2(missingControls(d.get()).isEmpty(), qPrintable(missingControls(d.get())));
    // Both Command1 buttons are expected to open a picker with the same caption.
    for (int i = 0; i < 2; ++i) {
        const QString caption = QStringLiteral("Sun Java-sdk/bin  Path");
        // The closer is given the picker's caption and exists before the click that opens the
        // picker.
        testing::PickerCloser closer(caption);
        button(d.get(), qPrintable(QStringLiteral("Command1(%1)").arg(i)))->click();
        QVERIFY(closer.closed());
        QCOMPARE(edit(d.get(), qPrintable(QStringLiteral("Text1(%1)").arg(i)))->text(),
                 QDir::currentPath() + QLatin1Char('/'));
        // Text2 gets the current directory without the trailing '/' that the path field receives.
        QCOMPARE(edit(d.get(), "Text2")->text(), QDir::currentPath());
    }
}

void TestEnvironment::browseBrowser()
{
    // The script lives in the per-test temporary directory. Its name has no ".exe", so only the
    // "All Files" filter shows it.
    const QString program = m_root->filePath(QStringLiteral("browser"));
    QVERIFY(writeScript(program, "exit 0\n"));
    auto d = openDialog();
    QVERIFY2(missingControls(d.get()).isEmpty(), qPrintable(missingControls(d.get())));
    edit(d.get(), "Text1(2)")->setText(QStringLiteral("/old/browser"));

    // Schedules, before the click, a 50 ms timer that acts on the file dialog. The click blocks
    // while that dialog is modal, so the timer fires inside it. The nameFilters are copied out,
    // and an empty path cancels.
    const auto answer = [&](const QString &path, QString *filters) {
        QTimer::singleShot(50, d.get(), [&, path, filters] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            *filters = dialog->nameFilters().join(QStringLiteral(";;"));
            if (path.isEmpty()) {
                static_cast<QDialog *>(dialog)->reject();
                return;
            }
            // The last filter, "All Files (*.*)", is selected so that the script without ".exe"
            // can be chosen.
            dialog->selectNameFilter(dialog->nameFilters().constLast());
            dialog->setDirectory(QFileInfo(path).absolutePath());
            dialog->selectFile(path);
            // selectFile() leaves the name box alone while it has the focus.
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            static_cast<QDialog *>(dialog)->accept();
        });
    };
    QString filters;
    // The first round cancels, and Text1(2) must keep "/old/browser".
    answer(QString(), &filters);
    button(d.get(), "Command4")->click();
    QCOMPARE(filters, QStringLiteral("WebBrowser (*.exe);;All Files (*.*)"));
    QCOMPARE(edit(d.get(), "Text1(2)")->text(), QStringLiteral("/old/browser"));

    // The second round picks the script, and its full path must replace the old text.
    answer(program, &filters);
    button(d.get(), "Command4")->click();
    QCOMPARE(edit(d.get(), "Text1(2)")->text(), program);
}

void TestEnvironment::controlsNamedByTheirLabels_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("SDK option") << "Option1(0)"
                                << "Microsoft- SDK- JAVA\\BIN   Path:";
    QTest::newRow("SDK path") << "Text1(0)"
                              << "Microsoft- SDK- JAVA\\BIN   Path:";
    QTest::newRow("JDK option") << "Option1(1)"
                                << "Sun - JDK\\BIN  Path:";
    QTest::newRow("JDK path") << "Text1(1)"
                              << "Sun - JDK\\BIN  Path:";
    QTest::newRow("class path") << "Text3"
                                << "Class Path   (\\jdk\\lib\\classes.zip)";
    QTest::newRow("browser") << "Text1(2)"
                             << "Internet Browser:";
}

// A screen reader names each field and option by the label beside it, and
// no field of the dialog is left without a name.
void TestEnvironment::controlsNamedByTheirLabels()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    const auto d = openDialog();
    QVERIFY2(missingControls(d.get()).isEmpty(), qPrintable(missingControls(d.get())));
    // accessibleNameOf and namelessControls come from toolstest. The second check requires every
    // field of the dialog to have a name.
    QCOMPARE(accessibleNameOf(d.get(), control), name);
    QCOMPARE(namelessControls(d.get()), QStringList());
}

// The option buttons have no caption to show the focus on: Tab reaches
// them as radio buttons, and the one that has the focus looks it.
void TestEnvironment::optionButtonsShowTheirFocus()
{
    const auto d = openDialog();
    QVERIFY2(missingControls(d.get()).isEmpty(), qPrintable(missingControls(d.get())));
    // The window must be active for setFocus and Tab to take effect.
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    QRadioButton *sdk = option(d.get(), 0);
    QRadioButton *jdk = option(d.get(), 1);
    // To a screen reader they are radio buttons, which it can press: one
    // press selects its button and clears the other.
    for (QRadioButton *button : {sdk, jdk}) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(button);
        QCOMPARE(face->role(), QAccessible::RadioButton);
        QVERIFY(face->state().checkable);
        QCOMPARE(bool(face->state().checked), button->isChecked());
    }
    // With an empty store neither button is checked, so sdk is taken as unselected and jdk as
    // selected, and sdk is the one pressed.
    QRadioButton *unselected = sdk->isChecked() ? jdk : sdk;
    QRadioButton *selected = sdk->isChecked() ? sdk : jdk;
    QAccessibleInterface *press = QAccessible::queryAccessibleInterface(unselected);
    QVERIFY(press->actionInterface());
    // The accessible press action must select the button it acts on and clear the other, just as a
    // mouse click does.
    press->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(unselected->isChecked());
    QVERIFY(!selected->isChecked());
    QVERIFY(press->state().checked);
    QVERIFY(sdk->focusPolicy() & Qt::TabFocus);
    jdk->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(jdk->hasFocus(), testing::WaitMs);
    // This image is taken while jdk holds the focus, so it shows sdk without the focus mark.
    const QImage unfocused = sdk->grab().toImage();
    sdk->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(sdk->hasFocus(), testing::WaitMs);
    const QImage focused = sdk->grab().toImage();
    // The focus shows along the button's edge, where nothing else is drawn.
    int changed = 0;
    // Only the top and bottom rows are compared, 2 × width pixels in all.
    for (int x = 0; x < focused.width(); ++x) {
        changed += focused.pixel(x, 0) != unfocused.pixel(x, 0);
        changed +=
            focused.pixel(x, focused.height() - 1) != unfocused.pixel(x, unfocused.height() - 1);
    }
    // At least half the width must differ. For a button 20 pixels wide, 10 of the 40 compared
    // pixels must change.
    QVERIFY2(changed >= focused.width() / 2, qPrintable(QString::number(changed)));
    // Tab moves on from it, and the mark goes with the focus.
    QTest::keyClick(sdk, Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(!sdk->hasFocus(), testing::WaitMs);
    // After Tab, sdk must look exactly as it did unfocused, so no mark is left behind.
    QCOMPARE(sdk->grab().toImage(), unfocused);
}

// "Detect" stands beside the JDK path, clear of the described controls, and
// fills the field with the JDK found ($JAVA_HOME first), storing nothing.
void TestEnvironment::detectFillsTheJdkPath()
{
    // The directory name contains a space, so the detected path keeps it whole.
    const QString home = m_root->filePath(QStringLiteral("my jdk"));
    // The fake javac prints a version line and is placed under bin/ of the JAVA_HOME directory.
    QVERIFY(writeScript(home + QStringLiteral("/bin/javac"), "echo 'javac 21.0.1'\n"));
    // JAVA_HOME points at the fake JDK for the rest of this test.
    testing::ScopedEnv javaHome("JAVA_HOME", home.toUtf8());
    // Emptying javacVersions() makes the lookup start from nothing in this test.
    javacVersions().clear();
    store("JSDKPath", QStringLiteral("/old/jdk/bin/"));
    const auto d = openDialog();
    QVERIFY2(missingControls(d.get()).isEmpty(), qPrintable(missingControls(d.get())));
    QPushButton *detect = button(d.get(), "Command5");
    QVERIFY(detect);
    QCOMPARE(detect->text(), QStringLiteral("Detect"));
    QCOMPARE(accessibleNameOf(d.get(), QStringLiteral("Command5")), QStringLiteral("Detect"));
    // Detect must lie wholly inside the dialog and, as the loop below checks, overlap no visible
    // direct child.
    QVERIFY(d->rect().contains(detect->geometry()));
    for (QWidget *other : d->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other != detect && other->isVisible())
            QVERIFY2(!other->geometry().intersects(detect->geometry()),
                     qPrintable(other->objectName()));
    }
    QCOMPARE(edit(d.get(), "Text1(1)")->text(), QStringLiteral("/old/jdk/bin/"));
    // The recorder answers any modal box with Ok and keeps its text. The empty list checked below
    // means Detect showed no message.
    testing::ModalRecorder modals(QMessageBox::Ok);
    detect->click();
    // The field gets the JAVA_HOME directory with "/bin/" appended, matching the trailing-slash
    // form the class-path derivation expects.
    QCOMPARE(edit(d.get(), "Text1(1)")->text(), home + QStringLiteral("/bin/"));
    QCOMPARE(modals.texts, QStringList());
    // Detect only fills the field. The store still holds the old path until a save.
    QCOMPARE(stored("JSDKPath"), QStringLiteral("/old/jdk/bin/"));
}

// QTEST_MAIN creates the QApplication that the dialogs, focus and accessibility checks need.
QTEST_MAIN(TestEnvironment)
#include "tst_environment.moc"
