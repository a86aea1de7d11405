// Times a month change as the user sees it: from the click on a month bar's
// arrow (a real button press through XTEST) to the last pixel the program
// paints for it, as the X server reports the window's damage (DAMAGE
// extension). The paint burst ends when the window stays undamaged for a
// while; its last DamageNotify is the end of the change.
//
//   month_change_timer WINDOW LEFT_X LEFT_Y RIGHT_X RIGHT_Y MONTH CLICKS
//
// WINDOW is the program's top-level X window (decimal or 0x hex); the two
// points are the month bar's left and right arrows in its coordinates, and
// MONTH the month the bar shows. The clicks go right while the bar can go
// right, then left, and so on: each one changes the month. Prints each click's time and then
// "median_ms=<ms> max_ms=<ms> clicks=<n>". Exits 1 when a click painted
// nothing (it missed the arrow, or the month did not change).

#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long the window must stay undamaged for the burst to be over: well
// above any pause inside one repaint, well below a person's next click.
constexpr auto kQuiet = std::chrono::milliseconds(300);
// The month bar's range.
constexpr int kMonths = 12;

[[noreturn]] void die(const char* what) {
  std::fprintf(stderr, "month_change_timer: %s\n", what);
  std::exit(2);
}

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

class Timer {
 public:
  explicit Timer(xcb_window_t window) : window_(window) {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_) != 0) die("no X display");
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (damage == nullptr || damage->present == 0) die("the X server has no DAMAGE extension");
    damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
    std::free(xcb_damage_query_version_reply(connection_,
                                             xcb_damage_query_version(connection_, 1, 1), nullptr));
    const xcb_query_extension_reply_t* test = xcb_get_extension_data(connection_, &xcb_test_id);
    if (test == nullptr || test->present == 0) die("the X server has no XTEST extension");
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    damage_ = xcb_generate_id(connection_);
    xcb_damage_create(connection_, damage_, window_, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(connection_);
  }
  ~Timer() { xcb_disconnect(connection_); }

  // The window's point (x, y) on the root window.
  void pointTo(int x, int y) {
    xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
        connection_,
        xcb_translate_coordinates(connection_, window_, root_, static_cast<int16_t>(x),
                                  static_cast<int16_t>(y)),
        nullptr);
    if (place == nullptr) die("the window is gone");
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, place->dst_x,
                        place->dst_y, 0);
    std::free(place);
    xcb_flush(connection_);
    settle();
  }

  // Presses and releases the left button where the pointer is; the time from
  // the press to the last damage of the burst it starts, or a negative
  // number when nothing was painted.
  double click() {
    settle();
    const Clock::time_point pressed = Clock::now();
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, root_, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, root_, 0, 0, 0);
    xcb_flush(connection_);
    const Clock::time_point last = lastDamageUntilQuiet();
    return last == Clock::time_point{} ? -1.0 : msBetween(pressed, last);
  }

 private:
  // Waits until the window has been quiet for a while (a hover's repaint,
  // say), so that a click's burst is its own.
  void settle() { lastDamageUntilQuiet(); }

  Clock::time_point lastDamageUntilQuiet() {
    Clock::time_point last{};
    Clock::time_point quietSince = Clock::now();
    for (;;) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        if ((event->response_type & 0x7f) == damageEvent_) {
          last = Clock::now();
          quietSince = last;
        }
        std::free(event);
      }
      if (xcb_connection_has_error(connection_) != 0) die("the X connection broke");
      const auto left = kQuiet - (Clock::now() - quietSince);
      if (left <= Clock::duration::zero()) return last;
      pollfd watched{xcb_get_file_descriptor(connection_), POLLIN, 0};
      poll(&watched, 1,
           static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()) +
               1);
    }
  }

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_;
  xcb_window_t root_ = 0;
  xcb_damage_damage_t damage_ = 0;
  uint8_t damageEvent_ = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
  constexpr const char* kUsage = "usage: WINDOW LEFT_X LEFT_Y RIGHT_X RIGHT_Y MONTH CLICKS";
  if (argc != 8) die(kUsage);
  const auto number = [&](int i) { return static_cast<int>(std::strtol(argv[i], nullptr, 0)); };
  const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
  int month = number(6);
  const int clicks = number(7);
  if (window == 0 || month < 1 || month > kMonths || clicks <= 0) die(kUsage);

  Timer timer(window);
  std::vector<double> times;
  // Towards December first, back at the bar's end, and so on.
  int step = month == kMonths ? -1 : 1;
  timer.pointTo(step > 0 ? number(4) : number(2), step > 0 ? number(5) : number(3));
  for (int i = 0; i < clicks; ++i) {
    if (month + step < 1 || month + step > kMonths) {
      step = -step;
      timer.pointTo(step > 0 ? number(4) : number(2), step > 0 ? number(5) : number(3));
    }
    const double ms = timer.click();
    month += step;
    std::printf("click %2d (to month %2d): %.2f ms\n", i + 1, month, ms);
    if (ms < 0) {
      std::fprintf(stderr, "month_change_timer: click %d painted nothing\n", i + 1);
      return 1;
    }
    times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  const std::size_t n = times.size();
  const double median = n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
  std::printf("median_ms=%.2f max_ms=%.2f clicks=%zu\n", median, times.back(), n);
  return 0;
}
