// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>

namespace quorlit {

// Window places and sizes are given in twips, 15 to the pixel.
constexpr int twips(int value)
{
    return value / 15;
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

} // namespace quorlit
