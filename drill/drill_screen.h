// The screen the class watches during a drill: one row per pupil with task, bar, wrong count
// and statistics, and on the right the panels for the verdict, the prompts and the class's
// points.
#pragma once

#include <cstddef>

#include "drill/class_data.h"

namespace drill {

// The rows of the table: pupil N stands on row N + 2; pupil 23 on the last row has no number,
// name or vertical lines.
inline constexpr int first_pupil_row_offset = 2;
inline constexpr int pupils_with_a_row = 23;
inline constexpr int named_pupils = 22;
inline constexpr int panel_column = 69;

// The pupil a pupil number serves (rounded, halves to even: 2.5 is pupil 2) and the row of
// that pupil, worked out from the unrounded number.
std::size_t pupil_index(float pupil_number);
float pupil_row(float pupil_number);

// Clears the screen and draws numbers, names, the two vertical lines, the statistics of every
// pupil with a row and the class panel. Resets `bar_width` and `current_pupil`.
void draw_drill_screen(ClassData& data);
// Row 10 of the prompt panel blanked, the heading and the "=" line.
void draw_drill_header();
// The eight counts of pupils 1 to `last_pupil`; ends with colour 15.
void draw_statistics(const ClassData& data, int last_pupil);
// Today's and the total class points with their labels.
void draw_class_panel(const ClassData& data);
// One more right (or wrong) answer in the statistics of pupil `pupil`, for the operation of
// that pupil's task. Nothing is drawn or saved.
void count_right_answer(ClassData& data, float pupil);
void count_wrong_answer(ClassData& data, float pupil);

}  // namespace drill
