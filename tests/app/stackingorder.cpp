// SPDX-License-Identifier: MIT
#include "stackingorder.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The connection opens on the first call and stays open for the whole process. If no X display can
// be opened it is null, and every later call returns an empty list.
Display *display()
{
    static Display *d = XOpenDisplay(nullptr);
    return d;
}

} // namespace

QList<unsigned long> stackingOrder()
{
    QList<unsigned long> out;
    Display *d = display();
    if (!d)
        return out;
    const Atom property = XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    // Asks the root window for up to 65536 longs of WINDOW type. Anything other than a successful
    // read in 32-bit format leaves the list empty.
    if (XGetWindowProperty(d, DefaultRootWindow(d), property, 0, 65536, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32) {
        // Format 32 data comes as longs.
        const auto *windows = reinterpret_cast<const unsigned long *>(data);
        for (unsigned long i = 0; i < count; ++i)
            out.append(windows[i]);
    }
    // Xlib's buffer is freed whenever one was returned, including when the format check rejected
    // it.
    if (data)
        XFree(data);
    return out;
}

bool stackedAbove(unsigned long upper, unsigned long lower)
{
    const QList<unsigned long> order = stackingOrder();
    const qsizetype u = order.indexOf(upper);
    const qsizetype l = order.indexOf(lower);
    // The list is bottom first, so the higher index is the upper window. A missing window gives an
    // index of -1, and the result is false.
    return u >= 0 && l >= 0 && u > l;
}
