// Saves in class folders as schools set them up: locked folders, files of other users, names
// files kept elsewhere through a link, files with two names, and the leftovers of saves that a
// power cut cut short. Each save is made by the class account in a child process.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "screen/data_file.h"
#include "tests/support/recording_error_box.h"
#include "tests/support/school_folder.h"

namespace screen {
namespace {

namespace fs = std::filesystem;
using testing_support::Account;
using testing_support::class_account;
using testing_support::Classroom;
using testing_support::listing;
using testing_support::state_of;

// The names already in the file before each save. A file that still holds these bytes afterwards
// shows that the save never reached it.
const std::string old_names = "Alt\r\n";
// Two names, each ending in CR LF: the bytes the two print_to_file calls in save_names must leave
// in the file.
const std::string new_names = "Anna\r\nBen\r\n";

// Saves the two names into SCHUELER.DAT as the program does, in a program started afresh, and
// tells the error numbers of the boxes it showed.
std::string save_names(const fs::path& class_folder) {
  // The box is created before DataFiles, so every error box that the open, the prints and the
  // close raise is in box.numbers when the string is built.
  testing::RecordingErrorBox box;
  DataFiles files(class_folder);
  // Channel 1 is used by the two prints and the close that follow, and the file must read
  // new_names only after that close.
  files.open_file("SCHUELER.DAT", FileMode::writing, 1);
  files.print_to_file(1, "Anna", false, false, true);
  files.print_to_file(1, "Ben", false, false, true);
  files.close_file(1);
  std::string numbers;
  // Each number is followed by one space, so boxes 70, 52 and 52 give "70 52 52 ", and no box
  // gives the empty string that the cases compare with.
  for (const int number : box.numbers) numbers += std::to_string(number) + " ";
  return numbers;
}

// Every case that starts from an existing names file seeds it with old_names, with the owner,
// group and mode that case is about.
void put_names(const fs::path& file, uid_t owner, gid_t group, mode_t mode) {
  Classroom::put(file, old_names, owner, group, mode);
}

// One folder set-up: how it is built, who saves, and what the folders and the saved file must look
// like after the save.
struct FolderCase {
  const char* name;
  bool needs_root;  // files of other users can only be made by root
  // Takes descriptors that the set-up opens. The test closes them only after the save, so their
  // locks are held for the whole save.
  std::function<void(const Classroom&, std::vector<int>& held_locks)> set_up;
  // Called once to choose the account the save runs as, and again for a new file to get the uid
  // that file must have.
  std::function<Account()> runs_as;
  // Relative to the class folder, so "../gemeinsam/namen.txt" reaches the shared folder. It is
  // empty for the case whose save fails.
  fs::path saved;  // the file that gets the names, from the classroom's folders
  bool in_place;   // the same file written, not a new one put in its place
  std::vector<std::string> class_listing;
  std::vector<std::string> shared_listing;
  // Box numbers formatted as save_names formats them. A non-empty value ends the case after the
  // link and listing checks.
  std::string boxes;
};

TEST(SchoolFolderSaves, EachSetUpOfAClassFolder) {
  const uid_t me = class_account().uid;
  const gid_t my_group = class_account().gid;
  const auto in_class = [](const Classroom& room, const char* name) { return room.class_folder() / name; };
  const std::vector<FolderCase> cases = {
      {"an ordinary folder: a new file replaces the old one, with the old one's mode", false,
       [&](const Classroom& room, auto&) { put_names(in_class(room, "SCHUELER.DAT"), me, my_group, 0640); },
       class_account, "SCHUELER.DAT", false, {"SCHUELER.DAT"}, {}, ""},
      {"a folder locked by the administrator, its files writable for the class: written in place", false,
       [&](const Classroom& room, auto&) {
         // The folder at 0555 blocks new entries, while the file stays writable for the class
         // account, so the save can only write the existing file.
         put_names(in_class(room, "SCHUELER.DAT"), me, my_group, 0644);
         Classroom::own(room.class_folder(), testing_support::administrator().uid,
                        testing_support::administrator().gid, 0555);
       },
       class_account, "SCHUELER.DAT", true, {"SCHUELER.DAT"}, {}, ""},
      {"a locked folder without the file: it cannot be made, as the plain write says", false,
       [&](const Classroom& room, auto&) {
         // With no names file and a 0555 folder nothing can be created, so the case expects boxes
         // 70 52 52 and both folders empty.
         Classroom::own(room.class_folder(), testing_support::administrator().uid,
                        testing_support::administrator().gid, 0555);
       },
       class_account, "", false, {}, {}, "70 52 52 "},
      {"a file of a second teacher and the staff group, writable for the group: written in place", true,
       [&](const Classroom& room, auto&) {
         // The file belongs to another user, so a replacement made by the saver could not keep
         // that owner. The case expects the same inode.
         put_names(in_class(room, "SCHUELER.DAT"), testing_support::teacher_user, testing_support::staff_group,
                   0664);
       },
       class_account, "SCHUELER.DAT", true, {"SCHUELER.DAT"}, {}, ""},
      {"a file of the class account in another of its groups: replaced, the group kept", true,
       [&](const Classroom& room, auto&) {
         // The owner is the saver but the group is staff_group. The case expects a new inode that
         // still carries staff_group, which the gid check tests.
         put_names(in_class(room, "SCHUELER.DAT"), me, testing_support::staff_group, 0660);
       },
       class_account, "SCHUELER.DAT", false, {"SCHUELER.DAT"}, {}, ""},
      {"the program run with root rights over the class's file: replaced, the class still owns it", true,
       [&](const Classroom& room, auto&) { put_names(in_class(room, "SCHUELER.DAT"), me, my_group, 0644); },
       testing_support::administrator, "SCHUELER.DAT", false, {"SCHUELER.DAT"}, {}, ""},
      {"a file with a second name in the shared folder: written in place, both names show it", false,
       [&](const Classroom& room, auto&) {
         put_names(in_class(room, "SCHUELER.DAT"), me, my_group, 0644);
         // The hard link raises the link count to 2. Replacing the file would split the two names,
         // so the case expects the same inode and an unchanged link count.
         fs::create_hard_link(in_class(room, "SCHUELER.DAT"), room.shared_folder() / "namen.txt");
       },
       class_account, "../gemeinsam/namen.txt", true, {"SCHUELER.DAT"}, {"namen.txt"}, ""},
      {"a file with an access list that lets a second teacher write it: written in place, the list kept", false,
       [&](const Classroom& room, auto&) {
         put_names(in_class(room, "SCHUELER.DAT"), me, my_group, 0644);
         // Where access lists cannot be set, the case still runs. The before and after access
         // lists are then compared as state_of reports them.
         if (!Classroom::let_teacher_write(in_class(room, "SCHUELER.DAT"))) std::cout << "no access lists here\n";
       },
       class_account, "SCHUELER.DAT", true, {"SCHUELER.DAT"}, {}, ""},
      {"a names file in the shared folder, linked: the file there is replaced, the link stays", false,
       [&](const Classroom& room, auto&) {
         put_names(room.shared_folder() / "namen.txt", me, my_group, 0664);
         // A relative link target, resolved from the class folder. The link_to check after the
         // save shows that the link was not replaced by a plain file.
         fs::create_symlink("../gemeinsam/namen.txt", in_class(room, "SCHUELER.DAT"));
       },
       class_account, "../gemeinsam/namen.txt", false, {"SCHUELER.DAT"}, {"namen.txt"}, ""},
      {"a link to a names file not made yet: it is made there", false,
       [&](const Classroom& room, auto&) {
         // An absolute link to a missing file, so before.inode is 0 and only the new file's uid is
         // checked against the saver.
         fs::create_symlink(room.shared_folder() / "neu.txt", in_class(room, "SCHUELER.DAT"));
       },
       class_account, "../gemeinsam/neu.txt", false, {"SCHUELER.DAT"}, {"neu.txt"}, ""},
      {"leftovers of cut-short saves go at the start; a save under way and other files stay", false,
       [&](const Classroom& room, std::vector<int>& held_locks) {
         put_names(in_class(room, "SCHUELER.DAT"), me, my_group, 0644);
         // Of these, only Ab12Cd and the RECHNEN leftover are missing from the expected listing.
         // The locked Busy01, "kurz", ".backup" and NOTIZEN.TXT must all survive.
         for (const char* name : {".SCHUELER.DAT.zf-save-Ab12Cd", ".RECHNEN.DAT.zf-save-x9Y8z7",
                                  ".SCHUELER.DAT.zf-save-Busy01", ".SCHUELER.DAT.zf-save-kurz",
                                  ".SCHUELER.DAT.backup", "NOTIZEN.TXT"}) {
           Classroom::put(in_class(room, name), "An", me, my_group, 0600);
         }
         // Another copy of the program in the middle of a save holds its file locked.
         const int busy = ::open(in_class(room, ".SCHUELER.DAT.zf-save-Busy01").c_str(), O_RDONLY);
         ::flock(busy, LOCK_EX);
         // Kept open so the lock lasts through the save. The loop after run_as closes it.
         held_locks.push_back(busy);
       },
       class_account, "SCHUELER.DAT", false,
       {".SCHUELER.DAT.backup", ".SCHUELER.DAT.zf-save-Busy01", ".SCHUELER.DAT.zf-save-kurz", "NOTIZEN.TXT",
        "SCHUELER.DAT"},
       {}, ""},
      {"a leftover beside a linked names file goes when the file is first used; others there stay", false,
       [&](const Classroom& room, auto&) {
         put_names(room.shared_folder() / "namen.txt", me, my_group, 0644);
         // The expected shared listing drops this leftover, which is named for namen.txt, and
         // keeps the one for liste.txt.
         Classroom::put(room.shared_folder() / ".namen.txt.zf-save-Qw12Er", "An", me, my_group, 0600);
         Classroom::put(room.shared_folder() / ".liste.txt.zf-save-Qw12Er", "An", me, my_group, 0600);
         fs::create_symlink("../gemeinsam/namen.txt", in_class(room, "SCHUELER.DAT"));
       },
       class_account, "../gemeinsam/namen.txt", false, {"SCHUELER.DAT"},
       {".liste.txt.zf-save-Qw12Er", "namen.txt"}, ""},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needs_root && !testing_support::running_as_root()) {
      std::cout << "[  SKIPPED ] needs root to give files to other users: " << c.name << "\n";
      continue;
    }
    // A fresh Classroom for each case, so no set-up sees another case's files.
    Classroom room;
    std::vector<int> held_locks;
    c.set_up(room, held_locks);
    const fs::path saved = room.class_folder() / c.saved;
    // Taken before the save so the check after it can show that the name is still the same link,
    // or still no link.
    const auto link_before = state_of(room.class_folder() / "SCHUELER.DAT").link_to;
    // An inode of 0 here marks a names file that did not exist before the save.
    const auto before = state_of(saved);

    // The save runs under the case's account through run_as, each time with a new DataFiles.
    EXPECT_EQ(testing_support::run_as(c.runs_as(), [&] { return save_names(room.class_folder()); }), c.boxes);
    for (const int fd : held_locks) ::close(fd);

    EXPECT_EQ(state_of(room.class_folder() / "SCHUELER.DAT").link_to, link_before);
    EXPECT_EQ(listing(room.class_folder()), c.class_listing);
    EXPECT_EQ(listing(room.shared_folder()), c.shared_listing);
    // A failed save has no file to inspect, so only the listings are checked.
    if (!c.boxes.empty()) continue;
    const auto after = state_of(saved);
    EXPECT_EQ(after.bytes, new_names);
    // Read through the class folder's name, which follows any link, so both this name and the
    // saved file must hold new_names.
    EXPECT_EQ(state_of(room.class_folder() / "SCHUELER.DAT").bytes, new_names);
    if (before.inode == 0) {
      EXPECT_EQ(after.uid, c.runs_as().uid);  // a new file: the saver's, as the plain write makes it
      continue;
    }
    // in_place decides whether the inode must stay: kept for a write in place, changed for a
    // replacement.
    EXPECT_EQ(after.inode == before.inode, c.in_place);
    // Whichever way the file was written, the file afterwards must keep the owner, group, mode,
    // link count and access list it had before.
    EXPECT_EQ(after.uid, before.uid);
    EXPECT_EQ(after.gid, before.gid);
    EXPECT_EQ(after.mode, before.mode);
    EXPECT_EQ(after.links, before.links);
    EXPECT_EQ(after.access_list, before.access_list);
  }
}

// A program killed at any instant of its saves (a power cut, a kill) leaves each file whole, the
// old or the new, and whatever temporary file it left is gone once the program starts again.
TEST(SchoolFolderSaves, AProgramKilledInTheMiddleOfItsSavesLeavesWholeFilesAndNothingAfterTheNextStart) {
  Classroom room;
  std::string first, second;
  // Each line is " 1", 12 spaces and " 2 \r\n", 19 bytes, so 22 lines make 418 bytes. Odd saves
  // write 1 and 2, giving first, and even saves write 3 and 4, giving second.
  for (int line = 0; line < 22; ++line) {
    first += " 1" + std::string(12, ' ') + " 2 \r\n";
    second += " 3" + std::string(12, ' ') + " 4 \r\n";
  }
  Classroom::put(room.class_folder() / "STATISTI.DAT", first, ::getuid(), ::getgid(), 0644);
  int leftovers_seen = 0;
  // The kill delay grows from 2000 µs for kill 0 to 2000 + 1700 × 11 = 20700 µs for kill 11, so
  // the kills land at different points in the save loop.
  for (int kill = 0; kill < 12; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child saves in an endless loop and leaves only through the SIGKILL.
    if (child == 0) {
      DataFiles files(room.class_folder());
      for (int save = 0;; ++save) {
        files.open_file("STATISTI.DAT", FileMode::writing, 1);
        for (int line = 0; line < 22; ++line) {
          files.print_number_to_file(1, save % 2 == 0 ? 3 : 1, true, false);
          files.print_number_to_file(1, save % 2 == 0 ? 4 : 2, false, true);
        }
        files.close_file(1);
      }
    }
    ::usleep(static_cast<useconds_t>(2000 + 1700 * kill));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Read only after waitpid, so the killed child can no longer touch the file.
    const std::string bytes = state_of(room.class_folder() / "STATISTI.DAT").bytes;
    EXPECT_TRUE(bytes == first || bytes == second) << "after kill " << kill << ": " << bytes.size() << " bytes";
    // Counts the kills that left more than STATISTI.DAT behind. The count is only printed, not
    // checked.
    leftovers_seen += listing(room.class_folder()).size() > 1 ? 1 : 0;
    // Only constructing DataFiles happens here, so the construction alone must remove any leftover
    // for the listing check that follows.
    DataFiles started_again(room.class_folder());
    EXPECT_EQ(listing(room.class_folder()), std::vector<std::string>{"STATISTI.DAT"}) << "after kill " << kill;
  }
  std::cout << "kills that left a temporary file behind: " << leftovers_seen << " of 12\n";
}

}  // namespace
}  // namespace screen
