// SPDX-License-Identifier: MIT
#pragma once

#include <QListWidget>
#include <QString>

namespace quorlit {

// A directory list: the current directory's ancestors from "/" down to it,
// then its subdirectories. A double-click (or Enter) opens a directory; a
// highlighted one is not yet the list's path.
class DirListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit DirListBox(QWidget *parent = nullptr);

    // The current directory: absolute, cleaned, without a trailing '/'.
    QString path() const { return m_path; }
    // Opens `dir` (relative to the process's current directory). A missing
    // or unreadable directory leaves the list as it was and gives false.
    bool setPath(const QString &dir);

    static QString pathForm(const QString &dir);

signals:
    // The path changed.
    void changed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fill();
    void open(QListWidgetItem *item);

    QString m_path;
};

} // namespace quorlit
