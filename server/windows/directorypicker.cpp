// SPDX-License-Identifier: MIT
#include "directorypicker.h"

#include "dirlistbox.h"
#include "twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>

#include <algorithm>
#include <memory>

namespace quorlit {

namespace {

// A root of "/" holds every absolute path; any other root holds itself and what lies below it, so
// "/mnt/a" does not claim "/mnt/ab".
bool isOnDrive(const QString &path, const QString &root)
{
    if (root == u"/")
        return path.startsWith(u'/');
    return path == root || path.startsWith(root + u'/');
}

} // namespace

// Only volumes that are valid, ready and have an existing directory as root count. A root reported
// by more than one volume is listed once, and sorting puts "/" ahead of the roots beneath it.
QStringList mountedDrives()
{
    QStringList roots;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &volume : volumes) {
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir())
            roots.append(volume.rootPath());
    }
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end());
    return roots;
}

DirectoryPickerWindow::DirectoryPickerWindow(const DriveSource &drives)
    : QWidget(nullptr,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("PatDir"));
    // Closing only hides the window: whoever opened it deletes it, and chosenDirectory() can still
    // be read after close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    const QRect frame = twipsRect(3000, 1350, 5415, 2610);
    move(frame.topLeft());
    setFixedSize(frame.size());
    const int w = frame.width();
    const int h = frame.height();
    // The list column ends 8 pixels before the OK button, which is 76 wide and 8 from the right
    // edge: 8 + listWidth = w - 92, and the button starts at w - 84.
    const int listWidth = w - 8 - 8 - 84;

    m_text1 = new QLineEdit(QStringLiteral("Text1"), this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setGeometry(8, 8, w - 16, 24);
    // No label stands beside the fields: screen readers get their names here.
    m_text1->setAccessibleName(QStringLiteral("Path"));

    m_drive1 = new QComboBox(this);
    m_drive1->setObjectName(QStringLiteral("Drive1"));
    m_drive1->setGeometry(8, 38, listWidth, 24);
    m_drive1->setAccessibleName(QStringLiteral("Drive"));

    m_dir1 = new DirListBox(this);
    m_dir1->setGeometry(8, 68, listWidth, h - 68 - 8);
    m_dir1->setAccessibleName(QStringLiteral("Directory"));

    m_command1 = new QPushButton(QStringLiteral("OK"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setGeometry(w - 8 - 76, 38, 76, 26);
    m_command1->setAutoDefault(false);

    // Beyond the right edge: present, but seen by no one.
    m_command2 = new QPushButton(QStringLiteral("Cancel"), this);
    m_command2->setObjectName(QStringLiteral("Command2"));
    m_command2->setGeometry(w + 40, 38, 76, 26);
    m_command2->setAutoDefault(false);

    m_text2 = new QLineEdit(QStringLiteral("Text2"), this);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->setGeometry(w + 40, 70, 120, 24);
    m_text2->setAccessibleName(QStringLiteral("Start directory"));

    m_command3 = new QPushButton(QStringLiteral("Command3"), this);
    m_command3->setObjectName(QStringLiteral("Command3"));
    m_command3->setGeometry(w + 40, 100, 76, 26);
    m_command3->setAutoDefault(false);

    setTabOrder(m_text1, m_drive1);
    setTabOrder(m_drive1, m_dir1);
    setTabOrder(m_dir1, m_command1);
    setTabOrder(m_command1, m_command2);
    setTabOrder(m_command2, m_text2);
    setTabOrder(m_text2, m_command3);

    // Without a drive source the combo box stays empty and driveOf() finds no drive.
    const QStringList roots = drives ? drives() : QStringList();
    for (const QString &root : roots)
        m_drive1->addItem(root, root);
    // The drive holding the process's current directory is chosen; when none holds it, the combo
    // box keeps its first item, or none.
    const int cwdDrive = m_drive1->findData(driveOf(QDir::currentPath()));
    if (cwdDrive >= 0)
        m_drive1->setCurrentIndex(cwdDrive);
    // Kept so driveChanged() can go back to it when a drive cannot be opened.
    m_driveIndex = m_drive1->currentIndex();

    // Connected only after the drives are filled in, so filling the box and choosing the first
    // drive call no slot.
    connect(m_drive1, &QComboBox::currentIndexChanged, this, &DirectoryPickerWindow::driveChanged);
    connect(m_dir1, &DirListBox::changed, this, &DirectoryPickerWindow::dirChanged);
    connect(m_command1, &QPushButton::clicked, this, [this] { finish(m_text1->text()); });
    // Enter in the path box takes the typed path, as OK does.
    connect(m_text1, &QLineEdit::returnPressed, m_command1, &QPushButton::click);
    connect(m_command2, &QPushButton::clicked, this, [this] { finish(m_startDirectory); });
    connect(m_command3, &QPushButton::clicked, this,
            [this] { m_text2->setText(m_startDirectory); });
}

QString DirectoryPickerWindow::driveOf(const QString &path) const
{
    QString best;
    for (int i = 0; i < m_drive1->count(); ++i) {
        const QString root = m_drive1->itemData(i).toString();
        // The longest matching root wins: with roots "/" and "/home", "/home/u" gives "/home".
        if (isOnDrive(path, root) && root.size() > best.size())
            best = root;
    }
    return best;
}

QString DirectoryPickerWindow::driveCurrentDirectory(const QString &drive) const
{
    // One current directory per process: it is the current directory of the
    // drive that holds it; any other drive starts at its root.
    const QString cwd = DirListBox::pathForm(QDir::currentPath());
    // For a current directory "/home/u/docs", drive "/home" gives that directory and drive
    // "/mnt/usb" gives "/mnt/usb".
    return driveOf(cwd) == drive ? cwd : drive;
}

void DirectoryPickerWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Activation runs on the first show only, so showing the window again does not reset the path
    // the user has reached.
    if (!m_activated) {
        m_activated = true;
        activate();
    }
}

void DirectoryPickerWindow::activate()
{
    m_text2->setText(m_startDirectory);
    if (!m_startDirectory.isEmpty()) {
        // Choosing the drive first runs driveChanged(), which may open another directory;
        // setPath() afterwards settles on the start directory itself. QDir::setCurrent() changes
        // the process's current directory, which driveCurrentDirectory() and relative paths in
        // DirListBox::setPath() read later.
        const int drive = m_drive1->findData(driveOf(DirListBox::pathForm(m_startDirectory)));
        if (drive >= 0)
            m_drive1->setCurrentIndex(drive);
        QDir::setCurrent(m_startDirectory);
        m_dir1->setPath(m_startDirectory);
    }
    // With no start directory, the path box shows where the list began: the process's current
    // directory at construction.
    m_text1->setText(m_dir1->path());
}

void DirectoryPickerWindow::driveChanged(int index)
{
    const QString drive = m_drive1->itemData(index).toString();
    if (!m_dir1->setPath(driveCurrentDirectory(drive))) {
        // An unreadable drive: keep the previous drive and directory.
        const QSignalBlocker block(m_drive1);
        m_drive1->setCurrentIndex(m_driveIndex);
        return;
    }
    m_driveIndex = index;
    m_text1->setText(m_dir1->path());
}

void DirectoryPickerWindow::dirChanged()
{
    m_text1->setText(m_dir1->path());
}

void DirectoryPickerWindow::finish(const QString &chosen)
{
    // Set before finished() is emitted, so the closeEvent() that close() brings about emits
    // nothing a second time and receivers already see isFinished() true.
    m_finished = true;
    m_chosenDirectory = chosen;
    emit finished();
    close();
}

void DirectoryPickerWindow::closeEvent(QCloseEvent *event)
{
    // The close box ends the wait like Cancel.
    if (!m_finished) {
        m_finished = true;
        m_chosenDirectory = m_startDirectory;
        emit finished();
    }
    event->accept();
}

DirectoryPickerWindow *openPathBrowser(const QString &currentdir, const QString &caption,
                                       const DirectoryPickerWindow::DriveSource &drives)
{
    auto *window = new DirectoryPickerWindow(drives);
    window->setWindowTitle(caption);
    // Set before show(): the first showEvent() takes it up through activate().
    window->setStartDirectory(currentdir);
    window->show();
    window->setWindowTitle(caption);
    window->raise();
    window->activateWindow();
    return window;
}

QString PathBrowser(const QString &currentdir, const QString &caption,
                    const DirectoryPickerWindow::DriveSource &drives)
{
    // The window is deleted when PathBrowser returns, after its answer has been read.
    const std::unique_ptr<DirectoryPickerWindow> window(
        openPathBrowser(currentdir, caption, drives));
    QEventLoop wait;
    QObject::connect(window.get(), &DirectoryPickerWindow::finished, &wait, &QEventLoop::quit);
    // A window already finished would never emit finished() to this loop, which would then wait
    // for ever.
    if (!window->isFinished())
        wait.exec();
    return window->chosenDirectory();
}

void closeOpenPickers()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // Only visible pickers are closed: closed ones remain as hidden widgets until their owner
        // deletes them.
        if (auto *picker = qobject_cast<DirectoryPickerWindow *>(window);
            picker && picker->isVisible())
            picker->close();
    }
}

} // namespace quorlit
