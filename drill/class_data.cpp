#include "drill/class_data.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/runtime.h"

namespace drill {

namespace {

using screen::FileMode;

// Every load and save goes through this one file number, so only one file is open at a time.
constexpr int data_file = 1;

constexpr std::string_view ranges_file = "BEREICHE.DAT";
constexpr std::string_view names_file = "SCHUELER.DAT";
constexpr std::string_view statistics_file = "STATISTI.DAT";
constexpr std::string_view switches_file = "RECHENAR.DAT";
constexpr std::string_view settings_file = "EINSTELL.DAT";
constexpr std::string_view class_total_file = "SUJAHR.DAT";
constexpr std::string_view daily_points_file = "RECHNEN.DAT";

constexpr int pupil_name_count = 25;

// A pupil's eight counts in the order of a STATISTI.DAT line.
constexpr std::array<float PupilStatistics::*, 8> statistics_counts = {
    &PupilStatistics::plus_right,  &PupilStatistics::plus_wrong,  &PupilStatistics::minus_right,
    &PupilStatistics::minus_wrong, &PupilStatistics::times_right, &PupilStatistics::times_wrong,
    &PupilStatistics::division_right, &PupilStatistics::division_wrong,
};

std::string place(std::string_view doing, std::string_view file, int line = 0) {
  std::string where = std::string(doing) + " " + std::string(file);
  if (line > 0) where += ", line " + std::to_string(line);
  return where;
}

// The open and the close are steps of their own: a file that cannot be opened still lets
// every read or write step run, and each of those fails with its own box.
void through_file(std::string_view name, FileMode mode, const std::function<void()>& steps) {
  screen::step(place("opening", name), [&] { screen::open_file(name, mode, data_file); });
  steps();
  screen::step(place("closing", name), [&] { screen::close_file(data_file); });
}

// One read step: a failing value ends the step and leaves the values after it untouched.
void read_numbers(std::string_view file, int step_number, const std::vector<float*>& targets) {
  screen::step(place("reading", file, step_number), [&] {
    for (float* target : targets) screen::read_file_number(data_file, *target);
  });
}

// One write step is one line; each number but the last goes on to the next print zone.
void write_numbers(std::string_view file, int line, const std::vector<float>& values) {
  screen::step(place("writing", file, line), [&] {
    std::size_t written = 0;
    for (const float value : values) {
      const bool last = ++written == values.size();
      screen::print_number_to_file(data_file, value, !last, last);
    }
  });
}

// The line entry lets a name hold a comma only between double quotes; written the same way
// it reads back whole, where a bare comma would end the name.
// A name whose first character after blanks is a double quote reads as a quoted field up to
// the next double quote, across line ends: without a closing quote it would swallow the
// names below it, so it gets one.
std::string name_as_written(const std::string& name) {
  if (name.find(',') != std::string::npos) return '"' + name + '"';
  const std::size_t first = name.find_first_not_of(" \t");
  if (first != std::string::npos && name[first] == '"' && name.find('"', first + 1) == std::string::npos)
    return name + '"';
  return name;
}

void save_daily_points(const ClassData& data) {
  through_file(daily_points_file, FileMode::writing, [&] {
    const int records = static_cast<int>(screen::nearest_integer(data.points_record_count));
    for (int pupil = 1; pupil <= records; ++pupil)
      write_numbers(daily_points_file, pupil, {data.day[pupil].points});
    write_numbers(daily_points_file, records + 1, {data.class_today});
  });
}

void save_class_total(const ClassData& data) {
  through_file(class_total_file, FileMode::writing,
               [&] { write_numbers(class_total_file, 1, {data.class_total}); });
}

void save_statistics(const ClassData& data) {
  through_file(statistics_file, FileMode::writing, [&] {
    for (int pupil = 1; pupil <= data.edition->statistics_pupil_count; ++pupil) {
      std::vector<float> counts;
      for (const auto count : statistics_counts) counts.push_back(data.statistics[pupil].*count);
      write_numbers(statistics_file, pupil, counts);
    }
  });
}

}  // namespace

void load_class_data(ClassData& data) {
  through_file(ranges_file, FileMode::reading, [&] {
    for (int row = first_range_row; row <= last_range_row; ++row)
      read_numbers(ranges_file, row - first_range_row + 1, {&data.range_table[row]});
  });

  through_file(names_file, FileMode::reading, [&] {
    for (int pupil = 1; pupil <= pupil_name_count; ++pupil)
      screen::step(place("reading", names_file, pupil),
                   [&] { screen::read_file_string(data_file, data.names[pupil]); });
  });

  through_file(statistics_file, FileMode::reading, [&] {
    for (int pupil = 1; pupil <= data.edition->statistics_pupil_count; ++pupil) {
      std::vector<float*> counts;
      for (const auto count : statistics_counts) counts.push_back(&(data.statistics[pupil].*count));
      read_numbers(statistics_file, pupil, counts);
    }
  });

  through_file(switches_file, FileMode::reading, [&] {
    OperationSwitches& on = data.switches;
    int step_number = 0;
    for (float* target : {&on.addition_on, &on.subtraction_on, &on.multiplication_on, &on.division_on})
      read_numbers(switches_file, ++step_number, {target});
  });

  through_file(settings_file, FileMode::reading, [&] {
    FurtherSettings& s = data.settings;
    std::vector<float*> values = {&s.stats_right_colour, &s.stats_wrong_colour, &s.show_wrong_count};
    if (data.edition->six_value_settings)
      values.insert(values.end(), {&s.carry_free_addition, &s.borrow_free_subtraction, &s.smoothing});
    read_numbers(settings_file, 1, values);
  });

  through_file(class_total_file, FileMode::reading,
               [&] { read_numbers(class_total_file, 1, {&data.class_total}); });
}

void save_range_table(const ClassData& data) {
  through_file(ranges_file, FileMode::writing, [&] {
    for (int row = first_range_row; row <= last_range_row; ++row)
      write_numbers(ranges_file, row - first_range_row + 1, {data.range_table[row]});
  });
}

void save_drill_results(const ClassData& data) {
  save_daily_points(data);
  save_class_total(data);
  save_statistics(data);
}

void save_pupil_names(const ClassData& data) {
  through_file(names_file, FileMode::writing, [&] {
    for (int pupil = 1; pupil <= pupil_name_count; ++pupil)
      screen::step(place("writing", names_file, pupil), [&] {
        screen::print_to_file(data_file, name_as_written(data.names[pupil]), false, false, true);
      });
  });
}

void save_operation_switches(const ClassData& data) {
  const OperationSwitches& on = data.switches;
  through_file(switches_file, FileMode::writing, [&] {
    write_numbers(switches_file, 1, {on.addition_on, on.subtraction_on, on.multiplication_on, on.division_on});
  });
}

void save_further_settings(const ClassData& data) {
  const FurtherSettings& s = data.settings;
  through_file(settings_file, FileMode::writing, [&] {
    write_numbers(settings_file, 1, {s.stats_right_colour, s.stats_wrong_colour});
    write_numbers(settings_file, 2, {s.show_wrong_count});
    if (!data.edition->six_value_settings) return;
    write_numbers(settings_file, 3, {s.carry_free_addition});
    write_numbers(settings_file, 4, {s.borrow_free_subtraction});
    write_numbers(settings_file, 5, {s.smoothing});
  });
}

}  // namespace drill
