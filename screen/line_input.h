// The rules of the line entry, apart from the keys and the screen: which entries a text or a
// number may hold while they are typed, and what they store.
#pragma once

#include <string>
#include <string_view>

namespace screen {

// A number entry may hold what can still become a number within single precision: an
// optional sign, digits with at most one point, and after a digit an exponent letter (E, D,
// either case) with an optional sign and digits.
bool acceptable_number_entry(std::string_view entry);
// The value a number entry stores: empty (or digitless) gives 0.
float number_entry_value(std::string_view entry);

// A text entry refuses a comma outside a quoted part; a double quote typed first opens a
// quoted part that ends at the next double quote.
bool acceptable_text_entry(std::string_view entry);
// The text a text entry stores: as typed, blanks included, without the two quotes of a
// quoted part.
std::string text_entry_value(std::string_view entry);

}  // namespace screen
