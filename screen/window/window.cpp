#include "window.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glu.h>
#include <GL/glx.h>

#include <chrono>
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

constexpr int frame_interval_ms = 33;  // about 30 frames a second
// After a key the program answers within microseconds; a look this soon after it shows the
// answer without waiting for the next regular frame.
constexpr int after_key_ms = 2;
constexpr int regular_tick = 0;
constexpr int extra_tick = 1;

int next_power_of_two(int value) {
  int power = 1;
  while (power < value) power *= 2;
  return power;
}

// Everything the window thread keeps. freeglut's callbacks are plain functions, so they find
// it through one pointer, set while the loop runs.
class Window {
 public:
  Window(Runtime& runtime, ErrorBoxExchange& box, const std::atomic<bool>& program_done,
         const WindowHooks& hooks)
      : runtime_(runtime), box_(box), program_done_(program_done), hooks_(hooks) {}

  void open();
  void tick(bool regular);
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
  bool box_open() const { return box_question_.has_value(); }
  FramePlacement placement() const;
  void upload();

  Runtime& runtime_;
  ErrorBoxExchange& box_;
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
  VisiblePage page_;
  FrameImage frame_;
  bool frame_to_report_ = false;

  // The window and OpenGL.
  bool non_power_of_two_textures_ = false;
  GLuint texture_ = 0;
  int texture_width_ = 0;
  int texture_height_ = 0;
  int window_width_ = 640;
  int window_height_ = 400;
  bool fullscreen_ = false;  // what the window is now
  bool smoothing_ = false;
};

Window* active_window = nullptr;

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
  if (Display* display = glXGetCurrentDisplay())
    break_keys_ = std::make_unique<BreakKeys>(DisplayString(display), facts.x_window);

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
  glutTimerFunc(0, [](int value) { active_window->tick(value == regular_tick); }, regular_tick);
  if (hooks_.opened) hooks_.opened(facts);
}

void Window::tick(bool regular) {
  if (leaving_) return;
  if (program_done_.load()) {
    leaving_ = true;
    glutLeaveMainLoop();
    return;
  }
  if (regular) glutTimerFunc(frame_interval_ms, [](int value) { active_window->tick(value == regular_tick); },
                             regular_tick);
  take_break_keys();
  if (leaving_) return;
  apply_display_mode();

  const std::uint64_t change_count = runtime_.change_count();
  const BlinkPhase phase = blink_phase_at(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_).count());
  std::optional<ErrorBoxQuestion> question = box_.open_question();
  const bool screen_changed = shown_change_count_ != change_count;
  const bool box_changed = question.has_value() != box_question_.has_value() ||
                           (question && box_question_ && question->title != box_question_->title);
  const bool blink_changed = phase != shown_phase_ && page_.blinks();
  if (!screen_changed && !box_changed && !blink_changed) return;  // nothing new: no upload, no redraw

  if (screen_changed) {
    auto lock = runtime_.lock_display();
    page_.copy_from(runtime_);
  }
  shown_change_count_ = change_count;
  shown_phase_ = phase;
  box_question_ = std::move(question);
  render_page(page_, phase, frame_);
  if (box_question_) {
    box_layout_ = layout_error_box(*box_question_, frame_.width / glyph_width, frame_.height / glyph_height);
    draw_error_box(frame_, box_layout_, box_question_->title);
  }
  if (!fullscreen_ && (window_width_ != frame_.width || window_height_ != frame_.height))
    glutReshapeWindow(frame_.width, frame_.height);
  upload();
  frame_to_report_ = true;
  glutPostRedisplay();
}

void Window::upload() {
  glBindTexture(GL_TEXTURE_2D, texture_);
  const int wanted_width = non_power_of_two_textures_ ? frame_.width : next_power_of_two(frame_.width);
  const int wanted_height = non_power_of_two_textures_ ? frame_.height : next_power_of_two(frame_.height);
  if (wanted_width != texture_width_ || wanted_height != texture_height_) {
    texture_width_ = wanted_width;
    texture_height_ = wanted_height;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture_width_, texture_height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
  }
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, frame_.width, frame_.height, GL_RGBA, GL_UNSIGNED_BYTE,
                  frame_.pixels.data());
}

FramePlacement Window::placement() const {
  return place_frame(frame_.width, frame_.height, window_width_, window_height_, fullscreen_ && smoothing_);
}

void Window::display() {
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
    const float s = static_cast<float>(frame_.width) / static_cast<float>(texture_width_);
    const float t = static_cast<float>(frame_.height) / static_cast<float>(texture_height_);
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
  glutSwapBuffers();
  if (frame_to_report_ && shown_change_count_) {
    frame_to_report_ = false;
    if (hooks_.frame_shown) hooks_.frame_shown(*shown_change_count_);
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
  if (box_open()) {
    // The box is modal: only its answers, and what the runtime answers itself, count.
    if (key.action != KeyAction::queue) return act(key);
    if (const BoxAnswer answer = box_answer_for_key(byte); answer != BoxAnswer::none)
      box_.answer(answer == BoxAnswer::yes);
    return;
  }
  act(key);
}

void Window::special(int glut_key) {
  take_break_keys();
  if (leaving_) return;
  const TranslatedKey key = translate_special(glut_key, (glutGetModifiers() & GLUT_ACTIVE_ALT) != 0);
  if (box_open() && key.action == KeyAction::queue) return;
  act(key);
}

void Window::mouse(int button, int state, int x, int y) {
  if (!box_open() || button != GLUT_LEFT_BUTTON || state != GLUT_UP) return;
  int frame_x = 0, frame_y = 0;
  if (!frame_point(placement(), frame_.width, frame_.height, x, y, frame_x, frame_y)) return;
  if (const BoxAnswer answer = box_answer_at(box_layout_, frame_x, frame_y); answer != BoxAnswer::none)
    box_.answer(answer == BoxAnswer::yes);
}

void Window::act(const TranslatedKey& key) {
  switch (key.action) {
    case KeyAction::ignore: return;
    case KeyAction::queue:
      runtime_.keys().push(key.key);
      glutTimerFunc(after_key_ms, [](int value) { active_window->tick(value == regular_tick); }, extra_tick);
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
  glutLeaveMainLoop();
}

void Window::closed() {
  // freeglut destroys the window and returns from its loop after this.
  runtime_.keys().request_stop();
  box_.close();
  leaving_ = true;
}

void Window::toggle_fullscreen() {
  {
    auto lock = runtime_.lock_display();
    DisplayMode& mode = runtime_.display_mode();
    mode.fullscreen = !mode.fullscreen;
    mode.fullscreen_pending = false;
  }
  apply_display_mode();
}

// Carries out what the display mode asks for: a request of the program, or Alt+Enter.
void Window::apply_display_mode() {
  bool wanted = false, smoothing = false;
  {
    auto lock = runtime_.lock_display();
    DisplayMode& mode = runtime_.display_mode();
    if (mode.fullscreen_pending) {
      mode.fullscreen = true;
      mode.fullscreen_pending = false;
    }
    wanted = mode.fullscreen;
    smoothing = mode.smoothing;
  }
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
    if (frame_.width > 0) glutReshapeWindow(frame_.width, frame_.height);
  }
  glutPostRedisplay();
}

}  // namespace

void serve_window(int& argc, char** argv, Runtime& runtime, ErrorBoxExchange& box,
                  const std::atomic<bool>& program_done, const WindowHooks& hooks) {
  glutInit(&argc, argv);
  // After glutInit: freeglut 3.4 takes a size from "-geometry +x+y" even when it gives only
  // a position. The window starts at the character screen's size wherever it is placed.
  glutInitWindowSize(640, 400);
  Window window(runtime, box, program_done, hooks);
  active_window = &window;
  window.open();
  glutMainLoop();
  active_window = nullptr;
}

}  // namespace screen
