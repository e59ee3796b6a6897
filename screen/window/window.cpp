#include "window.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glu.h>
#include <GL/glx.h>

#include <poll.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>

#include "break_keys.h"
#include "error_box.h"
#include "frame.h"
#include "key_translation.h"
#include "scaling.h"
#include "screen_font.h"
#include "screen/runtime.h"

namespace screen {

namespace {

// Frames follow changes at once, but a program printing a long burst gets no more than one
// frame in this time.
constexpr std::chrono::milliseconds least_frame_gap{8};

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

int next_power_of_two(int value) {
  int power = 1;
  while (power < value) power *= 2;
  return power;
}

// Everything the window thread keeps. freeglut's callbacks are plain functions, so they find
// it through one pointer, set while the loop runs.
class Window {
 public:
  Window(Runtime& runtime, ErrorBoxExchange& box, WindowWaker& waker, const std::atomic<bool>& program_done,
         const WindowHooks& hooks)
      : runtime_(runtime), box_(box), waker_(waker), program_done_(program_done), hooks_(hooks) {}

  void open();
  // Serves the window until the program is done or the window goes.
  void run();
  void display();
  void reshape(int width, int height);
  void keyboard(unsigned char byte);
  void special(int key);
  void mouse(int button, int state, int x, int y);
  void closed();

 private:
  void act(const TranslatedKey& key);
  void take_break_keys();
  void stop_program();
  void toggle_fullscreen();
  void apply_display_mode();
  void answer_box(BoxAnswer answer);
  std::int64_t now_ms() const;
  bool news_waiting() const;
  void refresh();
  void open_box_to_keys();
  void sleep();
  FramePlacement placement() const;
  void upload(const FrameDamage& damage);
  void draw_frame();
  void present(const FrameDamage& damage);
  bool size_known();
  void report_frame();

  Runtime& runtime_;
  ErrorBoxExchange& box_;
  WindowWaker& waker_;
  const std::atomic<bool>& program_done_;
  const WindowHooks& hooks_;
  std::unique_ptr<BreakKeys> break_keys_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  bool leaving_ = false;

  // What the last frame was built from.
  std::optional<std::uint64_t> shown_change_count_;
  BlinkPhase shown_phase_;
  std::optional<ErrorBoxQuestion> box_question_;
  ErrorBoxLayout box_layout_;
  CellOverlay box_cells_;
  // The box takes keys only once the person can see it: keys typed before are the program's.
  bool box_answering_ = false;
  VisiblePage page_;
  bool blinking_cells_ = false;
  KeptFrame frame_;
  std::chrono::steady_clock::time_point last_change_frame_{};  // the last frame the program's changes made

  // The window and OpenGL.
  Display* x_display_ = nullptr;
  GLXDrawable drawable_ = 0;
  CopySubBuffer copy_sub_buffer_ = nullptr;  // puts part of the back buffer on the screen
  bool non_power_of_two_textures_ = false;
  GLuint texture_ = 0;
  int texture_width_ = 0;
  int texture_height_ = 0;
  int window_width_ = 640;
  int window_height_ = 400;
  int asked_width_ = 640;  // the window size last asked for
  int asked_height_ = 400;
  bool fullscreen_ = false;  // what the window is now
  bool smoothing_ = false;
};

Window* active_window = nullptr;

// A part of a frame put on the screen just as the window changed its size may lie outside
// it; the X server refuses that put, and the frame after the new size replaces it anyway.
// Every other error goes to the handler that was there before (Xlib's own ends the program).
int shared_memory_opcode = -1;
XErrorHandler earlier_x_error_handler = nullptr;

int tolerate_stale_puts(Display* display, XErrorEvent* error) {
  constexpr int put_image_minor_opcode = 3;
  if (error->request_code == shared_memory_opcode && error->minor_code == put_image_minor_opcode) return 0;
  return earlier_x_error_handler != nullptr ? earlier_x_error_handler(display, error) : 0;
}

void Window::open() {
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
  glutCreateWindow("Untitled");

  WindowFacts facts;
  glewExperimental = GL_TRUE;
  facts.glew_ready = glewInit() == GLEW_OK;
  facts.framebuffer_objects =
      facts.glew_ready && (GLEW_ARB_framebuffer_object || GLEW_EXT_framebuffer_object);
  non_power_of_two_textures_ = facts.glew_ready && (GLEW_VERSION_2_0 || GLEW_ARB_texture_non_power_of_two);
  facts.x_window = static_cast<unsigned long>(glXGetCurrentDrawable());
  drawable_ = glXGetCurrentDrawable();
  x_display_ = glXGetCurrentDisplay();
  if (x_display_ != nullptr) {
    break_keys_ = std::make_unique<BreakKeys>(DisplayString(x_display_), facts.x_window);
    const char* extensions = glXQueryExtensionsString(x_display_, DefaultScreen(x_display_));
    if (extensions != nullptr && std::strstr(extensions, "GLX_MESA_copy_sub_buffer") != nullptr)
      copy_sub_buffer_ = reinterpret_cast<CopySubBuffer>(
          glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    int first_event = 0, first_error = 0;
    if (copy_sub_buffer_ != nullptr &&
        XQueryExtension(x_display_, "MIT-SHM", &shared_memory_opcode, &first_event, &first_error))
      earlier_x_error_handler = XSetErrorHandler(tolerate_stale_puts);
  }

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  const GLint clamp = facts.glew_ready && GLEW_VERSION_1_2 ? GL_CLAMP_TO_EDGE : GL_CLAMP;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, clamp);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, clamp);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);

  glutDisplayFunc([] { active_window->display(); });
  glutReshapeFunc([](int w, int h) { active_window->reshape(w, h); });
  glutKeyboardFunc([](unsigned char byte, int, int) { active_window->keyboard(byte); });
  glutSpecialFunc([](int key, int, int) { active_window->special(key); });
  glutMouseFunc([](int button, int state, int x, int y) { active_window->mouse(button, state, x, y); });
  glutCloseFunc([] { active_window->closed(); });
  if (hooks_.opened) hooks_.opened(facts);
}

void Window::run() {
  while (true) {
    take_break_keys();
    if (!leaving_) glutMainLoopEvent();  // X events: keys, size, exposure, closing
    if (leaving_) return;
    if (program_done_.load()) return;
    apply_display_mode();
    refresh();
    if (leaving_) return;
    glutMainLoopEvent();  // carries out what was asked of freeglut: size, full screen, redrawing
    if (leaving_) return;
    sleep();
  }
}

std::int64_t Window::now_ms() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_)
      .count();
}

// Whether the program changed the screen or the box since the last frame.
bool Window::news_waiting() const {
  if (shown_change_count_ != runtime_.change_count()) return true;
  const std::optional<ErrorBoxQuestion> question = box_.open_question();
  return question.has_value() != box_question_.has_value() ||
         (question && box_question_ && question->serial != box_question_->serial);
}

// Sleeps until an X event, the program's next change, or the next blink that shows; a
// window with nothing new and nothing blinking sleeps until something happens.
void Window::sleep() {
  using namespace std::chrono;
  waker_.arm();
  int timeout_ms = -1;
  if (news_waiting() || program_done_.load()) {
    const auto since_frame = steady_clock::now() - last_change_frame_;
    if (since_frame >= least_frame_gap) return waker_.drain();
    timeout_ms = static_cast<int>(duration_cast<milliseconds>(least_frame_gap - since_frame).count()) + 1;
  } else {
    const std::int64_t now = now_ms();
    const std::int64_t blink = next_blink_change(now, blinking_cells_, page_.cursor_shown);
    if (blink >= 0) timeout_ms = static_cast<int>(blink - now);
  }
  if (x_display_ != nullptr && XPending(x_display_) > 0) return waker_.drain();  // also sends what waits
  pollfd waits[3] = {{waker_.fd(), POLLIN, 0},
                     {x_display_ != nullptr ? ConnectionNumber(x_display_) : -1, POLLIN, 0},
                     {break_keys_ ? break_keys_->fd() : -1, POLLIN, 0}};
  poll(waits, 3, timeout_ms);
  waker_.drain();
}

// Builds and shows the frame when the screen, the box or a blink that shows changed: only the
// cells that look different are built, uploaded and drawn.
void Window::refresh() {
  const auto now = std::chrono::steady_clock::now();
  const bool news = news_waiting();
  if (news && now - last_change_frame_ < least_frame_gap) return;  // the next look comes soon enough
  const BlinkPhase phase = blink_phase_at(now_ms());
  const bool blink_shows = phase.text_on != shown_phase_.text_on && blinking_cells_;
  const bool cursor_shows = phase.cursor_on != shown_phase_.cursor_on && page_.cursor_shown;
  if (!news && !blink_shows && !cursor_shows) return;  // nothing new: no upload, no redraw

  const std::uint64_t change_count = runtime_.change_count();
  if (shown_change_count_ != change_count) {
    {
      auto lock = runtime_.lock_display();
      page_.copy_from(runtime_);
    }
    blinking_cells_ = page_.blinking_cells();
  }
  shown_change_count_ = change_count;
  shown_phase_ = phase;
  std::optional<ErrorBoxQuestion> question = box_.open_question();
  const bool box_changed = question.has_value() != box_question_.has_value() ||
                           (question && box_question_ && question->serial != box_question_->serial);
  if (box_changed) {
    box_question_ = std::move(question);
    box_answering_ = false;
    box_cells_.clear();
    if (box_question_) {
      if (hooks_.box_coming) hooks_.box_coming();
      box_layout_ = layout_error_box(*box_question_, page_.width / glyph_width, page_.height / glyph_height);
      box_cells_ = error_box_cells(box_layout_, box_question_->title);
    }
  }
  const FrameDamage damage = frame_.update(page_, phase, box_cells_);
  const FrameImage& image = frame_.image();
  // The window takes the size of the page once for each new size: a display too small for
  // it keeps the window it can give.
  if (!fullscreen_ && (asked_width_ != image.width || asked_height_ != image.height)) {
    asked_width_ = image.width;
    asked_height_ = image.height;
    glutReshapeWindow(image.width, image.height);
  }
  if (news) last_change_frame_ = now;
  if (!damage.empty()) {
    upload(damage);
    present(damage);
  } else {
    report_frame();  // the frame shown is already the state the program changed to
  }
  if (box_question_ && !box_answering_) open_box_to_keys();
}

// The box is on the screen. Keys the X server sent before it got there were typed for the
// program: they go to the program, and only the keys after them answer the box.
void Window::open_box_to_keys() {
  if (x_display_ != nullptr) {
    XSync(x_display_, False);
    take_break_keys();
    glutMainLoopEvent();
  }
  box_answering_ = true;
}

void Window::upload(const FrameDamage& damage) {
  const FrameImage& image = frame_.image();
  glBindTexture(GL_TEXTURE_2D, texture_);
  const int wanted_width = non_power_of_two_textures_ ? image.width : next_power_of_two(image.width);
  const int wanted_height = non_power_of_two_textures_ ? image.height : next_power_of_two(image.height);
  const bool new_texture = wanted_width != texture_width_ || wanted_height != texture_height_;
  if (new_texture) {
    texture_width_ = wanted_width;
    texture_height_ = wanted_height;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture_width_, texture_height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
  }
  if (damage.whole || new_texture) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    image.pixels.data());
    return;
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, image.width);
  for (const FrameDamage::RowSpan& span : damage.rows) {
    const PixelRect rect = span_pixels(span, image);
    if (rect.width <= 0 || rect.height <= 0) continue;
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    &image.pixels[static_cast<std::size_t>(rect.y * image.width + rect.x)]);
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// Shows the damaged part: drawn within it and copied to the screen alone where the GL can do
// that, else the whole window drawn and swapped.
void Window::present(const FrameDamage& damage) {
  const FrameImage& image = frame_.image();
  const FramePlacement where = placement();
  if (!damage.whole && copy_sub_buffer_ != nullptr && !size_known()) {
    glutPostRedisplay();  // drawn whole at the new size
    return report_frame();
  }
  if (damage.whole || copy_sub_buffer_ == nullptr || where.width <= 0 || where.height <= 0) {
    draw_frame();
    glutSwapBuffers();
    report_frame();
    return;
  }
  // One frame pixel more on each side covers what filtering blends in from a neighbour.
  const PixelRect rect = damage_bounds(damage, image);
  const long long fx0 = std::max(0, rect.x - 1), fy0 = std::max(0, rect.y - 1);
  const long long fx1 = std::min(image.width, rect.x + rect.width + 1);
  const long long fy1 = std::min(image.height, rect.y + rect.height + 1);
  const int x0 = std::max(0, where.x + static_cast<int>(fx0 * where.width / image.width));
  const int y0 = std::max(0, where.y + static_cast<int>(fy0 * where.height / image.height));
  const int x1 = std::min(window_width_,
                          where.x + static_cast<int>((fx1 * where.width + image.width - 1) / image.width));
  const int y1 = std::min(window_height_,
                          where.y + static_cast<int>((fy1 * where.height + image.height - 1) / image.height));
  if (x1 <= x0 || y1 <= y0) return report_frame();
  // OpenGL counts window rows from the bottom.
  glScissor(x0, window_height_ - y1, x1 - x0, y1 - y0);
  glEnable(GL_SCISSOR_TEST);
  draw_frame();
  glDisable(GL_SCISSOR_TEST);
  copy_sub_buffer_(x_display_, drawable_, x0, window_height_ - y1, x1 - x0, y1 - y0);
  report_frame();
}

// Whether the window still has the size the window thread knows: it may have changed since
// (full screen, a page of another size, the window manager), and the news come later. A
// part of a frame is put on the screen only at the size it was placed for.
bool Window::size_known() {
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (XGetGeometry(x_display_, drawable_, &root, &x, &y, &width, &height, &border, &depth) == 0) return false;
  if (static_cast<int>(width) == window_width_ && static_cast<int>(height) == window_height_) return true;
  window_width_ = static_cast<int>(width);
  window_height_ = static_cast<int>(height);
  return false;
}

void Window::report_frame() {
  if (hooks_.frame_shown && shown_change_count_) hooks_.frame_shown(*shown_change_count_);
}

FramePlacement Window::placement() const {
  const FrameImage& image = frame_.image();
  return place_frame(image.width, image.height, window_width_, window_height_, fullscreen_ && smoothing_);
}

// Exposed, resized or switched: the whole window again.
void Window::display() {
  draw_frame();
  glutSwapBuffers();
}

void Window::draw_frame() {
  const FrameImage& image = frame_.image();
  glViewport(0, 0, window_width_, window_height_);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (texture_width_ > 0) {
    const FramePlacement where = placement();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, window_width_, window_height_, 0);  // top-left origin, like the frame
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, texture_);
    const GLint filter = where.filter == ScaleFilter::linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    const float s = static_cast<float>(image.width) / static_cast<float>(texture_width_);
    const float t = static_cast<float>(image.height) / static_cast<float>(texture_height_);
    const auto x0 = static_cast<float>(where.x), y0 = static_cast<float>(where.y);
    const auto x1 = static_cast<float>(where.x + where.width), y1 = static_cast<float>(where.y + where.height);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0); glVertex2f(x0, y0);
    glTexCoord2f(s, 0); glVertex2f(x1, y0);
    glTexCoord2f(s, t); glVertex2f(x1, y1);
    glTexCoord2f(0, t); glVertex2f(x0, y1);
    glEnd();
  }
}

void Window::reshape(int width, int height) {
  window_width_ = width;
  window_height_ = height;
  glutPostRedisplay();
}

// X sends a key press to both connections in the order it happened: reading Pause and Break
// first keeps a Pause ahead of the key that ends it.
void Window::take_break_keys() {
  if (break_keys_)
    for (const TranslatedKey& key : break_keys_->take()) act(key);
}

void Window::keyboard(unsigned char byte) {
  take_break_keys();
  if (leaving_) return;
  const bool alt = (glutGetModifiers() & GLUT_ACTIVE_ALT) != 0;
  const TranslatedKey key = translate_character(byte, alt);
  if (box_answering_) {
    // The box is modal: only its answers, and what the runtime answers itself, count.
    if (key.action != KeyAction::queue) return act(key);
    if (const BoxAnswer answer = box_answer_for_key(byte); answer != BoxAnswer::none) answer_box(answer);
    return;
  }
  act(key);
}

void Window::special(int glut_key) {
  take_break_keys();
  if (leaving_) return;
  const TranslatedKey key = translate_special(glut_key, (glutGetModifiers() & GLUT_ACTIVE_ALT) != 0);
  if (box_answering_ && key.action == KeyAction::queue) return;
  act(key);
}

void Window::mouse(int button, int state, int x, int y) {
  if (!box_answering_ || button != GLUT_LEFT_BUTTON || state != GLUT_UP) return;
  int frame_x = 0, frame_y = 0;
  const FrameImage& image = frame_.image();
  if (!frame_point(placement(), image.width, image.height, x, y, frame_x, frame_y)) return;
  if (const BoxAnswer answer = box_answer_at(box_layout_, frame_x, frame_y); answer != BoxAnswer::none)
    answer_box(answer);
}

// The keys after the answer are the program's again, also those that arrive before the
// next frame takes the box away.
void Window::answer_box(BoxAnswer answer) {
  box_.answer(answer == BoxAnswer::yes);
  box_answering_ = false;
}

void Window::act(const TranslatedKey& key) {
  switch (key.action) {
    case KeyAction::ignore: return;
    case KeyAction::queue:
      runtime_.keys().push(key.key);
      return;
    case KeyAction::toggle_fullscreen: return toggle_fullscreen();
    case KeyAction::pause: return runtime_.keys().pause();
    case KeyAction::stop: return stop_program();
  }
}

void Window::stop_program() {
  runtime_.keys().request_stop();
  box_.close();
  leaving_ = true;
}

void Window::closed() {
  // freeglut destroys the window and returns from its loop after this.
  runtime_.keys().request_stop();
  box_.close();
  leaving_ = true;
}

void Window::toggle_fullscreen() {
  runtime_.toggle_fullscreen();
  apply_display_mode();
}

// Carries out what the display mode asks for: a request of the program, or Alt+Enter.
void Window::apply_display_mode() {
  const DisplayMode mode = runtime_.take_fullscreen_request();
  const bool wanted = mode.fullscreen, smoothing = mode.smoothing;
  if (smoothing != smoothing_) {
    smoothing_ = smoothing;
    glutPostRedisplay();
  }
  if (wanted == fullscreen_) return;
  fullscreen_ = wanted;
  if (wanted) {
    glutFullScreen();
  } else {
    glutLeaveFullScreen();
    const FrameImage& image = frame_.image();
    if (image.width > 0) {
      asked_width_ = image.width;
      asked_height_ = image.height;
      glutReshapeWindow(image.width, image.height);
    }
  }
  glutPostRedisplay();
}

}  // namespace

void serve_window(int& argc, char** argv, Runtime& runtime, ErrorBoxExchange& box, WindowWaker& waker,
                  const std::atomic<bool>& program_done, const WindowHooks& hooks) {
  glutInit(&argc, argv);
  // After glutInit: freeglut 3.4 takes a size from "-geometry +x+y" even when it gives only
  // a position. The window starts at the character screen's size wherever it is placed.
  glutInitWindowSize(640, 400);
  Window window(runtime, box, waker, program_done, hooks);
  active_window = &window;
  window.open();
  window.run();
  glutExit();  // closes the window, if it is still there, and the display
  active_window = nullptr;
}

}  // namespace screen
