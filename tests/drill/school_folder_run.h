// A whole program run by the class account over its first lesson, in class folders as schools
// set them up: every screen that saves is visited once, so all seven data files are written.
// What a set-up may not change is checked against the same keys in an ordinary folder: the
// boxes shown and the bytes saved; and afterwards where each file's bytes went, whether the
// file was replaced or written in place, its owner, group and mode, and the folders' listings.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "drill/edition.h"
#include "drill/first_lesson.h"
#include "drill/screens.h"
#include "screen/headless_backend.h"
#include "tests/support/run_headless.h"
#include "tests/support/school_folder.h"

namespace drill_testing {

namespace school {

namespace fs = std::filesystem;
using testing_support::Account;
using testing_support::Classroom;

inline const std::vector<std::string> data_file_names = {"BEREICHE.DAT", "SCHUELER.DAT", "STATISTI.DAT",
                                                         "RECHENAR.DAT", "EINSTELL.DAT", "SUJAHR.DAT",
                                                         "RECHNEN.DAT"};

// Through every screen that saves: the pupil list with a name, the operation screen, the further
// settings, a drill with one answer and out through the range editor, then the program's end.
inline screen::KeyScript every_save(const drill::Edition& edition) {
  screen::KeyScript keys;
  const auto menu_entry = [&] {
    if (edition.start_picture) keys.enter();
  };
  menu_entry();
  keys.down(3).enter().enter().line("Anna").down(24).enter();
  menu_entry();
  keys.down(2).enter().enter();
  menu_entry();
  keys.down(5).enter();
  for (int question = 0; question < (edition.six_value_settings ? 5 : 2); ++question) keys.line("j");
  menu_entry();
  keys.enter().line("1").line("7").enter().line("4182").enter();
  menu_entry();
  keys.down(6).enter().enter();
  return keys;
}

// What a run showed: the boxes, how it ended.
inline std::string outcome(const testing_support::RunResult& run) {
  std::string said = "boxes:";
  for (const int number : run.box_numbers()) said.append(" ").append(std::to_string(number));
  if (run.script_ran_out) {
    said.append("; the keys ran out");
  } else {
    said.append("; ended with ").append(std::to_string(run.exit_code));
  }
  return said;
}

struct FolderSetUp {
  const char* name;
  bool needs_root;  // files of other users can only be made by root
  // Puts the class's files into the classroom as this set-up has them.
  std::function<void(const Classroom&, const std::map<std::string, std::string>& files)> set_up;
  std::function<Account()> runs_as;
  bool in_place;  // the files written themselves, not replaced by new ones
  // Where a data file's bytes are kept, from the class folder.
  std::function<fs::path(const std::string& name)> kept_at = [](const std::string& name) { return name; };
  std::vector<std::string> leftovers = {};  // files that the start must remove from the class folder
};

inline void put_all(const Classroom& room, const std::map<std::string, std::string>& files, uid_t owner,
                    gid_t group, mode_t mode) {
  for (const auto& [name, bytes] : files) Classroom::put(room.class_folder() / name, bytes, owner, group, mode);
}

inline std::vector<FolderSetUp> folder_set_ups() {
  using testing_support::administrator;
  using testing_support::class_account;
  const uid_t me = class_account().uid;
  const gid_t my_group = class_account().gid;
  return {
      {"an ordinary folder of the class account", false,
       [=](const Classroom& room, const auto& files) { put_all(room, files, me, my_group, 0644); }, class_account,
       false},
      {"a folder locked by the administrator, its files writable for the class", false,
       [=](const Classroom& room, const auto& files) {
         put_all(room, files, me, my_group, 0644);
         Classroom::own(room.class_folder(), administrator().uid, administrator().gid, 0555);
       },
       class_account, true},
      {"the names file kept in a shared folder through a link", false,
       [=](const Classroom& room, const auto& files) {
         put_all(room, files, me, my_group, 0644);
         fs::remove(room.class_folder() / "SCHUELER.DAT");
         Classroom::put(room.shared_folder() / "namen.txt", files.at("SCHUELER.DAT"), me, my_group, 0664);
         fs::create_symlink("../gemeinsam/namen.txt", room.class_folder() / "SCHUELER.DAT");
       },
       class_account, false,
       [](const std::string& name) {
         return name == "SCHUELER.DAT" ? fs::path("../gemeinsam/namen.txt") : fs::path(name);
       }},
      {"files of a second teacher and the staff group, writable for the group", true,
       [=](const Classroom& room, const auto& files) {
         put_all(room, files, testing_support::teacher_user, testing_support::staff_group, 0664);
       },
       class_account, true},
      {"files with a second name in a shared folder", false,
       [=](const Classroom& room, const auto& files) {
         put_all(room, files, me, my_group, 0644);
         for (const auto& [name, bytes] : files)
           fs::create_hard_link(room.class_folder() / name, room.shared_folder() / name);
       },
       class_account, true},
      {"files with an access list that lets a second teacher write them", false,
       [=](const Classroom& room, const auto& files) {
         put_all(room, files, me, my_group, 0644);
         for (const auto& [name, bytes] : files) Classroom::let_teacher_write(room.class_folder() / name);
       },
       class_account, true},
      {"leftovers of saves cut short by a power cut, beside a teacher's own files", false,
       [=](const Classroom& room, const auto& files) {
         put_all(room, files, me, my_group, 0644);
         for (const char* name : {".SCHUELER.DAT.zf-save-Ab12Cd", ".STATISTI.DAT.zf-save-0x9Y8z", "NOTIZEN.TXT",
                                  ".SCHUELER.DAT.alt"}) {
           Classroom::put(room.class_folder() / name, " 1", me, my_group, 0600);
         }
       },
       class_account, false, [](const std::string& name) { return name; },
       {".SCHUELER.DAT.zf-save-Ab12Cd", ".STATISTI.DAT.zf-save-0x9Y8z"}},
      {"the program run once with root rights over the class's files", true,
       [=](const Classroom& room, const auto& files) { put_all(room, files, me, my_group, 0644); }, administrator,
       false},
  };
}

// Runs `edition` with `keys` over its first lesson in every set-up and checks each one.
inline void run_in_every_folder_set_up(const drill::Edition& edition, const std::function<void()>& program) {
  const auto keys = every_save(edition);
  auto lesson = testing_support::run_headless([&] { drill::write_first_lesson(edition); });
  std::map<std::string, std::string> files;
  for (const std::string& name : data_file_names) files[name] = lesson.file(name).value_or("");

  testing_support::HeadlessSetup reference_setup;
  reference_setup.keys = keys;
  reference_setup.files = files;
  reference_setup.program_name = edition.program_name;
  const auto reference = testing_support::run_headless(program, reference_setup);
  for (const int number : reference.box_numbers()) EXPECT_EQ(number, screen::invalid_handle);  // no picture
  EXPECT_EQ(reference.exit_code, 0);
  EXPECT_FALSE(reference.script_ran_out);
  EXPECT_NE(reference.file("SCHUELER.DAT")->find("Anna"), std::string::npos);

  for (const FolderSetUp& c : folder_set_ups()) {
    SCOPED_TRACE(c.name);
    if (c.needs_root && !testing_support::running_as_root()) {
      std::cout << "[  SKIPPED ] needs root to give files to other users: " << c.name << "\n";
      continue;
    }
    Classroom room;
    c.set_up(room, files);
    std::map<std::string, testing_support::FileState> before;
    std::map<std::string, testing_support::HeldFile> held;
    for (const std::string& name : data_file_names) {
      before[name] = testing_support::state_of(room.class_folder() / c.kept_at(name));
      held.emplace(name, room.class_folder() / c.kept_at(name));
    }
    auto class_listing = testing_support::listing(room.class_folder());
    std::erase_if(class_listing, [&](const std::string& name) {
      return std::find(c.leftovers.begin(), c.leftovers.end(), name) != c.leftovers.end();
    });
    const auto shared_listing = testing_support::listing(room.shared_folder());
    const auto link_before = testing_support::state_of(room.class_folder() / "SCHUELER.DAT").link_to;

    testing_support::HeadlessSetup setup;
    setup.keys = keys;
    setup.program_name = edition.program_name;
    EXPECT_EQ(testing_support::run_as(c.runs_as(),
                                      [&] {
                                        auto run = testing_support::run_headless_in(
                                            std::move(room.class_folder_for_child()), program, setup);
                                        run.folder.release();
                                        return outcome(run);
                                      }),
              outcome(reference));

    EXPECT_EQ(testing_support::listing(room.class_folder()), class_listing);
    EXPECT_EQ(testing_support::listing(room.shared_folder()), shared_listing);
    EXPECT_EQ(testing_support::state_of(room.class_folder() / "SCHUELER.DAT").link_to, link_before);
    for (const std::string& name : data_file_names) {
      SCOPED_TRACE(name);
      const auto after = testing_support::state_of(room.class_folder() / c.kept_at(name));
      EXPECT_EQ(after.bytes, reference.file(name));
      EXPECT_EQ(held.at(name).is_behind(room.class_folder() / c.kept_at(name)), c.in_place);
      EXPECT_EQ(after.uid, before[name].uid);
      EXPECT_EQ(after.gid, before[name].gid);
      EXPECT_EQ(after.mode, before[name].mode);
      EXPECT_EQ(after.links, before[name].links);
      EXPECT_EQ(after.access_list, before[name].access_list);
    }
  }
}

}  // namespace school

}  // namespace drill_testing
