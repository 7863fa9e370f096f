// SPDX-License-Identifier: MIT
// The server's windows: the progress window around each conversion, and the
// directory picker driven in its real window.

#include "directorypicker.h"
#include "dirlistbox.h"
#include "progresswindow.h"
#include "testhelpers.h"

#include <QtTest>
#include <QtWidgets>

using namespace quorlit;

// Test object for the progress window and the directory picker. The picker tests run PathBrowser
// for real and work its window through the pick() helper.
class tst_QuorlitWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void conversionShowsProgressWindowAndClosesIt_data();
    void conversionShowsProgressWindowAndClosesIt();

    void okAtOnceReturnsStartDirectory();
    void changingDriveReturnsItsCurrentDirectory();
    void unreadableDriveKeepsDriveAndDirectory();
    void openingDirectoryFollowsInPathBox();
    void typedPathIsReturnedAsTyped_data();
    void typedPathIsReturnedAsTyped();
    void cancelReachedByFocusReturnsStartDirectory();
    void escapeDoesNotCancel();
    void closeBoxReturnsStartDirectory();
    void missingStartDirectoryOpensAtCurrentDirectory_data();
    void missingStartDirectoryOpensAtCurrentDirectory();
    void hiddenControlsLieBeyondRightEdge();
    void fieldsHaveAccessibleNames();
    void closingOpenPickersEndsTheWait();

private:
    using Driver = std::function<void(DirectoryPickerWindow *)>;
    // Runs PathBrowser and lets `drive` work the window once it is shown.
    QString pick(const QString &start, const Driver &drive,
                 const QString &caption = QStringLiteral("Pick a directory"));
    // The two temporary directories that the picker is given as its drive list.
    QStringList drives() const { return {m_driveA.path(), m_driveB.path()}; }

    // These are members of the test object, so they exist once for all test functions. Because of
    // that, init() uses mkpath, which succeeds when the directories are already there.
    QTemporaryDir m_driveA;
    QTemporaryDir m_driveB;
    // The picker changes the process's current directory, so the directory from before each test
    // is kept here and restored in cleanup().
    QString m_startCwd;
    // Extra drive entries for one test only. init() clears them so they do not leak into the next
    // test.
    QStringList m_extraDrives;
};

namespace {

// Records each ProgressWindow as it is shown.
class ShowRecorder : public QObject
{
public:
    // What was recorded for each window: its title, the text of its Label2, and its geometry.
    struct Shown
    {
        QString title;
        QString label2;
        QRect geometry;
    };
    QList<Shown> shown;

protected:
    // Installed on the whole application, so it sees the Show event of any widget named
    // "frmStats". It returns false so the event is still delivered normally.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == u"frmStats") {
            auto *w = static_cast<QWidget *>(watched);
            auto *label = w->findChild<QLabel *>(QStringLiteral("Label2"));
            shown.append({w->windowTitle(), label ? label->text() : QString(), w->geometry()});
        }
        return false;
    }
};

// Reports whether any top-level widget with this object name is currently visible.
bool anyVisible(const QString &objectName)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [&](QWidget *w) { return w->objectName() == objectName && w->isVisible(); });
}

// Finds the visible top-level window named "PatDir" and returns it as a DirectoryPickerWindow. The
// cast gives null if that window is of another type.
DirectoryPickerWindow *shownPicker()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w->objectName() == u"PatDir" && w->isVisible())
            return qobject_cast<DirectoryPickerWindow *>(w);
    }
    return nullptr;
}

// Looks up a named child control through testing::child, so driver code stays short.
template <typename T> T *control(DirectoryPickerWindow *window, const char *name)
{
    return testing::child<T>(window, QLatin1String(name));
}

// Returns a visible placeholder when Text1 is missing, so a comparison failure names the missing
// control instead of crashing.
QString text1(DirectoryPickerWindow *window)
{
    const auto *edit = control<QLineEdit>(window, "Text1");
    return edit ? edit->text() : QStringLiteral("<no control Text1>");
}

// Clicks OK; without an OK button the picker is closed, so the answer the
// test compares shows it.
void clickOk(DirectoryPickerWindow *window)
{
    if (auto *ok = control<QPushButton>(window, "Command1"))
        QTest::mouseClick(ok, Qt::LeftButton);
    else
        window->close();
}

// Finds the list entry whose Qt::UserRole data equals `path`, or null when the directory is not
// listed.
QListWidgetItem *itemFor(DirListBox *list, const QString &path)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(Qt::UserRole).toString() == path)
            return list->item(i);
    }
    return nullptr;
}

} // namespace

// Creates the directory trees the picker tests navigate: "sub/deeper" and "other" on drive A, and
// "bsub" on drive B.
void tst_QuorlitWindows::init()
{
    m_startCwd = QDir::currentPath();
    m_extraDrives.clear();
    QVERIFY(QDir(m_driveA.path()).mkpath(QStringLiteral("sub/deeper")));
    QVERIFY(QDir(m_driveA.path()).mkpath(QStringLiteral("other")));
    QVERIFY(QDir(m_driveB.path()).mkpath(QStringLiteral("bsub")));
}

// Restores the current directory the picker may have changed, and fails if a test left a picker
// window open.
void tst_QuorlitWindows::cleanup()
{
    QDir::setCurrent(m_startCwd);
    QVERIFY(!shownPicker());
}

// PathBrowser blocks until its window is finished, so a 10 ms timer polls for the shown picker and
// hands it to `drive` from inside that wait. The `driven` flag and the stopped timer make sure the
// driver runs only once.
QString tst_QuorlitWindows::pick(const QString &start, const Driver &drive, const QString &caption)
{
    bool driven = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        DirectoryPickerWindow *window = shownPicker();
        if (!window || driven)
            return;
        driven = true;
        poll.stop();
        // The drivers use these controls: a missing one fails the test and
        // closes the picker instead of crashing the test.
        QStringList missing;
        // These seven controls are checked up front because drivers dereference them without null
        // checks.
        for (const char *name :
             {"Text1", "Text2", "Drive1", "Dir1", "Command1", "Command2", "Command3"}) {
            if (!window->findChild<QWidget *>(QLatin1String(name)))
                missing << QLatin1String(name);
        }
        if (!missing.isEmpty()) {
            QTest::qFail(
                qPrintable(QStringLiteral("no control %1 in the picker").arg(missing.join(u", "))),
                __FILE__, __LINE__);
            window->close();
            return;
        }
        drive(window);
    });
    poll.start();
    // The drive list is copied into the lambda, so PathBrowser can ask for it at any time during
    // its run.
    QStringList all = drives() + m_extraDrives;
    const QString result = PathBrowser(start, caption, [all] { return all; });
    // A warning, not a failure, since some tests check the result alone, but a picker that
    // returned before being driven was never tested.
    if (!driven)
        qWarning("the picker returned before it was driven");
    return result;
}

// Each row gives a conversion, its input, the name the progress window must show in Label2, and
// the converted output.
void tst_QuorlitWindows::conversionShowsProgressWindowAndClosesIt_data()
{
    QTest::addColumn<Conversion>("conversion");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("RmvHtml") << Conversion::RmvHtml << "a<b>c</b>d"
                             << " Remove HTML Codes"
                             << "acd";
    QTest::newRow("CTextUnxToDos") << Conversion::CTextUnxToDos << "a\nb"
                                   << " Converting UNIX to DOS"
                                   << "a\r\nb";
    QTest::newRow("CLAddtoBbgn") << Conversion::CLAddtoBbgn << "l1\r\nl2"
                                 << " Adding String To Beggining Of Line"
                                 << "l1\r\n>l2";
    // 400000 four-character lines make a two-million-character input, so the window must also open
    // and close on a long run.
    const QString big = QStringLiteral("line\n").repeated(400000);
    QTest::newRow("long text") << Conversion::CTextUnxToDos << big << " Converting UNIX to DOS"
                               << QStringLiteral("line\r\n").repeated(400000);
    QTest::newRow("empty text") << Conversion::RmvHtml << ""
                                << "Label2"
                                << "";
}

// Runs the conversion with ">" as the extra text. The window must be shown exactly once with the
// fixed title and a 385 by 112 size, then be hidden once the call returns.
void tst_QuorlitWindows::conversionShowsProgressWindowAndClosesIt()
{
    QFETCH(Conversion, conversion);
    QFETCH(QString, input);
    QFETCH(QString, name);
    QFETCH(QString, expected);

    ShowRecorder recorder;
    qApp->installEventFilter(&recorder);
    const QString result = convertShowingProgress(conversion, input, QStringLiteral(">"));
    // The filter is removed before any comparison, because a failing QCOMPARE returns at once and
    // `recorder` is a local that would be destroyed while still installed.
    qApp->removeEventFilter(&recorder);

    QCOMPARE(result, expected);
    QCOMPARE(recorder.shown.size(), 1);
    QCOMPARE(recorder.shown[0].title, QStringLiteral("Current Status"));
    QCOMPARE(recorder.shown[0].label2, name);
    QCOMPARE(recorder.shown[0].geometry.size(), QSize(385, 112));
    QVERIFY(!anyVisible(QStringLiteral("frmStats")));
}

// The start path holds a "." component and a trailing separator, and both the shown path and the
// result must come back in the clean form.
void tst_QuorlitWindows::okAtOnceReturnsStartDirectory()
{
    const QString start = m_driveA.filePath(QStringLiteral("sub")) + QStringLiteral("/./deeper/");
    QString shownTitle;
    QString shownPath;
    const QString result = pick(
        start,
        [&](DirectoryPickerWindow *w) {
            shownTitle = w->windowTitle();
            shownPath = text1(w);
            clickOk(w);
        },
        QStringLiteral("Output Directory"));
    const QString form = m_driveA.filePath(QStringLiteral("sub/deeper"));
    QCOMPARE(shownTitle, QStringLiteral("Output Directory"));
    QCOMPARE(shownPath, form);
    QCOMPARE(result, form);
    // The start directory became the server's current directory.
    QCOMPARE(QDir::currentPath(), form);
}

// Drive1 first shows the drive the start directory lies on. Picking drive B then moves the path
// box and the result to that drive's directory.
void tst_QuorlitWindows::changingDriveReturnsItsCurrentDirectory()
{
    QString shownPath;
    const QString result =
        pick(m_driveA.filePath(QStringLiteral("sub")), [&](DirectoryPickerWindow *w) {
            auto *drive1 = control<QComboBox>(w, "Drive1");
            QCOMPARE(drive1->currentText(), m_driveA.path());
            drive1->setCurrentIndex(drive1->findText(m_driveB.path()));
            shownPath = text1(w);
            clickOk(w);
        });
    QCOMPARE(shownPath, m_driveB.path());
    QCOMPARE(result, m_driveB.path());
}

// The extra drive entry does not exist. Choosing it must put the combo back on drive A and leave
// both the path box and the directory list where they were.
void tst_QuorlitWindows::unreadableDriveKeepsDriveAndDirectory()
{
    const QString gone = m_driveB.filePath(QStringLiteral("unmounted"));
    m_extraDrives = {gone};
    QString drive;
    QString shownPath;
    QString listPath;
    const QString result =
        pick(m_driveA.filePath(QStringLiteral("sub")), [&](DirectoryPickerWindow *w) {
            auto *drive1 = control<QComboBox>(w, "Drive1");
            drive1->setCurrentIndex(drive1->findText(gone));
            drive = drive1->currentText();
            shownPath = text1(w);
            listPath = control<DirListBox>(w, "Dir1")->path();
            clickOk(w);
        });
    QCOMPARE(drive, m_driveA.path());
    QCOMPARE(shownPath, m_driveA.filePath(QStringLiteral("sub")));
    QCOMPARE(listPath, m_driveA.filePath(QStringLiteral("sub")));
    QCOMPARE(result, m_driveA.filePath(QStringLiteral("sub")));
}

// A single click only highlights an entry and leaves the path box alone, while a double-click or
// Return on an entry, an ancestor included, opens it and updates the path box.
void tst_QuorlitWindows::openingDirectoryFollowsInPathBox()
{
    QString afterHighlight;
    QString afterOpen;
    QString afterUp;
    const QString result =
        pick(m_driveA.filePath(QStringLiteral("sub")), [&](DirectoryPickerWindow *w) {
            auto *dir1 = control<DirListBox>(w, "Dir1");
            QListWidgetItem *deeper =
                itemFor(dir1, m_driveA.filePath(QStringLiteral("sub/deeper")));
            QVERIFY(deeper);
            const QRect place = dir1->visualItemRect(deeper);
            QTest::mouseClick(dir1->viewport(), Qt::LeftButton, {}, place.center());
            afterHighlight = text1(w);
            QTest::mouseDClick(dir1->viewport(), Qt::LeftButton, {}, place.center());
            afterOpen = text1(w);
            // An ancestor opens the same way.
            QListWidgetItem *top = itemFor(dir1, m_driveA.path());
            QVERIFY(top);
            dir1->setCurrentItem(top);
            QTest::keyClick(dir1, Qt::Key_Return);
            afterUp = text1(w);
            clickOk(w);
        });
    QCOMPARE(afterHighlight, m_driveA.filePath(QStringLiteral("sub")));
    QCOMPARE(afterOpen, m_driveA.filePath(QStringLiteral("sub/deeper")));
    QCOMPARE(afterUp, m_driveA.path());
    QCOMPARE(result, m_driveA.path());
}

// Key 0 means finish with the OK button. The other rows finish with Return or keypad Enter
// straight from the path box.
void tst_QuorlitWindows::typedPathIsReturnedAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");

    QTest::newRow("OK") << "/no/such/dir/" << 0;
    QTest::newRow("Enter") << "/no/such/dir/" << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << "/typed/with keypad" << int(Qt::Key_Enter);
}

// The typed text need not exist and is returned exactly as typed. If the key did not finish the
// window, OK is clicked to end the wait, and the check after pick() fails.
void tst_QuorlitWindows::typedPathIsReturnedAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    bool finishedByKey = false;
    const QString result =
        pick(m_driveA.filePath(QStringLiteral("sub")), [&](DirectoryPickerWindow *w) {
            auto *box = control<QLineEdit>(w, "Text1");
            box->selectAll();
            QTest::keyClicks(box, typed);
            if (key == 0) {
                clickOk(w);
                return;
            }
            QTest::keyClick(box, Qt::Key(key));
            finishedByKey = w->isFinished();
            if (!finishedByKey)
                clickOk(w);
        });
    QVERIFY(key == 0 || finishedByKey);
    QCOMPARE(result, typed);
}

// Tab from OK must reach Command2, and pressing Space on it returns the start exactly as passed,
// trailing separator included, even after the list moved to "other".
void tst_QuorlitWindows::cancelReachedByFocusReturnsStartDirectory()
{
    const QString start = m_driveA.filePath(QStringLiteral("sub")) + QStringLiteral("/");
    QString focused;
    const QString result = pick(start, [&](DirectoryPickerWindow *w) {
        w->activateWindow();
        // Key and focus handling need the window to be active, so the test waits for activation
        // before sending keys.
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto *dir1 = control<DirListBox>(w, "Dir1");
        dir1->setPath(m_driveA.filePath(QStringLiteral("other")));
        control<QPushButton>(w, "Command1")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        focused = QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    });
    QCOMPARE(focused, QStringLiteral("Command2"));
    QCOMPARE(result, start);
}

// The flag starts true, so the check below also fails if the driver never ran. Escape in the path
// box or on the window must not finish or hide the picker.
void tst_QuorlitWindows::escapeDoesNotCancel()
{
    bool finishedByEscape = true;
    const QString result =
        pick(m_driveA.filePath(QStringLiteral("sub")), [&](DirectoryPickerWindow *w) {
            QTest::keyClick(control<QLineEdit>(w, "Text1"), Qt::Key_Escape);
            QTest::keyClick(w, Qt::Key_Escape);
            finishedByEscape = w->isFinished() || !w->isVisible();
            control<QLineEdit>(w, "Text1")->setText(QStringLiteral("kept"));
            clickOk(w);
        });
    QVERIFY(!finishedByEscape);
    QCOMPARE(result, QStringLiteral("kept"));
}

// The start path holds a ".." component. Closing through the window manager must return it
// unnormalized and ignore the list's move to drive B.
void tst_QuorlitWindows::closeBoxReturnsStartDirectory()
{
    const QString start = m_driveA.filePath(QStringLiteral("sub/../sub"));
    const QString result = pick(start, [&](DirectoryPickerWindow *w) {
        control<DirListBox>(w, "Dir1")->setPath(m_driveB.path());
        // What the window manager's close request does.
        w->windowHandle()->close();
    });
    QCOMPARE(result, start);
    QVERIFY(!shownPicker());
}

// cwdInDriveA is the current directory to set inside drive A. Rows starting with "missing" are
// made absolute on drive A, while the others are passed as they are.
void tst_QuorlitWindows::missingStartDirectoryOpensAtCurrentDirectory_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("cwdInDriveA");
    QTest::newRow("missing on a drive") << "missing/deeper"
                                        << "other";
    QTest::newRow("relative missing") << "no/such"
                                      << "sub";
    QTest::newRow("empty") << ""
                           << "sub/deeper";
}

// A start directory that does not exist opens the picker at the current directory. Cancel through
// Command2 still returns the start path as it was passed.
void tst_QuorlitWindows::missingStartDirectoryOpensAtCurrentDirectory()
{
    QFETCH(QString, start);
    QFETCH(QString, cwdInDriveA);
    QVERIFY(QDir::setCurrent(m_driveA.filePath(cwdInDriveA)));
    const QString startPath = start.startsWith(u"missing") ? m_driveA.filePath(start) : start;
    QString shownPath;
    const QString result = pick(startPath, [&](DirectoryPickerWindow *w) {
        shownPath = text1(w);
        control<QPushButton>(w, "Command2")->click();
    });
    QCOMPARE(shownPath, m_driveA.filePath(cwdInDriveA));
    QCOMPARE(result, startPath);
}

// Command2, Text2 and Command3 must lie at or past the window's right edge. Text2 holds the start
// path, and Command3 puts it back there without finishing the picker.
void tst_QuorlitWindows::hiddenControlsLieBeyondRightEdge()
{
    QString text2AfterCommand3;
    const QString start = m_driveA.filePath(QStringLiteral("sub"));
    pick(start, [&](DirectoryPickerWindow *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Pick a directory"));
        for (const char *name : {"Command2", "Text2", "Command3"}) {
            auto *hidden = control<QWidget>(w, name);
            QVERIFY(hidden);
            QVERIFY(hidden->geometry().left() >= w->width());
        }
        auto *text2 = control<QLineEdit>(w, "Text2");
        QCOMPARE(text2->text(), start);
        text2->setText(QStringLiteral("changed"));
        control<QPushButton>(w, "Command3")->click();
        text2AfterCommand3 = text2->text();
        QVERIFY(!w->isFinished());
        clickOk(w);
    });
    QCOMPARE(text2AfterCommand3, start);
}

// Collects the accessible name of every named line edit, combo box, item view and radio button in
// the picker. Comparing whole maps means no other such field may appear.
void tst_QuorlitWindows::fieldsHaveAccessibleNames()
{
    // What a screen reader says for each field; a label beside a field
    // names it through its buddy.
    auto nameOf = [](QWidget *field) {
        if (!field->accessibleName().isEmpty())
            return field->accessibleName();
        const QList<QLabel *> labels = field->window()->findChildren<QLabel *>();
        for (QLabel *label : labels) {
            if (label->buddy() == field)
                return label->text();
        }
        return QString();
    };
    QMap<QString, QString> names;
    pick(m_driveA.filePath(QStringLiteral("sub")), [&](DirectoryPickerWindow *w) {
        const QList<QWidget *> fields = w->findChildren<QWidget *>();
        for (QWidget *field : fields) {
            const bool named =
                qobject_cast<QLineEdit *>(field) || qobject_cast<QComboBox *>(field) ||
                qobject_cast<QAbstractItemView *>(field) || qobject_cast<QRadioButton *>(field);
            if (named && !field->objectName().isEmpty())
                names.insert(field->objectName(), nameOf(field));
        }
        clickOk(w);
    });
    const QMap<QString, QString> expected = {
        {QStringLiteral("Text1"), QStringLiteral("Path")},
        {QStringLiteral("Drive1"), QStringLiteral("Drive")},
        {QStringLiteral("Dir1"), QStringLiteral("Directory")},
        {QStringLiteral("Text2"), QStringLiteral("Start directory")},
    };
    QCOMPARE(names, expected);

    // The progress gauge must carry the conversion's name as its accessible name. EndThisForm
    // closes the window afterwards.
    ProgressWindow form;
    form.begin(conversionName(Conversion::RmvHtml), 10);
    CHILD_OR_FAIL(gauge, QProgressBar, &form, QStringLiteral("g1"));
    QCOMPARE(gauge->accessibleName(), QStringLiteral(" Remove HTML Codes"));
    form.EndThisForm();
}

// Calling closeOpenPickers from inside the wait must end PathBrowser with the start directory and
// leave no picker visible.
void tst_QuorlitWindows::closingOpenPickersEndsTheWait()
{
    const QString start = m_driveA.filePath(QStringLiteral("sub"));
    const QString result = pick(start, [&](DirectoryPickerWindow *w) {
        control<DirListBox>(w, "Dir1")->setPath(m_driveB.path());
        closeOpenPickers();
    });
    QCOMPARE(result, start);
    QVERIFY(!shownPicker());
}

// Unlike the other two test files, this one creates a QApplication, which the widgets need.
QTEST_MAIN(tst_QuorlitWindows)
#include "tst_quorlitwindows.moc"
