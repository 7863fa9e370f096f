// SPDX-License-Identifier: MIT
#include "uicommon/interruptedsaves.h"

#include "platform/safetycopy.h"
#include "uicommon/ui.h"

#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

namespace corvane {

namespace {

QString stateText(InterruptedFileState state)
{
    // Each enumerator gets its own sentence; the return after the switch covers a value outside
    // the enum.
    switch (state) {
    case InterruptedFileState::Cut:
        return QStringLiteral("The file may now be cut short: it holds neither its old text nor "
                              "all of the new one.");
    case InterruptedFileState::HoldsOldText:
        return QStringLiteral("The file still holds the text it had before that save.");
    case InterruptedFileState::HoldsNewText:
        return QStringLiteral("The file holds all of the new text of that save.");
    case InterruptedFileState::Missing:
        return QStringLiteral("The file is no longer there.");
    }
    return QString();
}

void ask(QWidget *parent, const InterruptedSave &save)
{
    const InterruptedFileState state = stateOf(save);
    // The byte count is grouped the English way (12345 becomes "12,345"), while the start time
    // follows the system locale.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QMessageBox box(
        QMessageBox::Warning, applicationTitle(),
        QStringLiteral("A save of %1 did not finish: the program stopped while it "
                       "wrote the file (%2).\n%3")
            .arg(save.target,
                 QLocale::system().toString(save.started.toLocalTime(), QLocale::ShortFormat),
                 stateText(state)),
        QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("InterruptedSave"));
    box.setInformativeText(
        QStringLiteral("A copy of the file as it was before that save is kept in %1 (%2 bytes).\n\n"
                       "Put that copy back into the file, or keep the file as it is and delete "
                       "the copy? Ask Later keeps both and asks again at the next start or the "
                       "next time the file is opened.")
            .arg(save.copy, english.toString(save.oldSize)));
    QPushButton *putBack =
        box.addButton(QStringLiteral("&Put Back Saved Copy"), QMessageBox::AcceptRole);
    QPushButton *keep =
        box.addButton(QStringLiteral("&Keep File As It Is"), QMessageBox::DestructiveRole);
    QPushButton *later = box.addButton(QStringLiteral("Ask &Later"), QMessageBox::RejectRole);
    putBack->setObjectName(QStringLiteral("PutBack"));
    keep->setObjectName(QStringLiteral("Keep"));
    later->setObjectName(QStringLiteral("Later"));
    // When the file holds the new text, keeping it is the default; in the cases Cut, HoldsOldText
    // and Missing the default is putting the copy back.
    box.setDefaultButton(state == InterruptedFileState::HoldsNewText ? keep : putBack);
    // Esc acts as Ask Later, which leaves both the file and the copy untouched.
    box.setEscapeButton(later);
    box.exec();

    // The error stays empty for Ask Later and for a step that succeeded; only a failure message is
    // shown.
    QString error;
    if (box.clickedButton() == putBack)
        error = putBackSafetyCopy(save);
    else if (box.clickedButton() == keep)
        error = discardSafetyCopy(save);
    if (!error.isEmpty())
        QMessageBox::warning(parent, applicationTitle(), error);
}

} // namespace

void offerInterruptedSaves(QWidget *parent)
{
    // Each save gets its own modal box in turn, so the next one appears only after the previous
    // choice has been made.
    for (const InterruptedSave &save : interruptedSaves())
        ask(parent, save);
}

void offerInterruptedSavesOf(QWidget *parent, const QString &path)
{
    // Only the interrupted saves of path are offered, as when that file is opened.
    for (const InterruptedSave &save : interruptedSavesOf(path))
        ask(parent, save);
}

} // namespace corvane
