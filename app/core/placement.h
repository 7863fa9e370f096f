// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QRect>

namespace corvane {

class SettingsStore;

// Twips are the unit of stored positions: 15 twips to the pixel.
constexpr int TwipsPerPixel = 15;
constexpr int twipsToPixels(int twips)
{
    return twips / TwipsPerPixel;
}
constexpr int pixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

// The main window's placement in twips.
struct Placement
{
    int top = 795;
    int left = 970;
    int height = 6180;
    int width = 7590;
    bool operator==(const Placement &) const = default;
};

// Reads "S_Top", "S_Left", "S_Height", "S_Width" in that order; a missing,
// empty or non-numeric value falls back to its default.
Placement ReadPlacement(const SettingsStore &store);

// Writes the placement as decimal text in the order "S_Top", "S_Left",
// "S_Width", "S_Height". The values are written as they are, so the window
// reopens exactly where it was closed. Returns the empty text, or why the
// placement could not be saved.
QString SavePlacement(SettingsStore &store, const Placement &placement);

// The placement made to fit the available screen area `availableTwips` (in
// twips; the screens' available virtual geometry): a width or height that is
// not positive falls back to its default, one larger than the area shrinks to
// it, and the window is moved, keeping its size, so that it lies inside the
// area. A stored size of millions of twips thus never reaches the window. An
// empty area leaves the placement as it is.
Placement clampPlacement(const Placement &placement, const QRect &availableTwips);

// The frame rectangle (pixels) moved onto the nearest of the screens when no
// part of it lies on any screen; unchanged otherwise or when there are none.
QRect keepOnScreens(const QRect &frame, const QList<QRect> &screens);

// Where a window of frame size `size` goes beside the main window's frame
// `main` (pixels), `gap` pixels from it: on its right, or on its left when
// the right has no room, or else against the area's right edge; always with
// its top level with the main window's and the whole of it inside the
// available area (nothing changed when the area is empty).
QPoint besideMainWindow(const QRect &main, const QSize &size, int gap, const QRect &available);

} // namespace corvane
