// The number-range editor: the teacher sets the bounds from which tasks are drawn, with the
// left and right arrow keys, by a step that grows with the value.
#pragma once

#include <vector>

#include "drill/screens.h"

namespace drill {

// The amount one Right or Left press adds to or takes from a value.
float step_for_value(float value);

// Keeps every "to" at or above its "from", caps the bounds, keeps the subtrahend at or below
// the lowest minuend and both divisor bounds at 1 or more. The corrections run in a fixed
// order, each on what the earlier ones left: a "to" rises to its "from" before both are
// capped, and negative values become 0 only after all of that.
void clamp_ranges(std::vector<float>& range_table);

}  // namespace drill
