#pragma once

#include <QString>

class QWidget;

namespace corvane {

// Opens the tool dialog of the Run or Insert menu named by its window name,
// modally, for the document whose title is given.
void openToolDialog(const QString &dialogName, const QString &documentTitle, QWidget *parent);

// The caption of a tool dialog by its window name; empty for unknown names.
QString toolDialogCaption(const QString &dialogName);

} // namespace corvane
