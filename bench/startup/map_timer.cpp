// Starts a program and times it from launch to the first top-level window
// mapped on the X display, as the X server reports it (a MapNotify event on
// the root window, not polling). Then lets it run a while longer and reads its
// peak memory and the shared libraries it has loaded, and ends it.
//
//   startup_map_timer SECONDS_AFTER_MAP PROGRAM [ARGS...]
//
// Prints one line: "map_ms=<ms> cpu_ms=<ms> hwm_kb=<kB> rss_kb=<kB> libs=<count>",
// cpu_ms being the processor time the program had used when its window was
// mapped.
// Needs a display without a window manager: a manager would map its own frame
// instead and reparent the window first.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct Disconnect {
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// One "Name:   1234 kB" field of /proc/PID/status, in kB; -1 when absent.
long statusField(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(name + ":", 0) == 0)
      return std::strtol(line.c_str() + name.size() + 1, nullptr, 10);
  }
  return -1;
}

// Distinct shared objects mapped into the process: linked and loaded later.
std::size_t loadedLibraries(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> paths;
  std::string line;
  while (std::getline(maps, line)) {
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string path = line.substr(slash);
    if (path.find(".so") != std::string::npos) paths.insert(path);
  }
  return paths.size();
}

// Processor time the process has used so far, all its threads (ended ones
// included), in ms: unlike the wall time it hardly depends on what else the
// machine is running.
double cpuMs(pid_t pid) {
  clockid_t clock{};
  timespec used{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) return -1;
  return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

[[noreturn]] void die(const char* what) {
  std::fprintf(stderr, "startup_map_timer: %s\n", what);
  std::exit(2);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) die("usage: startup_map_timer SECONDS_AFTER_MAP PROGRAM [ARGS...]");
  const double holdSeconds = std::strtod(argv[1], nullptr);

  int screenNumber = 0;
  const Connection connection(xcb_connect(nullptr, &screenNumber));
  if (xcb_connection_has_error(connection.get()) != 0) die("cannot open the X display");
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  const xcb_window_t root = screens.data->root;

  // Every map of a child of the root window (a top-level window when no
  // manager reparents it) is reported to this connection.
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  const xcb_void_cookie_t selected =
      xcb_change_window_attributes_checked(connection.get(), root, XCB_CW_EVENT_MASK, &mask);
  if (std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error{
          xcb_request_check(connection.get(), selected), &std::free}) {
    die("cannot watch the root window");
  }

  const Clock::time_point launch = Clock::now();
  const pid_t child = fork();
  if (child < 0) die("fork failed");
  if (child == 0) {
    close(xcb_get_file_descriptor(connection.get()));
    execvp(argv[2], argv + 2);
    std::perror("startup_map_timer: exec");
    _exit(127);
  }

  // Waits for the first map, giving up when the program ends first or takes
  // far longer than any start should.
  double mapMs = -1;
  double mapCpuMs = -1;
  const int fd = xcb_get_file_descriptor(connection.get());
  while (mapMs < 0 && Clock::now() - launch < std::chrono::seconds(30)) {
    while (xcb_generic_event_t* raw = xcb_poll_for_event(connection.get())) {
      const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event{raw, &std::free};
      if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) continue;
      const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
      if (map->event == root) {
        mapMs = std::chrono::duration<double, std::milli>(Clock::now() - launch).count();
        mapCpuMs = cpuMs(child);
        break;
      }
    }
    if (mapMs >= 0 || xcb_connection_has_error(connection.get()) != 0) break;
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child)
      die("the program ended without mapping a window");
    pollfd ready{fd, POLLIN, 0};
    poll(&ready, 1, 100);
  }
  if (mapMs < 0) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    die("no window was mapped");
  }

  std::this_thread::sleep_for(std::chrono::duration<double>(holdSeconds));
  int status = 0;
  const bool running = waitpid(child, &status, WNOHANG) == 0;
  const long hwm = running ? statusField(child, "VmHWM") : -1;
  const long rss = running ? statusField(child, "VmRSS") : -1;
  const std::size_t libraries = running ? loadedLibraries(child) : 0;
  if (running) {
    kill(child, SIGTERM);
    waitpid(child, &status, 0);
  }
  if (!running) die("the program ended before its memory was read");
  std::printf("map_ms=%.2f cpu_ms=%.2f hwm_kb=%ld rss_kb=%ld libs=%zu\n", mapMs, mapCpuMs, hwm, rss,
              libraries);
  return 0;
}
