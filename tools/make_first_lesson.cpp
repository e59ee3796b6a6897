// Build tool: writes the data files of a new class into a folder, with the program's own
// saves, for the run command's first lesson.
//
//   make_first_lesson FOLDER
#include <filesystem>
#include <iostream>

#include "drill/first_lesson.h"
#include "screen/headless_backend.h"
#include "screen/runtime.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_first_lesson FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  // No keys are needed, and an error box is answered No, which stops the saves at once.
  screen::HeadlessBackend backend(screen::KeyScript(), {}, false, 0.0);
  screen::Runtime runtime(backend, "make_first_lesson", folder);
  runtime.run(drill::write_first_lesson);
  if (backend.boxes().empty()) return 0;
  const screen::BoxRecord& box = backend.boxes().front();
  std::cerr << "make_first_lesson: " << box.title << ": " << box.text << "\n";
  return 1;
}
