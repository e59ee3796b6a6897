// The class a teacher finds ready after installing: the data files of a new class, made by
// the build with the program's own saves, so that the first start reads every file without
// an error box.
#pragma once

#include "drill/class_data.h"

namespace drill {

// A new class: number ranges for a second or third school year, every operation on, the
// statistics and the wrong counts shown, smoothing on, no carry-free or borrow-free tasks,
// no names and a class total of 0.
void set_first_lesson(ClassData& data);

// Writes all seven data files of a new class into the program's folder, in the layouts of
// `edition`. Runs as a program's main routine (it needs the runtime's files).
void write_first_lesson(const Edition& edition);

}  // namespace drill
