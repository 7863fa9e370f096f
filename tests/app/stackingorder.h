// SPDX-License-Identifier: MIT
#pragma once

#include <QList>

// The window manager's stacking order of its client windows, bottom first
// (_NET_CLIENT_LIST_STACKING), read through a connection of the test's own.
// Empty without a window manager.
QList<unsigned long> stackingOrder();

// Whether window upper is stacked above window lower; false when either is
// not in the list.
bool stackedAbove(unsigned long upper, unsigned long lower);
