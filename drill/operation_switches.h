// The four operation switches in the order in which the operation screen lists them (rows 4
// to 7) and the drill's prompts ask for them.
#pragma once

#include <array>

#include "drill/class_data.h"

namespace drill {

inline constexpr std::array<float OperationSwitches::*, 4> switches_in_order = {
    &OperationSwitches::addition_on,
    &OperationSwitches::subtraction_on,
    &OperationSwitches::multiplication_on,
    &OperationSwitches::division_on,
};

}  // namespace drill
