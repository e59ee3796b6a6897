// Class folders as a school's computer has them: set up by an administrator for a class
// account, with files of other users, links to a shared drive and what a power cut left. The
// tests run as root in CI, and root may write everywhere, so what the class account may not do
// is tried in a child process that runs as the class account.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/run_headless.h"

namespace testing_support {

// Accounts by number alone: none of them needs to exist by name on the machine.
struct Account {
  uid_t uid = 0;
  gid_t gid = 0;
  std::vector<gid_t> groups;  // the further groups it belongs to
};

inline constexpr uid_t class_user = 47001;    // the account the class logs in with
inline constexpr uid_t teacher_user = 47002;  // a second teacher
inline constexpr gid_t class_group = 47001;
inline constexpr gid_t teacher_group = 47002;
inline constexpr gid_t staff_group = 47010;   // shared by the class account and the teachers

// The class account as root can make it; anyone else runs the tests as themselves.
Account class_account();
Account administrator();

bool running_as_root();

// Runs `body` in a child process as `account` (when this process is root; otherwise as the
// current user) and gives back what it returned, or what went wrong with the child. The child
// ends at once afterwards, so nothing of the test's own objects is torn down twice.
std::string run_as(const Account& account, const std::function<std::string()>& body);

// A classroom in a temporary folder: the class folder (the program's own) and a folder
// elsewhere on the same disk ("gemeinsam", a shared drive or another class's folder).
class Classroom {
 public:
  Classroom();
  ~Classroom();
  Classroom(const Classroom&) = delete;
  Classroom& operator=(const Classroom&) = delete;

  const std::filesystem::path& class_folder() const { return class_folder_.path(); }
  const std::filesystem::path& shared_folder() const { return shared_folder_; }
  // Handed to the program run in a child; the child never gives it back.
  TempFolder& class_folder_for_child() { return class_folder_; }

  // Writes a file, owned by `owner` and `group` with `mode` (owner and group as root only).
  static void put(const std::filesystem::path& file, const std::string& bytes, uid_t owner, gid_t group,
                  mode_t mode);
  static void own(const std::filesystem::path& path, uid_t owner, gid_t group, mode_t mode);
  // Lets a second teacher write the file through an access list (setfacl -m u:TEACHER:rw);
  // false where the disk keeps no access lists.
  static bool let_teacher_write(const std::filesystem::path& file);

 private:
  TempFolder room_;
  std::filesystem::path shared_folder_;
  TempFolder class_folder_;
};

// A file as the tests look at it afterwards: the name itself (a link stays a link) and the
// file the name leads to.
struct FileState {
  std::optional<std::filesystem::path> link_to;  // what a symbolic link names
  std::string bytes;
  ino_t inode = 0;
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;
  nlink_t links = 0;
  std::string access_list;  // as the system stores it; empty without one
};
FileState state_of(const std::filesystem::path& file);

// A file held open, so that its inode cannot be reused by a file made later: whether a name
// still leads to it tells a file written in place from one replaced by a new file.
class HeldFile {
 public:
  explicit HeldFile(const std::filesystem::path& file);
  ~HeldFile();
  HeldFile(HeldFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  HeldFile& operator=(HeldFile&&) = delete;
  bool is_behind(const std::filesystem::path& name) const;

 private:
  int fd_;
};

// The names in a folder, hidden ones too, sorted.
std::vector<std::string> listing(const std::filesystem::path& folder);

}  // namespace testing_support
