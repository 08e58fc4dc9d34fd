#include "platform/os/KXWindowLookup.h"

#include <QVector>

#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

// Over an XCB connection of its own: XCB reports a window that vanished
// between the listing and the question as an error reply of that request,
// where Xlib would call the process-wide error handler (which ends the
// process by default).
namespace {

struct ConnectionCloser
{
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};
using ConnectionPtr = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

template<typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template<typename Reply>
ReplyPtr<Reply> own(Reply *reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

// The atom when some client already made it, else XCB_ATOM_NONE: a name
// nobody made is on no window.
xcb_atom_t existingAtom(xcb_connection_t *connection, const char *name)
{
    const auto cookie = xcb_intern_atom(connection, 1, uint16_t(qstrlen(name)), name);
    const auto reply = own(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QVector<xcb_window_t> windowList(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t list)
{
    QVector<xcb_window_t> windows;
    if (list == XCB_ATOM_NONE)
        return windows;
    const auto cookie = xcb_get_property(connection, 0, root, list, XCB_ATOM_WINDOW, 0, 1 << 16);
    const auto reply = own(xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 32)
        return windows;
    const auto *ids = static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    windows.reserve(count);
    for (int i = 0; i < count; ++i)
        windows.append(ids[i]);
    return windows;
}

QVector<xcb_window_t> children(xcb_connection_t *connection, xcb_window_t window)
{
    QVector<xcb_window_t> result;
    const auto reply = own(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!reply)
        return result;
    const xcb_window_t *ids = xcb_query_tree_children(reply.get());
    const int count = xcb_query_tree_children_length(reply.get());
    for (int i = 0; i < count; ++i)
        result.append(ids[i]);
    return result;
}

// The top-level windows in the desktop's order: the window manager's client
// list where it keeps one; else the root's children from the bottom of the
// stack up, each followed by its own children, where a reparenting manager
// puts the client window inside its frame.
QVector<xcb_window_t> topLevelWindows(xcb_connection_t *connection, xcb_window_t root)
{
    QVector<xcb_window_t> windows = windowList(connection, root, existingAtom(connection, "_NET_CLIENT_LIST"));
    if (!windows.isEmpty())
        return windows;
    for (const xcb_window_t frame : children(connection, root)) {
        windows.append(frame);
        windows += children(connection, frame);
    }
    return windows;
}

} // namespace

KXWindowHandle KXWindowLookup::windowForProcess(qint64 pid)
{
    if (pid <= 0 || pid > 0xffffffffLL)
        return 0;
    int screenNumber = 0;
    const ConnectionPtr connection(xcb_connect(nullptr, &screenNumber));
    if (!connection || xcb_connection_has_error(connection.get()))
        return 0;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return 0;
    const xcb_atom_t pidAtom = existingAtom(connection.get(), "_NET_WM_PID");
    if (pidAtom == XCB_ATOM_NONE)
        return 0;
    const QVector<xcb_window_t> windows = topLevelWindows(connection.get(), screens.data->root);
    // Every question goes out before the first answer is read.
    QVector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(windows.size());
    for (const xcb_window_t window : windows)
        cookies.append(xcb_get_property(connection.get(), 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1));
    KXWindowHandle found = 0;
    for (int i = 0; i < windows.size(); ++i) {
        xcb_generic_error_t *error = nullptr;
        const auto reply = own(xcb_get_property_reply(connection.get(), cookies.at(i), &error));
        std::free(error); // the window went away meanwhile
        if (found || !reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
            continue;
        if (*static_cast<const uint32_t *>(xcb_get_property_value(reply.get())) == quint32(pid))
            found = windows.at(i);
    }
    return found;
}
