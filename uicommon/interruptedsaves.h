// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

namespace corvane {

// Asks the user about each save that was cut off while it wrote its file in
// place (safetycopy.h), one message box each, oldest first: "Put Back Saved
// Copy" writes the copy's content back into the file, "Keep File As It Is"
// deletes the copy, "Ask Later" (also Esc) leaves both and asks again at the
// next start or the next time the file is opened. Nothing else removes a
// safety copy. Returns when every question was answered.
void offerInterruptedSaves(QWidget *parent);

// The same for the saves of the file at path only, before it is opened.
void offerInterruptedSavesOf(QWidget *parent, const QString &path);

} // namespace corvane
