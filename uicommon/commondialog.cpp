// SPDX-License-Identifier: MIT
#include "uicommon/commondialog.h"

#include "uicommon/ui.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace corvane {

CommonDialog::CommonDialog(const QString &name, QWidget *parent) : QObject(parent), m_parent(parent)
{
    setObjectName(name);
}

QString CommonDialog::showOpen(bool existingOnly)
{
    return show(false, existingOnly);
}

QString CommonDialog::showSave()
{
    return show(true, false);
}

QString CommonDialog::show(bool save, bool existingOnly)
{
    QFileDialog dialog(m_parent, title);
    dialog.setObjectName(objectName());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A Save dialog asks before it replaces an existing file (Qt's own
    // question); No returns to the dialog.
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(existingOnly ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!filter.isEmpty())
        dialog.setNameFilter(qtFileFilter(filter));
    dialog.setDefaultSuffix(defaultExt);
    // A name without a folder is in the current directory, which follows
    // the active document; Qt would open in the folder of its last dialog.
    const QFileInfo info(fileName);
    dialog.setDirectory(info.isAbsolute() ? info.absolutePath() : QDir::currentPath());
    dialog.selectFile(info.isAbsolute() ? info.fileName() : fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    fileName = dialog.selectedFiles().constFirst();
    return fileName;
}

std::optional<QString> pickFileToWrite(QWidget *parent, const QString &filter, const QString &title)
{
    CommonDialog dialog(QStringLiteral("CD1"), parent);
    dialog.title = title;
    dialog.filter = filter;
    dialog.fileName = QDir::currentPath() + QLatin1Char('/');
    const QString chosen = dialog.showOpen(false);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

} // namespace corvane
