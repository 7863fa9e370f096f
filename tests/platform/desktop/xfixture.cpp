// SPDX-License-Identifier: MIT
#include "xfixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

Display *dpy(void *d)
{
    return static_cast<Display *>(d);
}

int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

} // namespace

XFixture::XFixture()
{
    m_display = XOpenDisplay(nullptr);
}

XFixture::~XFixture()
{
    if (m_display)
        XCloseDisplay(dpy(m_display));
}

unsigned long XFixture::createWindow(const Names &names)
{
    Display *d = dpy(m_display);
    const Window window =
        XCreateSimpleWindow(d, DefaultRootWindow(d), 10, 10, 200, 100, 0, 0, 0xffffff);
    if (names.netWmName) {
        XChangeProperty(d, window, XInternAtom(d, "_NET_WM_NAME", False),
                        XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(names.netWmName->constData()),
                        int(names.netWmName->size()));
    }
    if (names.wmName) {
        XChangeProperty(d, window, XA_WM_NAME, XInternAtom(d, names.wmNameType.constData(), False),
                        8, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(names.wmName->constData()),
                        int(names.wmName->size()));
    }
    if (!names.wmClass.isEmpty()) {
        XChangeProperty(d, window, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(names.wmClass.constData()),
                        int(names.wmClass.size()));
    }
    if (names.takesDelete) {
        Atom del = XInternAtom(d, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(d, window, &del, 1);
    }
    XMapWindow(d, window);
    XSync(d, False);
    return window;
}

void XFixture::destroyWindow(unsigned long window)
{
    XDestroyWindow(dpy(m_display), window);
    XSync(dpy(m_display), False);
}

namespace {

// The window's attributes; false when it is gone (the error is swallowed).
bool attributesOf(Display *d, unsigned long window, XWindowAttributes *attributes)
{
    XSync(d, False);
    const XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    const Status ok = XGetWindowAttributes(d, window, attributes);
    XSync(d, False);
    XSetErrorHandler(previous);
    return ok != 0;
}

} // namespace

bool XFixture::windowExists(unsigned long window)
{
    XWindowAttributes attributes;
    return attributesOf(dpy(m_display), window, &attributes);
}

bool XFixture::isViewable(unsigned long window)
{
    XWindowAttributes attributes;
    return attributesOf(dpy(m_display), window, &attributes) && attributes.map_state == IsViewable;
}

QList<unsigned long> XFixture::clientList()
{
    Display *d = dpy(m_display);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    QList<unsigned long> result;
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST", False), 0,
                           4096, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        const auto *ids = reinterpret_cast<const unsigned long *>(data);
        for (unsigned long i = 0; i < count; ++i)
            result.append(ids[i]);
    }
    if (data)
        XFree(data);
    return result;
}

bool XFixture::hasNetWmState(unsigned long window, const char *state)
{
    Display *d = dpy(m_display);
    const Atom wanted = XInternAtom(d, state, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    bool found = false;
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM,
                           &type, &format, &count, &after, &data) == Success &&
        data) {
        const auto *atoms = reinterpret_cast<const unsigned long *>(data);
        for (unsigned long i = 0; i < count; ++i)
            found = found || atoms[i] == wanted;
    }
    if (data)
        XFree(data);
    return found;
}

long XFixture::wmState(unsigned long window)
{
    Display *d = dpy(m_display);
    const Atom wmStateAtom = XInternAtom(d, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    long state = 0;
    if (XGetWindowProperty(d, window, wmStateAtom, 0, 2, False, wmStateAtom, &type, &format, &count,
                           &after, &data) == Success &&
        data && count > 0) {
        state = reinterpret_cast<const long *>(data)[0];
    }
    if (data)
        XFree(data);
    return state;
}

QRect XFixture::rootGeometry(unsigned long window)
{
    Display *d = dpy(m_display);
    Window root = 0, child = 0;
    int x = 0, y = 0, rootX = 0, rootY = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(d, window, &root, &x, &y, &width, &height, &border, &depth))
        return {};
    XTranslateCoordinates(d, window, root, 0, 0, &rootX, &rootY, &child);
    return QRect(rootX, rootY, int(width), int(height));
}

bool XFixture::takeDeleteRequest(unsigned long window)
{
    Display *d = dpy(m_display);
    XSync(d, False);
    XEvent event;
    while (XCheckTypedWindowEvent(d, window, ClientMessage, &event)) {
        if (event.xclient.message_type == XInternAtom(d, "WM_PROTOCOLS", False) &&
            event.xclient.format == 32 &&
            Atom(event.xclient.data.l[0]) == XInternAtom(d, "WM_DELETE_WINDOW", False)) {
            return true;
        }
    }
    return false;
}
