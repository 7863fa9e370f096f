// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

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

} // namespace corvane
