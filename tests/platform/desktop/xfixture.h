// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>

#include <optional>

// The test's own view of the X display, through a connection of its own:
// plain windows with chosen names, and what the window manager reports.
class XFixture
{
public:
    XFixture();
    ~XFixture();
    XFixture(const XFixture &) = delete;
    XFixture &operator=(const XFixture &) = delete;

    bool isOpen() const { return m_display != nullptr; }

    struct Names
    {
        std::optional<QByteArray> netWmName; // UTF-8
        std::optional<QByteArray> wmName;
        QByteArray wmNameType = "STRING";
        QByteArray wmClass; // "instance\0Class\0", empty for none
        bool takesDelete = false;
    };
    // A mapped top-level window; it lives until destroyWindow or the fixture's end.
    unsigned long createWindow(const Names &names);
    void destroyWindow(unsigned long window);
    bool windowExists(unsigned long window);
    bool isViewable(unsigned long window);

    // The window manager's client list (empty without a manager).
    QList<unsigned long> clientList();
    bool hasNetWmState(unsigned long window, const char *state);
    // WM_STATE as the window manager set it: 1 normal, 3 iconic, 0 none.
    long wmState(unsigned long window);
    // Where the window's inside is on the screen, and its size.
    QRect rootGeometry(unsigned long window);
    // Whether a WM_DELETE_WINDOW request for window has arrived (and takes it).
    bool takeDeleteRequest(unsigned long window);

private:
    void *m_display = nullptr; // Display *, kept out of this header
};
