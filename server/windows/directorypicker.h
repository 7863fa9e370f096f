// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace quorlit {

class DirListBox;

// The drives of the picker: the root paths of the mounted, ready file systems.
QStringList mountedDrives();

// The directory picker window. Text1 shows (and may take) the path, Drive1
// chooses the drive, Dir1 the directory, Command1 is OK. Command2 (Cancel),
// Text2 and Command3 lie beyond the right edge: Cancel is reached only by
// moving the keyboard focus to it. Esc does nothing; the close box cancels.
class DirectoryPickerWindow : public QWidget
{
    Q_OBJECT

public:
    using DriveSource = std::function<QStringList()>;

    explicit DirectoryPickerWindow(const DriveSource &drives = mountedDrives);

    // The start directory that activation takes up and Cancel returns.
    void setStartDirectory(const QString &dir) { m_startDirectory = dir; }
    QString startDirectory() const { return m_startDirectory; }

    bool isFinished() const { return m_finished; }
    QString chosenDirectory() const { return m_chosenDirectory; }

    // The drive (root path) that holds `path`, or the empty text.
    QString driveOf(const QString &path) const;

signals:
    // OK, Cancel or the close box has ended the window.
    void finished();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void activate();
    void driveChanged(int index);
    void dirChanged();
    void finish(const QString &chosen);
    QString driveCurrentDirectory(const QString &drive) const;

    QLineEdit *m_text1;
    QComboBox *m_drive1;
    DirListBox *m_dir1;
    QPushButton *m_command1;
    QPushButton *m_command2;
    QLineEdit *m_text2;
    QPushButton *m_command3;

    QString m_startDirectory;
    QString m_chosenDirectory;
    int m_driveIndex = -1;
    bool m_activated = false;
    bool m_finished = false;
};

// Shows the picker titled `caption`, starting in `currentdir`, and returns at
// once; the window emits finished() when the user is done with it (its
// chosenDirectory() is then the answer). The caller owns the window.
DirectoryPickerWindow *
openPathBrowser(const QString &currentdir, const QString &caption,
                const DirectoryPickerWindow::DriveSource &drives = mountedDrives);

// Shows the picker titled `caption`, starting in `currentdir`, and waits
// (sleeping until events arrive) until the user has finished with it.
// Returns the chosen directory: the path box's text on OK, `currentdir` on
// Cancel or the close box.
QString PathBrowser(const QString &currentdir, const QString &caption,
                    const DirectoryPickerWindow::DriveSource &drives = mountedDrives);

// Closes every open picker as its close box does: each waiting PathBrowser
// returns its start directory.
void closeOpenPickers();

} // namespace quorlit
