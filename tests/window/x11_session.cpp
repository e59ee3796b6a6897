/*
 * Runs window tests against a private X server. XvfbServer starts Xvfb on a display the server
 * picks itself. ProgramRun copies a program into a fresh temporary folder and starts it on that
 * display in a process group of its own. XClient finds the program's window, reads where it lies,
 * asks it to close and grabs the whole root window into a Shot. cell_shown and text_shown then
 * compare a shot with the pixels that the screen font and palette give for a text cell, scaled
 * from frame pixels to screen pixels, while eventually is the polling loop that the lookups and
 * waits share.
 */
#include "x11_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "screen/colour_palette.h"
#include "screen/window/screen_font.h"

namespace window_test {

namespace {

// Starts a command in a process group of its own; its output goes to `output`.out and .err,
// or nowhere.
pid_t spawn(const std::vector<std::string>& command, const std::vector<std::string>& environment,
            const std::filesystem::path& output) {
  // The parent gets the child's pid back at once; everything after this runs only in the child.
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid > 0) return pid;
  // A group of its own lets ProgramRun's destructor kill the program and anything it started in
  // one call through kill(-pid).
  setpgid(0, 0);
  // An entry without '=' removes that variable, so the lone "DISPLAY" unsets it; NAME=value sets
  // it and overwrites any inherited value.
  for (const std::string& variable : environment) {
    const auto equals = variable.find('=');
    if (equals == std::string::npos)
      unsetenv(variable.c_str());
    else
      setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
  }
  // Standard input always reads /dev/null, so the child can never wait on the test's terminal.
  const int null = open("/dev/null", O_RDWR);
  dup2(null, 0);
  if (output.empty()) {
    dup2(null, 1);
    dup2(null, 2);
  } else {
    // Both files are truncated at each start; the output path folder/program gives program.out and
    // program.err, and error_output reads the latter back.
    const int out = open((output.string() + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open((output.string() + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
  }
  std::vector<char*> argv;
  for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  // Reached only when execvp fails; _exit skips the atexit handlers and stdio buffers copied by
  // fork, and 127 is the code shells use for a command not found.
  _exit(127);
}

// Works only while a test runs, since current_test_info is null outside one; save_png adds the
// shot's own name after the suite and test names.
std::filesystem::path screenshot_folder() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path folder = std::filesystem::current_path() / "screenshots";
  std::filesystem::create_directories(folder);
  return folder / (std::string(info->test_suite_name()) + "." + info->name());
}

// Gives six upper-case hex digits, for example 0x00FF00 gives "00FF00"; the array leaves room for
// the terminating zero.
std::string hex(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", rgb);
  return text;
}

}  // namespace

// The condition is always tried at least once, even with a zero timeout, and is then polled every
// 20 ms until it holds or the deadline has passed.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
}

XvfbServer::XvfbServer(int width, int height) : width_(width), height_(height) {
  int pipe_ends[2];
  // Xvfb writes the number of the display it chose, followed by a newline, into the write end of
  // this pipe.
  if (pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
  // -displayfd lets the server choose a free display and tell its number.
  pid_ = spawn({"Xvfb", "-displayfd", std::to_string(pipe_ends[1]), "-screen", "0",
                std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset"},
               {}, {});
  // The parent must close its own write end so that read sees end of file if Xvfb dies without
  // writing, instead of blocking for ever.
  close(pipe_ends[1]);
  std::string number;
  char c = 0;
  while (read(pipe_ends[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipe_ends[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start (is package xvfb installed?)");
  display_ = ":" + number;
}

// Terminates only the server process and then reaps it, so no zombie stays behind.
XvfbServer::~XvfbServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

ProgramRun::ProgramRun(const std::filesystem::path& executable, const std::string& display,
                       const std::vector<std::string>& arguments,
                       const std::function<void(const std::filesystem::path&)>& prepare) {
  // mkdtemp fills in the XXXXXX in place, so the pattern must be a writable array, and each run
  // gets a folder of its own.
  char pattern[] = "/tmp/zf-window-test-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  folder_ = pattern;
  const std::filesystem::path copy = folder_ / executable.filename();
  // The copy is what runs, so files the program keeps beside itself land in the temporary folder;
  // prepare can add more files there before the start.
  std::filesystem::copy_file(executable, copy);
  if (prepare) prepare(folder_);
  std::vector<std::string> command{copy.string()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  // Started from elsewhere, so that only the program itself can make its folder the
  // working directory.
  pid_ = spawn(command, {display.empty() ? "DISPLAY" : "DISPLAY=" + display}, folder_ / "program");
}

// SIGKILL to the negative pid kills the whole group set up in spawn; the error code keeps
// remove_all from throwing inside the destructor.
ProgramRun::~ProgramRun() {
  if (running()) {
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

bool ProgramRun::running() {
  if (exit_code_) return false;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs, and any return other than the
  // child's pid counts as running.
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  // The status is cached because a reaped child cannot be waited for again; a death by signal
  // becomes 128 plus its number, so SIGKILL gives 137.
  exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

std::optional<int> ProgramRun::wait_exit(std::chrono::milliseconds timeout) {
  eventually([&] { return !running(); }, timeout);
  // An empty optional means the program had not ended within the timeout.
  return exit_code_;
}

// Reads what the program wrote to standard error; this is empty if the file cannot be opened.
std::string ProgramRun::error_output() const {
  std::ifstream in(folder_ / "program.err");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Pixels hold 0xRRGGBB, unpacked here into three bytes each in R, G, B order, the layout that
// stb's writers take with three channels.
std::vector<unsigned char> Shot::rgb_bytes() const {
  std::vector<unsigned char> rgb;
  rgb.reserve(pixels.size() * 3);
  for (const std::uint32_t pixel : pixels) {
    rgb.push_back(static_cast<unsigned char>(pixel >> 16));
    rgb.push_back(static_cast<unsigned char>(pixel >> 8));
    rgb.push_back(static_cast<unsigned char>(pixel));
  }
  return rgb;
}

void Shot::save_png(const std::string& name) const {
  const std::string path = screenshot_folder().string() + "." + name + ".png";
  stbi_write_png(path.c_str(), width, height, 3, rgb_bytes().data(), width * 3);
}

void Shot::save_jpeg(const std::filesystem::path& path) const {
  // 95 is the quality on stb's scale of 1 to 100.
  stbi_write_jpg(path.c_str(), width, height, 3, rgb_bytes().data(), 95);
}

namespace {
// A window listed a moment ago may be gone when it is asked about (a program that ended, a
// window of the server's own): the test goes on and finds out what it needs by its checks.
int note_x_error(Display*, XErrorEvent* error) {
  // Returning 0 lets the test go on, where Xlib's default handler would end the process.
  std::fprintf(stderr, "X error %d for request %d on resource 0x%lx\n", error->error_code, error->request_code,
               error->resourceid);
  return 0;
}
}  // namespace

XClient::XClient(const std::string& display) : name_(display) {
  // The handler is installed before the first request, so errors during the window lookups are
  // only printed.
  XSetErrorHandler(note_x_error);
  display_ = XOpenDisplay(display.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot open display " + display);
}

XClient::~XClient() { XCloseDisplay(display_); }

unsigned long XClient::find_window(const std::string& name, std::chrono::milliseconds timeout) {
  unsigned long found = 0;
  eventually(
      [&] {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        // Searches only the root's direct children, and only viewable ones whose name matches
        // exactly; the first match ends the loop.
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0) return false;
        for (unsigned i = 0; i < count && found == 0; ++i) {
          XWindowAttributes attributes;
          if (XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable &&
              window_name(children[i]) == name)
            found = children[i];
        }
        if (children != nullptr) XFree(children);
        return found != 0;
      },
      timeout);
  return found;
}

std::string XClient::window_name(unsigned long window) {
  char* name = nullptr;
  std::string result;
  // A window without a name yields an empty string, which never matches a real name in
  // find_window.
  if (XFetchName(display_, window, &name) && name != nullptr) {
    result = name;
    XFree(name);
  }
  return result;
}

Geometry XClient::geometry(unsigned long window) {
  XWindowAttributes attributes{};
  // A window that is gone gives an all-zero geometry.
  if (XGetWindowAttributes(display_, window, &attributes) == 0) return {};
  int x = 0, y = 0;
  Window child = 0;
  // The attributes give the size, but the position they hold is relative to the parent;
  // translating the window's origin to root coordinates places it on the screenshot.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

Shot XClient::screenshot() {
  const Window root = DefaultRootWindow(display_);
  XWindowAttributes attributes;
  XGetWindowAttributes(display_, root, &attributes);
  // The whole root window is grabbed, not one window, so positions from geometry index the shot
  // directly.
  XImage* image = XGetImage(display_, root, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  Shot shot;
  shot.width = attributes.width;
  shot.height = attributes.height;
  shot.pixels.resize(static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height));
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      shot.pixels[static_cast<std::size_t>(y * shot.width + x)] =
          static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
  XDestroyImage(image);
  return shot;
}

void XClient::close_window(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  // A WM_PROTOCOLS message carrying WM_DELETE_WINDOW is the same request a window manager sends,
  // so the program's own close handling runs.
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  // The event is flushed at once, since nothing may follow that would send the queued request.
  XFlush(display_);
}

bool xdotool(const std::string& display, const std::string& arguments) {
  // True only if xdotool exits with 0; its output is discarded, and the arguments pass through the
  // shell as they are, unquoted.
  return std::system(("DISPLAY=" + display + " xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

testing::AssertionResult cell_shown(const Shot& shot, Geometry origin, int row, int column,
                                    std::uint8_t character, int foreground, int background, bool blinking,
                                    double scale_x, double scale_y) {
  const screen::Glyph& glyph = screen::screen_font()[character];
  const std::uint32_t fg = screen::ColourPalette[static_cast<std::size_t>(foreground)];
  const std::uint32_t bg = screen::ColourPalette[static_cast<std::size_t>(background)];
  // glyph_on stays true while every sampled pixel matches the glyph, and glyph_off, only for
  // blinking cells, stays true while every pixel shows background, which accepts the dark phase of
  // a blink.
  bool glyph_on = true, glyph_off = blinking;
  std::string first_difference;
  for (int y = 0; y < screen::glyph_height; ++y) {
    for (int x = 0; x < screen::glyph_width; ++x) {
      // The middle of the frame pixel on the screen.
      const int frame_x = (column - 1) * screen::glyph_width + x, frame_y = (row - 1) * screen::glyph_height + y;
      // Each frame pixel is sampled at its centre and then scaled; for example, at scale 2 frame_x
      // 3 lands on 7, inside screen pixels 6 and 7 and away from the border with its neighbour.
      const int sx = origin.x + static_cast<int>((frame_x + 0.5) * scale_x);
      const int sy = origin.y + static_cast<int>((frame_y + 0.5) * scale_y);
      if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height)
        return testing::AssertionFailure() << "cell " << row << "," << column << " lies off the screen";
      const std::uint32_t seen = shot.at(sx, sy);
      const std::uint32_t wanted = screen::glyph_pixel(glyph, x, y) ? fg : bg;
      // Only the first mismatch is kept for the message; later ones just leave glyph_on false.
      if (seen != wanted && glyph_on) {
        glyph_on = false;
        first_difference = "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " + hex(seen) +
                           ", not " + hex(wanted);
      }
      if (seen != bg) glyph_off = false;
    }
  }
  if (glyph_on || glyph_off) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "cell " << row << "," << column << " does not show byte "
                                     << int{character} << " in " << foreground << " on " << background << ": "
                                     << first_difference;
}

testing::AssertionResult text_shown(const Shot& shot, Geometry origin, int row, int column, const std::string& text,
                                    int foreground, int background, bool blinking, double scale_x, double scale_y) {
  // The text is taken as one byte per cell, so it must already be in the screen's code page, and
  // the first cell that fails ends the check.
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto result = cell_shown(shot, origin, row, column + static_cast<int>(i), static_cast<std::uint8_t>(text[i]),
                             foreground, background, blinking, scale_x, scale_y);
    if (!result) return result << " (text \"" << text << "\")";
  }
  return testing::AssertionSuccess();
}

// The demo's path comes from the WINDOW_DEMO_PROGRAM macro.
std::filesystem::path demo_program() { return WINDOW_DEMO_PROGRAM; }

}  // namespace window_test
