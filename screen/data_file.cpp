#include "data_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "number_text.h"
#include "runtime_error.h"

namespace screen {

namespace {

constexpr int highest_file_number = 255;
constexpr int print_zone_width = 14;
constexpr double largest_single = 3.402823466E+38;
constexpr char end_of_file_byte = 26;

bool is_line_end(char c) { return c == '\r' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The unread rest of a file opened for reading.
struct Cursor {
  std::string data;
  std::size_t pos = 0;

  bool at_end() const { return pos >= data.size(); }
  char peek() const { return data[pos]; }
  bool at(char c) const { return !at_end() && data[pos] == c; }
  bool at_digit() const { return !at_end() && is_digit(data[pos]); }

  void skip_blanks(bool tabs_too) {
    while (at(' ') || (tabs_too && at('\t'))) ++pos;
  }

  // Whatever is left of a field is junk; the field ends at a comma or a line end (and, for a
  // number, at a blank, after which blanks up to the separator belong to the field too).
  void skip_rest_of_field(bool blank_ends_field) {
    while (!at_end() && peek() != ',' && !is_line_end(peek()) &&
           !(blank_ends_field && peek() == ' ')) {
      ++pos;
    }
    if (blank_ends_field) skip_blanks(false);
  }

  // One comma, or one line end in any of the four forms written by the systems the class's
  // files may have passed through: CR LF, LF CR, CR or LF.
  void take_separator() {
    if (at(',')) {
      ++pos;
    } else if (at('\r')) {
      ++pos;
      if (at('\n')) ++pos;
    } else if (at('\n')) {
      ++pos;
      if (at('\r')) ++pos;
    }
  }

  // False at the end of the data. A field that does not begin like a number is 0.
  bool next_number(double& value) {
    skip_blanks(false);
    if (at_end()) return false;
    const std::size_t start = pos;
    std::size_t end = pos;
    auto digit_at = [&](std::size_t i) { return i < data.size() && is_digit(data[i]); };
    if (at('+') || at('-')) ++end;
    bool any_digit = false;
    while (digit_at(end)) ++end, any_digit = true;
    if (end < data.size() && data[end] == '.') {
      ++end;
      while (digit_at(end)) ++end, any_digit = true;
    }
    const bool exponent_mark =
        end < data.size() && std::string_view("EeDd").find(data[end]) != std::string_view::npos;
    if (any_digit && exponent_mark) {
      std::size_t exponent = end + 1;
      if (exponent < data.size() && (data[exponent] == '+' || data[exponent] == '-')) ++exponent;
      if (digit_at(exponent)) {
        end = exponent;
        while (digit_at(end)) ++end;
      }
    }
    value = any_digit ? parse_number(std::string_view(data).substr(start, end - start)) : 0.0;
    pos = any_digit ? end : start;
    skip_rest_of_field(true);
    take_separator();
    return true;
  }

  // False at the end of the data.
  bool next_name(std::string& name) {
    skip_blanks(true);
    if (at_end()) return false;
    if (at('"')) {
      const std::size_t start = pos + 1;
      std::size_t close = data.find('"', start);
      if (close == std::string::npos) close = data.size();
      name = data.substr(start, close - start);
      pos = close < data.size() ? close + 1 : close;
      skip_rest_of_field(false);
    } else {
      const std::size_t start = pos;
      skip_rest_of_field(false);
      std::size_t end = pos;
      while (end > start && (data[end - 1] == ' ' || data[end - 1] == '\t')) --end;
      name = data.substr(start, end - start);
    }
    take_separator();
    return true;
  }
};

int write_error_number(int error) { return error == ENOSPC ? disk_full : device_io_error; }

// 0, or the errno of the failed write.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

bool folder_exists(const std::filesystem::path& folder) {
  std::error_code ignored;
  return std::filesystem::is_directory(folder.empty() ? "." : folder, ignored);
}

std::filesystem::path folder_of(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// The file that a save of `path` goes to: `path` itself, or the last of the symbolic links that
// start there, which need not exist yet. Empty for a chain of links that does not end.
std::filesystem::path final_target(std::filesystem::path path) {
  constexpr int most_links = 40;  // as many as the system itself follows
  for (int link = 0; link < most_links; ++link) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::error_code error;
    const std::filesystem::path named = std::filesystem::read_symlink(path, error);
    if (error) return path;
    path = named.is_absolute() ? named : folder_of(path) / named;
  }
  return {};
}

// A save's temporary file is named after the file it replaces: ".BEREICHE.DAT.zf-save-" and six
// random letters or digits. The mark tells the program's own unfinished saves apart from
// anything else in a class folder, which a clean-up must never touch.
constexpr std::string_view temporary_mark = ".zf-save-";
constexpr std::size_t random_letters = 6;

std::string temporary_pattern(const std::filesystem::path& target) {
  std::string name = folder_of(target).string();
  name.append("/.").append(target.filename().string());
  name.append(temporary_mark).append(random_letters, 'X');
  return name;
}

// Whether `entry` is a temporary file of a save of `file`, or of any file when `file` is empty.
bool is_temporary_of(std::string_view entry, std::string_view file) {
  if (entry.size() <= 1 + temporary_mark.size() + random_letters || entry.front() != '.') return false;
  const std::string_view letters = entry.substr(entry.size() - random_letters);
  for (const char c : letters) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  const std::string_view before = entry.substr(1, entry.size() - 1 - random_letters);
  if (!before.ends_with(temporary_mark)) return false;
  const std::string_view named = before.substr(0, before.size() - temporary_mark.size());
  return file.empty() ? !named.empty() : named == file;
}

// Removes the temporary files that saves in `folder` left when the program was ended in the
// middle of them (a power cut, a kill). A save holds a lock on its temporary file while it
// runs, so the file of a save still under way in another copy of the program stays.
void remove_unfinished_saves(const std::filesystem::path& folder, std::string_view file) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
  if (error) return;
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (!is_temporary_of(name, file)) continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {};
    struct stat now {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) &&
        ::lstat(entry.path().c_str(), &now) == 0 && now.st_ino == opened.st_ino &&
        now.st_dev == opened.st_dev) {
      ::unlink(entry.path().c_str());
    }
    ::close(fd);
  }
}

// The permission bits that a file made in place would not get. Read without changing it where
// the system tells it, since setting it for a moment would touch every thread's new files.
mode_t creation_mask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("Umask:")) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

struct DataFiles::OpenFile {
  FileMode mode = FileMode::reading;
  Cursor input;

  int fd = -1;
  // A save through a temporary file renames it over `target` at the close. A save in place
  // (no temporary file) has emptied the data file itself and writes into it.
  std::filesystem::path temporary;
  std::filesystem::path target;
  bool write_failed = false;
  int column = 1;
};

namespace {

using OpenFile = DataFiles::OpenFile;

// The whole file is read at once: the files are tiny, and the program reads each one
// straight through right after opening it.
int open_for_reading(const std::filesystem::path& path, OpenFile& file) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    switch (errno) {
      case ENOENT: return folder_exists(folder_of(path)) ? file_not_found : path_not_found;
      case ENOTDIR: return path_not_found;
      case EACCES:
      case EPERM: return permission_denied;
      default: return device_io_error;
    }
  }
  struct stat info {};
  // A folder in the file's place opens on this system but cannot be read as a file.
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return permission_denied;
  }
  std::string data;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return device_io_error;
    }
    if (got == 0) break;
    data.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  const std::size_t end_mark = data.find(end_of_file_byte);
  if (end_mark != std::string::npos) data.resize(end_mark);
  file.mode = FileMode::reading;
  file.input.data = std::move(data);
  return 0;
}

// The plain write of a data file: the file is created or emptied and then written line by line.
int open_in_place(const std::filesystem::path& path, OpenFile& file) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? path_not_found : permission_denied;
  file.mode = FileMode::writing;
  file.fd = fd;
  file.target = path;
  return 0;
}

// A new file beside `target` that will replace it, locked while the save runs, with the
// owner, group and permission bits that `target` has (`existing`), or that a file made in
// place would get. -1 where the folder takes no new file or the new file cannot be given them.
int make_replacement(const std::filesystem::path& target, const struct stat* existing,
                     mode_t mask, std::string& name) {
  name = temporary_pattern(target);
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  ::flock(fd, LOCK_EX);  // a folder without locks only loses the guard of another copy's save
  struct stat made {};
  bool kept = ::fstat(fd, &made) == 0;
  if (kept && existing != nullptr &&
      (made.st_uid != existing->st_uid || made.st_gid != existing->st_gid)) {
    kept = ::fchown(fd, existing->st_uid, existing->st_gid) == 0;
  }
  const mode_t permissions = existing != nullptr ? existing->st_mode & 07777 : 0666 & ~mask;
  if (kept) kept = ::fchmod(fd, permissions) == 0;
  if (!kept) {
    ::close(fd);
    ::unlink(name.c_str());
    return -1;
  }
  return fd;
}

// A save writes a temporary file beside the data file and renames it over the data file at
// the close, so that a power cut or a kill at any instant leaves the old file or the new one,
// never half of one. Where that would change what the data file is, the save writes the
// file in place as the plain write does:
//   - the folder takes no new file (locked by an administrator, the files left writable);
//   - the file belongs to a user or group that the program cannot give its new file, which
//     would otherwise end up belonging to whoever saved last;
//   - the file has more than one hard link, whose other names would keep the old contents;
//   - the file carries an access list, which the new file would not have.
// A symbolic link is followed: the file it names gets the save, and the link stays a link.
// Permission is decided by the owner's write bit as well as by access(), since the drill may
// run with root rights, for which access() allows everything.
int open_for_writing(const std::filesystem::path& path, OpenFile& file, mode_t mask) {
  const std::filesystem::path target = final_target(path);
  if (target.empty()) return open_in_place(path, file);
  struct stat info {};
  const bool exists = ::stat(target.c_str(), &info) == 0;
  if (exists) {
    if (S_ISDIR(info.st_mode) || (::geteuid() == 0 && (info.st_mode & S_IWUSR) == 0) ||
        ::access(target.c_str(), W_OK) != 0) {
      return permission_denied;
    }
    if (!S_ISREG(info.st_mode) || info.st_nlink > 1 ||
        ::getxattr(target.c_str(), "system.posix_acl_access", nullptr, 0) >= 0) {
      return open_in_place(path, file);
    }
  } else if (errno == ENOTDIR) {
    return path_not_found;
  } else if (errno != ENOENT) {
    return permission_denied;
  }
  std::string name;
  const int fd = make_replacement(target, exists ? &info : nullptr, mask, name);
  if (fd < 0) return open_in_place(path, file);
  file.mode = FileMode::writing;
  file.fd = fd;
  file.temporary = name;
  file.target = target;
  return 0;
}

// Ends the use of a file; a save through a temporary file is made permanent only when
// `commit` and every write of it went through. Returns the error number of a failing
// commit, or 0.
int finish(OpenFile& file, bool commit) {
  if (file.mode == FileMode::reading) return 0;
  if (file.temporary.empty()) {
    // In place the file already holds what was written; flushing it is all that is left.
    int error = commit && ::fsync(file.fd) != 0 ? errno : 0;
    if (::close(file.fd) != 0 && error == 0 && commit) error = errno;
    return error == 0 ? 0 : write_error_number(error);
  }
  if (!commit || file.write_failed) {
    ::close(file.fd);
    ::unlink(file.temporary.c_str());
    return 0;
  }
  int error = 0;
  if (::fsync(file.fd) != 0) error = errno;
  if (error == 0 && ::rename(file.temporary.c_str(), file.target.c_str()) != 0) error = errno;
  ::close(file.fd);  // only now: the lock keeps a clean-up away until the rename is done
  if (error != 0) {
    ::unlink(file.temporary.c_str());
    return error == EACCES || error == EPERM || error == EISDIR || error == EROFS
               ? permission_denied
               : write_error_number(error);
  }
  // The new name must survive a power cut too. The file itself is already in place, so a
  // folder that refuses the flush is no failure of the save.
  const int folder = ::open(folder_of(file.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return 0;
}

}  // namespace

// The program starts here: whatever saves were cut short when it last ran are cleared away.
DataFiles::DataFiles(std::filesystem::path folder)
    : folder_(std::move(folder)), creation_mask_(creation_mask()) {
  remove_unfinished_saves(folder_, {});
}

// An orderly end calls close_all() first; whatever is still open here belongs to a program
// that was stopped, so its unfinished saves must not replace the old files.
DataFiles::~DataFiles() { abandon_all(); }

void DataFiles::open_file(std::string_view name, FileMode mode, int file_number) {
  if (file_number < 1 || file_number > highest_file_number) {
    raise_error(bad_file_name_or_number, "open_file");
    return;
  }
  int error = 0;
  if (auto open = open_.find(file_number); open != open_.end()) {
    error = finish(*open->second, true);
    open_.erase(open);
  }
  auto file = std::make_unique<OpenFile>();
  const std::filesystem::path path = folder_ / std::filesystem::path(std::string(name));
  // A data file kept elsewhere through a link may have unfinished saves beside it there.
  if (cleaned_.insert(std::string(name)).second) {
    const std::filesystem::path target = final_target(path);
    if (!target.empty()) remove_unfinished_saves(folder_of(target), target.filename().string());
  }
  const int open_error = mode == FileMode::reading ? open_for_reading(path, *file)
                                                   : open_for_writing(path, *file, creation_mask_);
  if (open_error == 0) {
    open_[file_number] = std::move(file);
  } else {
    error = open_error;
  }
  if (error != 0) raise_error(error, "open_file");
}

void DataFiles::read_file_number(int file_number, float& target) {
  auto open = open_.find(file_number);
  if (open == open_.end() || open->second->mode != FileMode::reading) {
    target = 0;
    raise_error(bad_file_name_or_number, "read_file_number");
    return;
  }
  double value = 0;
  if (!open->second->input.next_number(value)) {
    target = 0;
    raise_error(input_past_end_of_file, "read_file_number");
    return;
  }
  if (std::fabs(value) > largest_single) {
    target = 0;
    raise_error(overflow_error, "read_file_number");
    return;
  }
  target = to_single(value);
}

void DataFiles::read_file_string(int file_number, std::string& target) {
  auto open = open_.find(file_number);
  if (open == open_.end() || open->second->mode != FileMode::reading) {
    raise_error(bad_file_name_or_number, "read_file_string");
    return;
  }
  if (!open->second->input.next_name(target)) {
    target.clear();
    raise_error(input_past_end_of_file, "read_file_string");
  }
}

void DataFiles::print_to_file(int file_number, std::string_view item, bool blank_after,
                              bool next_zone, bool line_end) {
  auto open = open_.find(file_number);
  if (open == open_.end() || open->second->mode != FileMode::writing) {
    raise_error(bad_file_name_or_number, "print_to_file");
    return;
  }
  OpenFile& file = *open->second;
  std::string bytes(item);
  if (blank_after) bytes += ' ';
  if (next_zone) {
    bytes += ' ';
    while ((file.column + static_cast<int>(bytes.size()) - 1) % print_zone_width != 0) bytes += ' ';
  }
  file.column += static_cast<int>(bytes.size());
  if (line_end) {
    bytes += "\r\n";
    file.column = 1;
  }
  if (const int error = write_all(file.fd, bytes); error != 0) {
    file.write_failed = true;
    raise_error(write_error_number(error), "print_to_file");
  }
}

void DataFiles::print_number_to_file(int file_number, float value, bool next_zone,
                                     bool line_end) {
  print_to_file(file_number, format_number(value), true, next_zone, line_end);
}

void DataFiles::close_file(int file_number) {
  auto open = open_.find(file_number);
  if (open == open_.end()) return;
  std::unique_ptr<OpenFile> file = std::move(open->second);
  open_.erase(open);
  if (const int error = finish(*file, true); error != 0) raise_error(error, "close_file");
}

void DataFiles::close_all() {
  int first_error = 0;
  for (auto& [number, file] : open_) {
    const int error = finish(*file, true);
    if (first_error == 0) first_error = error;
  }
  open_.clear();
  if (first_error != 0) raise_error(first_error, "close_all");
}

void DataFiles::abandon_all() {
  for (auto& [number, file] : open_) finish(*file, false);
  open_.clear();
}

}  // namespace screen
