// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace corvane {

// Gives the text boxes, combo boxes, lists and caption-less option buttons
// of a tool dialog the caption beside them as their accessible name, so a
// screen reader announces what each field is for. The caption is a label
// just left of the control or just above it (for an option button, also
// just right of it), or a check box just above it. A label becomes the
// control's buddy, which is where Qt's accessibility takes the name from;
// where that gives no name, the caption is set as the accessible name. Controls parked
// outside the dialog's area and controls that already have a name are left
// alone. Run it once the dialog has all its controls.
void nameControlsByCaptions(QWidget *dialog);

} // namespace corvane
