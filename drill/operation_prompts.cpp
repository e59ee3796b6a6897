#include <array>
#include <string>
#include <string_view>

#include "drill/operation_switches.h"
#include "drill/screens.h"
#include "screen/runtime.h"

namespace drill {

namespace {

// Twenty characters each, so that "0=nein,1=ja" begins in the same column in all four.
constexpr std::array<std::string_view, 4> questions = {
    "Addition 0=nein,1=ja",
    "Subtr.   0=nein,1=ja",
    "Multipl. 0=nein,1=ja",
    "Division 0=nein,1=ja",
};
constexpr int prompt_row = 22;
constexpr int prompt_column = 55;

}  // namespace

// Whatever number is typed is stored as it is (2, 0.5, -1 ...; an empty entry gives 0): task
// generation counts every value but 0 as on. Only columns 55 to 77 are blanked afterwards.
void ask_operation_prompts(ClassData& data) {
  for (std::size_t i = 0; i < questions.size(); ++i) {
    screen::move_cursor(prompt_row, prompt_column);
    screen::print_text(questions[i]);
    screen::print_text("? ");
    screen::input_line(data.switches.*switches_in_order[i]);
    screen::move_cursor(prompt_row, prompt_column);
    screen::print_text(std::string(23, ' '), screen::with_line_end);
  }
}

}  // namespace drill
