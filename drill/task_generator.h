// A pupil's new task: an operation and its operands drawn within the number ranges, the
// expected result kept in the pupil's task, the task text and the green bar in the pupil's row.
#pragma once

#include "drill/class_data.h"

namespace drill {

// Draws a new task for pupil `pupil` (its row is that of the pupil number rounded) and shows
// it with the pupil's bar.
void generate_task(ClassData& data, float pupil);
// The green bar at the cursor: one cell a point; a pupil in the goal starts from 0 points.
void draw_points_bar(ClassData& data, float pupil);
// A second addend whose every digit keeps its column of the sum at 9 or below.
void carry_free_addend(ClassData& data);
// A subtrahend whose every digit is at most the minuend's digit above it.
void borrow_free_subtrahend(ClassData& data);

}  // namespace drill
