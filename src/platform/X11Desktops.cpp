/*
 * Reads and writes two window manager properties directly over the X connection that Qt's platform
 * plugin holds. The public functions begin with server(), which pairs that connection with a table
 * of libxcb functions resolved at run time; when it yields none, they end without touching the
 * window. A read sends a request and waits for its reply, while writes are only queued, which is
 * why setOnAllDesktops ends with a flush.
 */
#include "platform/X11Desktops.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

namespace plat::x11 {

namespace {

constexpr uint32_t allDesktops = 0xFFFFFFFF;

// libxcb as the platform plugin loaded it. Nothing here links libxcb: a start on another platform
// loads nothing for it, and on X the library is already there.
struct Xcb {
    // decltype does not evaluate its operand, so these members take their signatures from the
    // header without creating a link dependency on the symbols.
    decltype(&::xcb_intern_atom) internAtom = nullptr;
    decltype(&::xcb_intern_atom_reply) internAtomReply = nullptr;
    decltype(&::xcb_change_property) changeProperty = nullptr;
    decltype(&::xcb_delete_property) deleteProperty = nullptr;
    decltype(&::xcb_get_property) getProperty = nullptr;
    decltype(&::xcb_get_property_reply) getPropertyReply = nullptr;
    decltype(&::xcb_get_property_value) propertyValue = nullptr;
    decltype(&::xcb_get_property_value_length) propertyValueLength = nullptr;
    decltype(&::xcb_flush) flush = nullptr;
};

std::optional<Xcb> loadXcb()
{
    // RTLD_NOLOAD yields a handle only when the library is already in the process. The handle is
    // not closed, so the resolved pointers stay valid.
    void* library = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return std::nullopt;
    Xcb xcb;
    bool complete = true;
    const auto resolve = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
        // One missing symbol discards the whole table, so callers need not test single pointers.
        complete = complete && function;
    };
    resolve(xcb.internAtom, "xcb_intern_atom");
    resolve(xcb.internAtomReply, "xcb_intern_atom_reply");
    resolve(xcb.changeProperty, "xcb_change_property");
    resolve(xcb.deleteProperty, "xcb_delete_property");
    resolve(xcb.getProperty, "xcb_get_property");
    resolve(xcb.getPropertyReply, "xcb_get_property_reply");
    resolve(xcb.propertyValue, "xcb_get_property_value");
    resolve(xcb.propertyValueLength, "xcb_get_property_value_length");
    resolve(xcb.flush, "xcb_flush");
    return complete ? std::optional(xcb) : std::nullopt;
}

xcb_connection_t* connection()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The connection and the library, or none off X.
struct Server {
    xcb_connection_t* connection;
    const Xcb* xcb;
};

std::optional<Server> server()
{
    // Must come before the static below: loadXcb runs once and its result is kept, even a failure,
    // so a call made before the application exists must not reach it.
    xcb_connection_t* c = connection();
    if (!c)
        return std::nullopt;
    // Looked up once the plugin has loaded the library.
    static const std::optional<Xcb> xcb = loadXcb();
    if (!xcb)
        return std::nullopt;
    return Server{c, &*xcb};
}

xcb_atom_t atom(const Server& server, const char* name)
{
    // The 0 lets the server create an unknown atom, so XCB_ATOM_NONE here means that no reply
    // came.
    const xcb_intern_atom_cookie_t cookie = server.xcb->internAtom(server.connection, 0, uint16_t(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = server.xcb->internAtomReply(server.connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// The 32-bit values of a property of the window, empty when it has none of that type.
std::vector<uint32_t> values(const Server& server, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    // Reads without deleting (the first 0), from the start, at most 1024 units of 32 bits.
    const xcb_get_property_cookie_t cookie =
        server.xcb->getProperty(server.connection, 0, window, property, type, 0, 1024);
    xcb_get_property_reply_t* reply = server.xcb->getPropertyReply(server.connection, cookie, nullptr);
    std::vector<uint32_t> found;
    // A missing property answers with format 0, and one of another type names its actual type;
    // both give an empty list.
    if (reply && reply->format == 32 && reply->type == type) {
        const auto* data = static_cast<const uint32_t*>(server.xcb->propertyValue(reply));
        // The length is in bytes: 12 bytes make 3 values. They are copied out because the reply is
        // freed below.
        found.assign(data, data + server.xcb->propertyValueLength(reply) / 4);
    }
    std::free(reply);
    return found;
}

} // namespace

bool isAvailable()
{
    return server().has_value();
}

void setOnAllDesktops(QWindow& window, bool onAll)
{
    const std::optional<Server> x = server();
    if (!x)
        return;
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t desktop = atom(*x, "_NET_WM_DESKTOP");
    const xcb_atom_t state = atom(*x, "_NET_WM_STATE");
    const xcb_atom_t sticky = atom(*x, "_NET_WM_STATE_STICKY");
    if (!desktop || !state || !sticky)
        return;

    // The property is replaced as a whole, so the other states are read first and written back.
    // Erasing sticky before adding it keeps a repeated call from listing it twice.
    std::vector<uint32_t> states = values(*x, id, state, XCB_ATOM_ATOM);
    std::erase(states, sticky);
    if (onAll) {
        states.push_back(sticky);
        x->xcb->changeProperty(x->connection, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1,
                               &allDesktops);
    } else {
        // Where to put it is the window manager's choice again.
        x->xcb->deleteProperty(x->connection, id, desktop);
    }
    if (states.empty())
        x->xcb->deleteProperty(x->connection, id, state);
    else
        x->xcb->changeProperty(x->connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                               uint32_t(states.size()), states.data());
    // Without this the requests could stay in the client's buffer.
    x->xcb->flush(x->connection);
}

bool readDesktopState(QWindow& window, DesktopState& result)
{
    const std::optional<Server> x = server();
    if (!x)
        return false;
    const auto id = xcb_window_t(window.winId());
    const std::vector<uint32_t> desktop = values(*x, id, atom(*x, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL);
    result.hasDesktop = !desktop.empty();
    // 0 is also a real desktop number; hasDesktop tells the two apart.
    result.desktop = desktop.empty() ? 0 : desktop.front();
    const std::vector<uint32_t> states = values(*x, id, atom(*x, "_NET_WM_STATE"), XCB_ATOM_ATOM);
    result.sticky = std::find(states.begin(), states.end(), atom(*x, "_NET_WM_STATE_STICKY")) != states.end();
    return true;
}

} // namespace plat::x11
