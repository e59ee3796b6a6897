/*
 * Helpers for permission tests. Accounts are given only by number, and a forked child runs a body
 * under another account and reports back through a pipe. A classroom of temporary folders is given
 * chosen owners and modes. Readers capture a file's link target, inode, owner, mode, links, access
 * list and bytes for later comparison. Owners change only when the process is root; otherwise
 * every account is the current user and only modes change.
 */
#include "school_folder.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

namespace fs = std::filesystem;

namespace {
// The extended attribute that holds a file's POSIX access list on Linux.
constexpr const char* access_list_name = "system.posix_acl_access";
}  // namespace

Account class_account() {
  // Without root no other account can be taken, so the class account is the current user with no
  // further groups.
  if (!running_as_root()) return {::getuid(), ::getgid(), {}};
  return {class_user, class_group, {staff_group}};
}

Account administrator() { return {::getuid(), ::getgid(), {}}; }

bool running_as_root() { return ::geteuid() == 0; }

std::string run_as(const Account& account, const std::function<std::string()>& body) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return "no pipe to the child";
  const pid_t child = ::fork();
  if (child < 0) return "no child";
  if (child == 0) {
    ::close(pipe_ends[0]);
    int status = 0;
    std::string said;
    // The order is groups, then group, then user, because after setuid the process could no longer
    // change them. An account with uid 0, or a parent that is not root, runs the body as the
    // current identity.
    if (running_as_root() && account.uid != 0 &&
        (::setgroups(account.groups.size(), account.groups.data()) != 0 || ::setgid(account.gid) != 0 ||
         ::setuid(account.uid) != 0)) {
      said = "cannot become the account";
      status = 2;
    } else {
      try {
        said = body();
      } catch (...) {
        said = "the child threw";
        status = 3;
      }
    }
    // write may take fewer bytes than asked, so it loops; a failed write stops the loop, and the
    // parent gets what got through.
    for (std::size_t done = 0; done < said.size();) {
      const ssize_t written = ::write(pipe_ends[1], said.data() + done, said.size() - done);
      if (written <= 0) break;
      done += static_cast<std::size_t>(written);
    }
    ::_exit(status);
  }
  ::close(pipe_ends[1]);
  std::string said;
  char buffer[4096];
  // The loop reads until end of file and retries on EINTR; any other error ends the reading with
  // what arrived so far.
  for (;;) {
    const ssize_t got = ::read(pipe_ends[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    said.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe_ends[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status)) return "the child was killed by signal " + std::to_string(WTERMSIG(status));
  // A nonzero exit is added to the message, for example "cannot become the account (exit 2)".
  if (WEXITSTATUS(status) != 0) return said.append(" (exit ").append(std::to_string(WEXITSTATUS(status))) + ")";
  return said;
}

// room_ is declared first, so it exists before the shared folder's path is built from it;
// class_folder_ is a second temporary folder made inside the room.
Classroom::Classroom() : shared_folder_(room_.path() / "gemeinsam"), class_folder_(room_.path()) {
  fs::create_directory(shared_folder_);
  // The accounts of the tests must get through the room to their folders.
  fs::permissions(room_.path(), fs::perms(0755));
  own(shared_folder_, class_account().uid, class_account().gid, 0755);
  own(class_folder(), class_account().uid, class_account().gid, 0755);
}

Classroom::~Classroom() = default;

void Classroom::put(const fs::path& file, const std::string& bytes, uid_t owner, gid_t group, mode_t mode) {
  // The temporary stream is closed at the end of the statement, before the owner and mode are set.
  std::ofstream(file, std::ios::binary) << bytes;
  own(file, owner, group, mode);
}

void Classroom::own(const fs::path& path, uid_t owner, gid_t group, mode_t mode) {
  // lchown changes a symbolic link itself, but chmod follows it, so for a link the target's mode
  // changes.
  if (running_as_root() && ::lchown(path.c_str(), owner, group) != 0) throw std::runtime_error("lchown");
  if (::chmod(path.c_str(), mode) != 0) throw std::runtime_error("chmod");
}

bool Classroom::let_teacher_write(const fs::path& file) {
  // The stored form: a version, then entries of a tag, permission bits and an id, sorted by tag.
  struct Entry {
    std::uint16_t tag;
    std::uint16_t permissions;
    std::uint32_t id;
  };
  constexpr std::uint32_t version = 2, no_id = ~0u;
  constexpr std::uint16_t owner = 0x01, user = 0x02, group = 0x04, mask = 0x10, others = 0x20;
  // Owner rw, the teacher rw, group r, mask rw so that the teacher's rw takes effect, and others
  // r.
  const Entry entries[] = {{owner, 6, no_id}, {user, 6, teacher_user}, {group, 4, no_id}, {mask, 6, no_id},
                           {others, 4, no_id}};
  // The value is the version word followed by five 8-byte entries: 4 + 40 = 44 bytes.
  std::string value(reinterpret_cast<const char*>(&version), sizeof version);
  value.append(reinterpret_cast<const char*>(entries), sizeof entries);
  return ::setxattr(file.c_str(), access_list_name, value.data(), value.size(), 0) == 0;
}

FileState state_of(const fs::path& file) {
  FileState state;
  std::error_code error;
  // The link's own target is read first. stat then follows the link, so the remaining fields
  // describe the file it leads to; a dangling or missing name keeps zeros there.
  if (fs::is_symlink(fs::symlink_status(file, error))) state.link_to = fs::read_symlink(file, error);
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return state;
  state.inode = info.st_ino;
  state.uid = info.st_uid;
  state.gid = info.st_gid;
  // Permission bits plus setuid, setgid and sticky; the type bits are dropped.
  state.mode = info.st_mode & 07777;
  state.links = info.st_nlink;
  if (!S_ISREG(info.st_mode)) return state;
  char list[256];
  // An access list longer than 256 bytes fails here, just like a missing one, and leaves
  // access_list empty.
  const ssize_t size = ::getxattr(file.c_str(), access_list_name, list, sizeof list);
  if (size > 0) state.access_list.assign(list, static_cast<std::size_t>(size));
  std::ifstream in(file, std::ios::binary);
  state.bytes.assign(std::istreambuf_iterator<char>(in), {});
  return state;
}

// A file that cannot be opened leaves fd_ at -1, and is_behind is then false for every name.
HeldFile::HeldFile(const fs::path& file) : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {}

HeldFile::~HeldFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool HeldFile::is_behind(const fs::path& name) const {
  struct stat held {};
  struct stat named {};
  // Only inode and device together identify a file.
  return fd_ >= 0 && ::fstat(fd_, &held) == 0 && ::stat(name.c_str(), &named) == 0 &&
         held.st_ino == named.st_ino && held.st_dev == named.st_dev;
}

std::vector<std::string> listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testing_support
