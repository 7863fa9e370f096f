// SPDX-License-Identifier: MIT
#pragma once

namespace corvane {

// Makes the paste keys (Ctrl+V, Shift+Insert) in every editable text box of
// the application paste nothing when the clipboard holds nothing, instead of
// reaching Qt 6.4's paste, which reads the first of the clipboard's formats
// without looking whether there is one and crashes. Call once, after the
// QApplication is made.
void useEmptyClipboardGuard();

} // namespace corvane
