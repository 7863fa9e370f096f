// SPDX-License-Identifier: MIT
#include "platform/desktop/x11windows.h"

#include "platform/desktop/wait.h"

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>

#include <algorithm>
#include <optional>
#include <vector>

// Xlib last: its macros (None, Bool, Status...) would clash with Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace corvane::desktop {

namespace {

enum AtomId
{
    NetWmName,
    Utf8String,
    CompoundText,
    NetClientList,
    NetClientListStacking,
    NetSupportingWmCheck,
    NetActiveWindow,
    NetWmPid,
    WmDeleteWindow,
    WmProtocols,
    AtomCount
};

const char *atomNames[AtomCount] = {
    "_NET_WM_NAME",
    "UTF8_STRING",
    "COMPOUND_TEXT",
    "_NET_CLIENT_LIST",
    "_NET_CLIENT_LIST_STACKING",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_ACTIVE_WINDOW",
    "_NET_WM_PID",
    "WM_DELETE_WINDOW",
    "WM_PROTOCOLS",
};

constexpr int focusTimeoutMs = 3000;

// Two connections to one display: Xlib for the requests that act (and for
// XTest), and xcb for reading properties, where it can send the requests
// for all windows at once and wait once for all answers instead of once per
// window.
struct Connection
{
    QMutex mutex;
    Display *display = nullptr;
    xcb_connection_t *xcb = nullptr;
    bool failed = false;
    QByteArray failedDisplayName; // $DISPLAY at the failed attempt; retried when it changes
    Atom atoms[AtomCount] = {};
    bool xtest = false;
    std::vector<KeyCode> spareKeys; // spare keycodes mapped by us, least recently used first
};

Connection &connection()
{
    static Connection c;
    return c;
}

bool openDisplay(Connection &c)
{
    if (c.display)
        return true;
    const QByteArray name = qgetenv("DISPLAY");
    if (c.failed && c.failedDisplayName == name)
        return false;
    if (!name.isEmpty()) {
        c.display = XOpenDisplay(name.constData());
        c.xcb = xcb_connect(name.constData(), nullptr);
    }
    if (!c.display || !c.xcb || xcb_connection_has_error(c.xcb)) {
        if (c.display)
            XCloseDisplay(c.display);
        if (c.xcb)
            xcb_disconnect(c.xcb);
        c.display = nullptr;
        c.xcb = nullptr;
        c.failed = true;
        c.failedDisplayName = name;
        return false;
    }
    XInternAtoms(c.display, const_cast<char **>(atomNames), AtomCount, False, c.atoms);
    int event = 0, error = 0, major = 0, minor = 0;
    c.xtest = XTestQueryExtension(c.display, &event, &error, &major, &minor);
    return true;
}

// Errors of our requests are caught while a Session is open, so that a window
// that vanished between two requests fails the call instead of ending the
// program (Xlib's default handler exits). Errors of other connections go on
// to whatever handler was installed before.
Display *trapDisplay = nullptr;
bool trapHit = false;
XErrorHandler previousHandler = nullptr;

int trapHandler(Display *display, XErrorEvent *event)
{
    if (display == trapDisplay) {
        trapHit = true;
        return 0;
    }
    return previousHandler ? previousHandler(display, event) : 0;
}

// Exclusive use of the connection for the span of one operation.
class Session
{
public:
    Session() : m_connection(connection()), m_lock(&m_connection.mutex)
    {
        if (!openDisplay(m_connection))
            return;
        m_display = m_connection.display;
        previousHandler = XSetErrorHandler(trapHandler);
        trapDisplay = m_display;
        trapHit = false;
    }
    ~Session()
    {
        if (!m_display)
            return;
        // Errors of requests that act must still reach our handler.
        if (m_acting)
            XSync(m_display, False);
        XSetErrorHandler(previousHandler);
        trapDisplay = nullptr;
        trapHit = false;
    }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    explicit operator bool() const { return m_display != nullptr; }
    Display *display() const { return m_display; }
    xcb_connection_t *xcb() const { return m_connection.xcb; }
    Window root() const { return DefaultRootWindow(m_display); }
    Atom atom(AtomId id) const { return m_connection.atoms[id]; }
    Connection &state() const { return m_connection; }

    // Called before requests that act (and may fail asynchronously).
    void clearErrors()
    {
        m_acting = true;
        XSync(m_display, False);
        trapHit = false;
    }
    // Waits until the server has handled every request; true when none of
    // them failed since clearErrors().
    bool sync()
    {
        XSync(m_display, False);
        return !trapHit;
    }

private:
    Connection &m_connection;
    QMutexLocker<QMutex> m_lock;
    Display *m_display = nullptr;
    bool m_acting = false;
};

struct Property
{
    Atom type = 0;
    int format = 0;
    QByteArray bytes;               // format 8
    std::vector<unsigned long> ids; // format 32
};

struct PropertyRequest
{
    Window window = 0;
    Atom name = 0;
    Atom type = AnyPropertyType;
};

// Reads all properties with one wait for the server. A property that is
// missing, of another type, or on a window that is gone reads as nothing.
std::vector<std::optional<Property>> readProperties(Session &s,
                                                    const std::vector<PropertyRequest> &requests)
{
    xcb_connection_t *c = s.xcb();
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(requests.size());
    for (const PropertyRequest &r : requests) {
        cookies.push_back(xcb_get_property(c, 0, xcb_window_t(r.window), xcb_atom_t(r.name),
                                           xcb_atom_t(r.type), 0, 1 << 16));
    }
    std::vector<std::optional<Property>> results(requests.size());
    for (size_t i = 0; i < cookies.size(); ++i) {
        xcb_generic_error_t *error = nullptr;
        xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookies[i], &error);
        std::free(error);
        if (!reply)
            continue;
        const Atom wanted = requests[i].type;
        if (reply->type != XCB_NONE && (wanted == AnyPropertyType || reply->type == wanted)) {
            Property &p = results[i].emplace();
            p.type = reply->type;
            p.format = reply->format;
            const int length = xcb_get_property_value_length(reply);
            const void *value = xcb_get_property_value(reply);
            if (p.format == 8) {
                p.bytes = QByteArray(static_cast<const char *>(value), length);
            } else if (p.format == 32) {
                const auto *values = static_cast<const uint32_t *>(value);
                p.ids.assign(values, values + length / 4);
            }
        }
        std::free(reply);
    }
    return results;
}

std::optional<Property> readProperty(Session &s, Window window, Atom name,
                                     Atom type = AnyPropertyType)
{
    if (!window)
        return std::nullopt;
    return readProperties(s, {{window, name, type}}).front();
}

QString decodeText(Session &s, const Property &p)
{
    if (p.type == s.atom(Utf8String))
        return QString::fromUtf8(p.bytes);
    if (p.type == s.atom(CompoundText)) {
        XTextProperty text;
        text.value = reinterpret_cast<unsigned char *>(const_cast<char *>(p.bytes.constData()));
        text.encoding = p.type;
        text.format = 8;
        text.nitems = static_cast<unsigned long>(p.bytes.size());
        char **list = nullptr;
        int count = 0;
        if (Xutf8TextPropertyToTextList(s.display(), &text, &list, &count) >= Success && list) {
            QString result;
            for (int i = 0; i < count; ++i)
                result += QString::fromUtf8(list[i]);
            XFreeStringList(list);
            return result;
        }
    }
    return QString::fromLatin1(p.bytes);
}

// _NET_WM_NAME, else WM_NAME.
std::optional<QString> titleFrom(Session &s, const std::optional<Property> &netName,
                                 const std::optional<Property> &name)
{
    if (netName && netName->format == 8)
        return QString::fromUtf8(netName->bytes);
    if (name && name->format == 8)
        return decodeText(s, *name);
    return std::nullopt;
}

void requestTitle(std::vector<PropertyRequest> &requests, Session &s, Window window)
{
    requests.push_back({window, s.atom(NetWmName), s.atom(Utf8String)});
    requests.push_back({window, XA_WM_NAME, AnyPropertyType});
}

bool classMatches(const std::optional<Property> &wmClass, const QString &windowClass)
{
    if (!wmClass || wmClass->format != 8)
        return false;
    // "instance\0class\0"
    const QList<QByteArray> names = wmClass->bytes.split('\0');
    return std::any_of(names.begin(), names.end(), [&](const QByteArray &name) {
        return !name.isEmpty() && QString::fromLatin1(name) == windowClass;
    });
}

// A window manager names a window of its own on the root, and that window
// names itself: a leftover of a manager that died fails the second test.
bool checkWindowValid(Session &s, const std::optional<Property> &onRoot)
{
    if (!onRoot || onRoot->ids.empty())
        return false;
    const Window check = onRoot->ids.front();
    const auto onCheck = readProperty(s, check, s.atom(NetSupportingWmCheck), XA_WINDOW);
    return onCheck && !onCheck->ids.empty() && onCheck->ids.front() == check;
}

bool wmRunning(Session &s)
{
    return checkWindowValid(s, readProperty(s, s.root(), s.atom(NetSupportingWmCheck), XA_WINDOW));
}

struct TopLevels
{
    bool wm = false;
    std::vector<Window> windows; // topmost first
};

// With a window manager its client list (in stacking order when it keeps
// one), otherwise the root's children. Everything that may be needed is
// asked for at once.
TopLevels topLevelWindows(Session &s)
{
    const xcb_query_tree_cookie_t tree = xcb_query_tree(s.xcb(), xcb_window_t(s.root()));
    auto root = readProperties(s, {{s.root(), s.atom(NetSupportingWmCheck), XA_WINDOW},
                                   {s.root(), s.atom(NetClientListStacking), XA_WINDOW},
                                   {s.root(), s.atom(NetClientList), XA_WINDOW}});
    xcb_generic_error_t *error = nullptr;
    xcb_query_tree_reply_t *children = xcb_query_tree_reply(s.xcb(), tree, &error);
    std::free(error);
    const auto freeChildren = qScopeGuard([children] { std::free(children); });

    TopLevels result;
    result.wm = checkWindowValid(s, root[0]);
    if (result.wm) {
        if (auto &stacking = root[1]) { // bottom to top
            result.windows.assign(stacking->ids.rbegin(), stacking->ids.rend());
            return result;
        }
        if (const auto &clients = root[2]) {
            result.windows.assign(clients->ids.begin(), clients->ids.end());
            return result;
        }
    }
    if (children) {
        const xcb_window_t *ids = xcb_query_tree_children(children);
        const int count = xcb_query_tree_children_length(children);
        result.windows.assign(std::make_reverse_iterator(ids + count),
                              std::make_reverse_iterator(ids)); // listed bottom to top
    }
    return result;
}

QList<WindowId> findWindows(const QString &title, const QString &windowClass, bool firstOnly)
{
    QList<WindowId> found;
    if (title.isEmpty())
        return found;
    Session s;
    if (!s)
        return found;
    const std::vector<Window> windows = topLevelWindows(s).windows;
    std::vector<PropertyRequest> requests;
    requests.reserve(windows.size() * 2);
    for (const Window window : windows)
        requestTitle(requests, s, window);
    const auto names = readProperties(s, requests);
    std::vector<Window> titled;
    for (size_t i = 0; i < windows.size(); ++i) {
        const auto name = titleFrom(s, names[2 * i], names[2 * i + 1]);
        if (name && *name == title)
            titled.push_back(windows[i]);
    }
    std::vector<std::optional<Property>> classes;
    if (!windowClass.isEmpty()) {
        requests.clear();
        for (const Window window : titled)
            requests.push_back({window, XA_WM_CLASS, XA_STRING});
        classes = readProperties(s, requests);
    }
    for (size_t i = 0; i < titled.size(); ++i) {
        if (!windowClass.isEmpty() && !classMatches(classes[i], windowClass))
            continue;
        found.append(titled[i]);
        if (firstOnly)
            break;
    }
    return found;
}

std::vector<qint64> processIds(Session &s, const std::vector<Window> &windows)
{
    std::vector<PropertyRequest> requests;
    requests.reserve(windows.size());
    for (const Window window : windows)
        requests.push_back({window, s.atom(NetWmPid), XA_CARDINAL});
    const auto pids = readProperties(s, requests);
    std::vector<qint64> result;
    result.reserve(windows.size());
    for (const auto &p : pids)
        result.push_back(p && p->format == 32 && !p->ids.empty() ? qint64(p->ids.front()) : 0);
    return result;
}

Window parentOf(Session &s, Window window)
{
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(s.display(), window, &root, &parent, &children, &count))
        return 0;
    if (children)
        XFree(children);
    return parent == root ? 0 : parent;
}

Window focusWindow(Session &s)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(s.display(), &focus, &revert);
    return focus == PointerRoot ? 0 : focus;
}

bool focusWithin(WindowId window)
{
    Session s;
    if (!s)
        return false;
    for (Window w = focusWindow(s); w; w = parentOf(s, w)) {
        if (w == window)
            return true;
    }
    return false;
}

bool sendClientMessage(Session &s, Window target, long mask, Window window, Atom type,
                       std::initializer_list<long> data)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    int i = 0;
    for (const long value : data)
        event.xclient.data.l[i++] = value;
    return XSendEvent(s.display(), target, False, mask, &event) != 0;
}

// Typing ---------------------------------------------------------------------

struct Stroke
{
    KeySym keysym = NoSymbol;
    bool control = false;
};

std::optional<std::vector<Stroke>> strokesFor(const QString &text)
{
    const QList<uint> chars = text.toUcs4();
    std::vector<Stroke> strokes;
    strokes.reserve(size_t(chars.size()));
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const uint c = chars[i];
        switch (c) {
        case '\r':
            if (i + 1 < chars.size() && chars[i + 1] == '\n')
                ++i; // CR LF is one line end
            strokes.push_back({XK_Return});
            continue;
        case '\n':
            strokes.push_back({XK_Return});
            continue;
        case '\t':
            strokes.push_back({XK_Tab});
            continue;
        case '\b':
            strokes.push_back({XK_BackSpace});
            continue;
        case 0x1b:
            strokes.push_back({XK_Escape});
            continue;
        case 0x7f:
            strokes.push_back({XK_Delete});
            continue;
        default:
            break;
        }
        if (c >= 1 && c <= 26) {
            strokes.push_back({KeySym(XK_a + (c - 1)), true});
        } else if (c < 0x20 || (c >= 0x80 && c < 0xa0) || c > 0x10ffff ||
                   (c >= 0xd800 && c <= 0xdfff)) {
            return std::nullopt;
        } else if (c <= 0xff) {
            strokes.push_back({KeySym(c)}); // Latin-1 keysyms are the code points
        } else {
            strokes.push_back({KeySym(0x01000000 | c)});
        }
    }
    return strokes;
}

class Keyboard
{
public:
    explicit Keyboard(Session &s) : m_session(s)
    {
        XDisplayKeycodes(s.display(), &m_min, &m_max);
        KeySym *map = XGetKeyboardMapping(s.display(), KeyCode(m_min), m_max - m_min + 1, &m_per);
        if (map) {
            m_map.assign(map, map + (m_max - m_min + 1) * m_per);
            XFree(map);
        }
    }

    struct Key
    {
        KeyCode code = 0;
        bool shift = false;
    };

    std::optional<Key> find(KeySym keysym) const
    {
        for (int code = m_min; code <= m_max; ++code) {
            if (at(code, 0) == keysym)
                return Key{KeyCode(code), false};
        }
        for (int code = m_min; code <= m_max; ++code) {
            const KeySym plain = at(code, 0);
            KeySym shifted = at(code, 1);
            if (shifted == NoSymbol && plain != NoSymbol) {
                KeySym lower = 0, upper = 0;
                XConvertCase(plain, &lower, &upper);
                shifted = upper != plain ? upper : NoSymbol;
            }
            if (shifted == keysym)
                return Key{KeyCode(code), true};
        }
        return std::nullopt;
    }

    // Maps keysym on a keycode that no key uses (or one we mapped before),
    // never one of those in busy.
    std::optional<KeyCode> mapSpare(KeySym keysym, const std::vector<KeyCode> &busy)
    {
        std::vector<KeyCode> &spares = m_session.state().spareKeys;
        auto isBusy = [&](KeyCode code) {
            return std::find(busy.begin(), busy.end(), code) != busy.end();
        };
        std::optional<KeyCode> chosen;
        for (int code = m_min; code <= m_max && !chosen; ++code) {
            if (unused(code) && !isBusy(KeyCode(code)))
                chosen = KeyCode(code);
        }
        for (auto it = spares.begin(); it != spares.end() && !chosen; ++it) {
            if (!isBusy(*it))
                chosen = *it;
        }
        if (!chosen || m_per < 1)
            return std::nullopt;
        std::vector<KeySym> row(size_t(m_per), NoSymbol);
        row[0] = keysym;
        if (m_per > 1)
            row[1] = keysym; // the same with Shift down
        XChangeKeyboardMapping(m_session.display(), *chosen, m_per, row.data(), 1);
        std::copy(row.begin(), row.end(), m_map.begin() + (*chosen - m_min) * m_per);
        spares.erase(std::remove(spares.begin(), spares.end(), *chosen), spares.end());
        spares.push_back(*chosen);
        return chosen;
    }

    // A spare key used again goes to the end of the queue for remapping.
    void markUsed(KeyCode code)
    {
        std::vector<KeyCode> &spares = m_session.state().spareKeys;
        const auto it = std::find(spares.begin(), spares.end(), code);
        if (it != spares.end())
            std::rotate(it, it + 1, spares.end());
    }

private:
    KeySym at(int code, int column) const
    {
        if (column >= m_per || code < m_min || code > m_max)
            return NoSymbol;
        return m_map[size_t((code - m_min) * m_per + column)];
    }
    bool unused(int code) const
    {
        for (int column = 0; column < m_per; ++column) {
            if (at(code, column) != NoSymbol)
                return false;
        }
        return true;
    }

    Session &m_session;
    int m_min = 0;
    int m_max = 0;
    int m_per = 0;
    std::vector<KeySym> m_map;
};

} // namespace

bool displayAvailable()
{
    Session s;
    return bool(s);
}

bool windowManagerRunning()
{
    Session s;
    return s && wmRunning(s);
}

WindowId findWindowByTitle(const QString &title)
{
    const QList<WindowId> found = findWindows(title, {}, true);
    return found.isEmpty() ? 0 : found.constFirst();
}

WindowId findWindowByClassAndTitle(const QString &windowClass, const QString &title)
{
    const QList<WindowId> found = findWindows(title, windowClass, true);
    return found.isEmpty() ? 0 : found.constFirst();
}

QList<WindowId> findWindowsByTitle(const QString &title)
{
    return findWindows(title, {}, false);
}

QString windowTitle(WindowId window)
{
    Session s;
    if (!s || !window)
        return {};
    std::vector<PropertyRequest> requests;
    requestTitle(requests, s, window);
    const auto p = readProperties(s, requests);
    return titleFrom(s, p[0], p[1]).value_or(QString());
}

qint64 windowProcessId(WindowId window)
{
    Session s;
    if (!s || !window)
        return 0;
    return processIds(s, {window}).front();
}

WindowId focusedWindow()
{
    Session s;
    if (!s)
        return 0;
    const std::vector<Window> tops = topLevelWindows(s).windows;
    for (Window w = focusWindow(s); w; w = parentOf(s, w)) {
        if (std::find(tops.begin(), tops.end(), w) != tops.end())
            return w;
    }
    return 0;
}

bool activateWindow(WindowId window)
{
    if (!window)
        return false;
    {
        Session s;
        if (!s)
            return false;
        const bool wm = wmRunning(s);
        s.clearErrors();
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(s.display(), window, &attributes))
            return false;
        if (wm) {
            // Source 2 (a pager or the like) is a request on the user's behalf,
            // which the manager's focus-stealing prevention lets through.
            sendClientMessage(s, s.root(), SubstructureRedirectMask | SubstructureNotifyMask,
                              window, s.atom(NetActiveWindow), {2, CurrentTime, 0});
        } else {
            if (attributes.map_state != IsViewable)
                return false;
            XRaiseWindow(s.display(), window);
            XSetInputFocus(s.display(), window, RevertToParent, CurrentTime);
        }
        if (!s.sync())
            return false;
    }
    // A window manager activates in its own time; keystrokes that follow must
    // not reach the window that had the focus before.
    return waitFor([window] { return focusWithin(window); }, focusTimeoutMs);
}

bool activateProcessWindow(qint64 pid)
{
    if (pid <= 0)
        return false;
    Window target = 0;
    {
        Session s;
        if (!s)
            return false;
        const auto [wm, windows] = topLevelWindows(s);
        const std::vector<qint64> pids = processIds(s, windows);
        for (size_t i = 0; i < windows.size(); ++i) {
            const Window window = windows[i];
            if (pids[i] != pid)
                continue;
            if (!wm) {
                // Without a manager only a mapped window can take the focus.
                XWindowAttributes attributes;
                if (!XGetWindowAttributes(s.display(), window, &attributes) ||
                    attributes.map_state != IsViewable) {
                    continue;
                }
            }
            target = window;
            break;
        }
    }
    return target && activateWindow(target);
}

bool closeWindow(WindowId window)
{
    if (!window)
        return false;
    Session s;
    if (!s)
        return false;
    s.clearErrors();
    Atom *protocols = nullptr;
    int count = 0;
    if (!XGetWMProtocols(s.display(), window, &protocols, &count))
        return false;
    const bool takesDelete =
        std::find(protocols, protocols + count, s.atom(WmDeleteWindow)) != protocols + count;
    if (protocols)
        XFree(protocols);
    if (!takesDelete)
        return false;
    sendClientMessage(s, window, NoEventMask, window, s.atom(WmProtocols),
                      {long(s.atom(WmDeleteWindow)), CurrentTime});
    return s.sync();
}

bool sendText(const QString &text)
{
    const auto strokes = strokesFor(text);
    if (!strokes)
        return false;
    Session s;
    if (!s || !s.state().xtest)
        return false;
    s.clearErrors();
    Keyboard keyboard(s);
    const auto shift = keyboard.find(XK_Shift_L);
    const auto control = keyboard.find(XK_Control_L);

    // Find every key first, so that nothing is typed when a character cannot be.
    struct Press
    {
        Keyboard::Key key;
        bool control;
    };
    std::vector<Press> presses;
    std::vector<KeyCode> keysInUse; // a spare key mapped for this text must not be remapped
    presses.reserve(strokes->size());
    for (const Stroke &stroke : *strokes) {
        auto key = keyboard.find(stroke.keysym);
        if (!key) {
            // Spare keys stay mapped after typing: a client that reads the
            // keyboard mapping only when it handles the key would otherwise
            // find it gone. A keycode no key sends harms nobody.
            const auto spare = keyboard.mapSpare(stroke.keysym, keysInUse);
            if (!spare)
                return false;
            key = Keyboard::Key{*spare, false};
        }
        if ((key->shift && !shift) || (stroke.control && !control))
            return false;
        keyboard.markUsed(key->code);
        keysInUse.push_back(key->code);
        presses.push_back({*key, stroke.control});
    }

    Display *display = s.display();
    for (const Press &press : presses) {
        if (press.control)
            XTestFakeKeyEvent(display, control->code, True, CurrentTime);
        if (press.key.shift)
            XTestFakeKeyEvent(display, shift->code, True, CurrentTime);
        XTestFakeKeyEvent(display, press.key.code, True, CurrentTime);
        XTestFakeKeyEvent(display, press.key.code, False, CurrentTime);
        if (press.key.shift)
            XTestFakeKeyEvent(display, shift->code, False, CurrentTime);
        if (press.control)
            XTestFakeKeyEvent(display, control->code, False, CurrentTime);
    }
    return s.sync();
}

} // namespace corvane::desktop
