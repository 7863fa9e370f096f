// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QWidget;

namespace corvane {

// A common file dialog that keeps its settings between uses: title, filter
// (written "Desc|pattern|..."), default extension and the file name of its
// last use, which is offered the next time. The Qt dialog itself is built only
// when shown, so keeping one costs nothing at start-up.
class CommonDialog : public QObject
{
    Q_OBJECT
public:
    CommonDialog(const QString &name, QWidget *parent);

    QString title;
    QString filter;
    QString defaultExt;
    QString fileName;

    // Show the dialog; the chosen file name, or the empty text on Cancel.
    QString showOpen(bool existingOnly = false);
    QString showSave();

private:
    QString show(bool save, bool existingOnly);
    QWidget *m_parent;
};

// The file picker CD1 of a tool dialog for a file the tool will write: an
// open dialog over parent, in the current directory with no name chosen,
// filter written "Desc|pattern|...", titled title when one is given. It takes
// any name, one that does not exist yet included, and asks no replace
// question: it only names the file. The chosen path, nothing on Cancel.
std::optional<QString> pickFileToWrite(QWidget *parent, const QString &filter,
                                       const QString &title = {});

} // namespace corvane
