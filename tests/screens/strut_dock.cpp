// A dock for the desktop tests: a window along the screen's top edge that
// reserves its height there (_NET_WM_STRUT_PARTIAL), as a panel does. The
// window manager then keeps other windows out of that band.
//
//   strut_dock HEIGHT     (runs until it is ended)

#include <unistd.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t found = reply == nullptr ? xcb_atom_t{XCB_ATOM_NONE} : reply->atom;
  std::free(reply);
  return found;
}

}  // namespace

int main(int argc, char* argv[]) {
  const long height = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
  if (height <= 0 || height > 1000) {
    std::fprintf(stderr, "usage: strut_dock HEIGHT\n");
    return 2;
  }
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection) != 0) {
    std::fprintf(stderr, "strut_dock: no display\n");
    return 2;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_window_t dock = xcb_generate_id(connection);
  const std::uint32_t values[] = {screen->black_pixel};
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, dock, screen->root, 0, 0,
                    screen->width_in_pixels, static_cast<std::uint16_t>(height), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);

  const xcb_atom_t dockType = atom(connection, "_NET_WM_WINDOW_TYPE_DOCK");
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, dock,
                      atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dockType);
  // left, right, top, bottom, then the start and end of each band.
  std::array<std::uint32_t, 12> strut{};
  strut[2] = static_cast<std::uint32_t>(height);
  strut[9] = screen->width_in_pixels - 1u;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, dock,
                      atom(connection, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32,
                      strut.size(), strut.data());
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, dock, atom(connection, "_NET_WM_STRUT"),
                      XCB_ATOM_CARDINAL, 32, 4, strut.data());
  const char name[] = "strut_dock";
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, dock, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      sizeof name - 1, name);
  xcb_map_window(connection, dock);
  xcb_flush(connection);
  // Lives until it is ended; the X server then takes the dock away.
  while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) std::free(event);
  xcb_disconnect(connection);
  return 0;
}
