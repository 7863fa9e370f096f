// SPDX-License-Identifier: MIT
#include "dirlistbox.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>

#include <unistd.h>

namespace quorlit {

namespace {

// Each item keeps its full path here, as its label is an indented name.
constexpr int PathRole = Qt::UserRole;

bool isOpenableDirectory(const QString &dir)
{
    const QFileInfo info(dir);
    // R_OK is needed to list the entries and X_OK to enter the directory; a path that passes
    // isDir() may still fail either.
    return info.isDir() && ::access(QFile::encodeName(dir).constData(), R_OK | X_OK) == 0;
}

} // namespace

DirListBox::DirListBox(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("Dir1"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, &DirListBox::open);
    // The list starts at the process's current directory, in the same form setPath() compares
    // against.
    m_path = pathForm(QDir::currentPath());
    fill();
}

QString DirListBox::pathForm(const QString &dir)
{
    return QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
}

bool DirListBox::setPath(const QString &dir)
{
    if (dir.isEmpty())
        return false;
    const QString path = pathForm(dir);
    if (!isOpenableDirectory(path))
        return false;
    // An unchanged path refills nothing and emits no changed().
    if (path == m_path)
        return true;
    m_path = path;
    fill();
    emit changed();
    return true;
}

void DirListBox::keyPressEvent(QKeyEvent *event)
{
    // Enter opens the highlighted directory instead of passing the key on.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        open(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirListBox::open(QListWidgetItem *item)
{
    if (item)
        setPath(item->data(PathRole).toString());
}

void DirListBox::fill()
{
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QString indentUnit = QStringLiteral("  ");

    QStringList names = m_path.split(u'/', Qt::SkipEmptyParts);
    QString ancestor = QStringLiteral("/");
    int depth = 0;
    auto add = [&](const QString &label, const QString &path, const QIcon &icon) {
        auto *item = new QListWidgetItem(icon, indentUnit.repeated(depth) + label, this);
        item->setData(PathRole, path);
        return item;
    };
    QListWidgetItem *current = add(QStringLiteral("/"), ancestor, openIcon);
    for (const QString &name : std::as_const(names)) {
        ++depth;
        // Joining at "/" without another '/' avoids "//name". For "/home/u" the items are "/", "
        // home" and "    u", the last marked current.
        ancestor = ancestor == u"/" ? QString(ancestor + name) : QString(ancestor + u'/' + name);
        current = add(name, ancestor, openIcon);
    }

    ++depth;
    // Subdirectories sit one level below the current directory, so their paths join it with a
    // single '/'.
    const QString prefix = m_path == u"/" ? m_path : m_path + u'/';
    const QStringList subdirs =
        QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::LocaleAware);
    for (const QString &name : subdirs)
        add(name, prefix + name, closedIcon);

    // The current directory is highlighted, not one of its subdirectories.
    setCurrentItem(current);
}

} // namespace quorlit
