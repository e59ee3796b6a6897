// Build tool: writes the data files of a new class into a folder, with the program's own
// saves (in the layouts of the named program's edition), for the run command's first lesson.
//
//   make_first_lesson zahlenflitzer|zahlenflitzer2 FOLDER
#include <filesystem>
#include <iostream>
#include <string>

#include "drill/first_lesson.h"
#include "screen/headless_backend.h"
#include "screen/runtime.h"
#include "second_edition/edition.h"

int main(int argc, char** argv) {
  const std::string program = argc == 3 ? argv[1] : "";
  if (program != "zahlenflitzer" && program != "zahlenflitzer2") {
    std::cerr << "usage: make_first_lesson zahlenflitzer|zahlenflitzer2 FOLDER\n";
    return 2;
  }
  const drill::Edition& edition =
      program == "zahlenflitzer" ? drill::first_edition() : second_edition::edition();
  const std::filesystem::path folder = argv[2];
  std::filesystem::create_directories(folder);
  // No keys are needed, and an error box is answered No, which stops the saves at once.
  screen::HeadlessBackend backend(screen::KeyScript(), {}, false, 0.0);
  screen::Runtime runtime(backend, "make_first_lesson", folder);
  runtime.run([&] { drill::write_first_lesson(edition); });
  if (backend.boxes().empty()) return 0;
  const screen::BoxRecord& box = backend.boxes().front();
  std::cerr << "make_first_lesson: " << box.title << ": " << box.text << "\n";
  return 1;
}
