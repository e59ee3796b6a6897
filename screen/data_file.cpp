#include "data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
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

}  // namespace

struct DataFiles::OpenFile {
  FileMode mode = FileMode::reading;
  Cursor input;

  int fd = -1;
  std::filesystem::path temporary;
  std::filesystem::path target;
  mode_t permissions = 0644;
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

// The old file stays untouched until the close renames the finished temporary file over it.
// Permission is decided by the owner's write bit as well as by access(), since the drill may
// run with root rights, for which access() allows everything.
int open_for_writing(const std::filesystem::path& path, OpenFile& file) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode) || (info.st_mode & S_IWUSR) == 0 ||
        ::access(path.c_str(), W_OK) != 0) {
      return permission_denied;
    }
    file.permissions = info.st_mode & 07777;
  } else if (errno == ENOTDIR) {
    return path_not_found;
  } else if (errno != ENOENT) {
    return permission_denied;
  }
  std::string name = (folder_of(path) / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? path_not_found : permission_denied;
  file.mode = FileMode::writing;
  file.fd = fd;
  file.temporary = name;
  file.target = path;
  return 0;
}

// Ends the use of a file; a save is made permanent only when `commit` and every write of it
// went through. Returns the error number of a failing commit, or 0.
int finish(OpenFile& file, bool commit) {
  if (file.mode == FileMode::reading) return 0;
  if (!commit || file.write_failed) {
    ::close(file.fd);
    ::unlink(file.temporary.c_str());
    return 0;
  }
  int error = 0;
  if (::fsync(file.fd) != 0 || ::fchmod(file.fd, file.permissions) != 0) error = errno;
  if (::close(file.fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
    error = errno;
    if (error == EACCES || error == EPERM || error == EISDIR || error == EROFS) {
      ::unlink(file.temporary.c_str());
      return permission_denied;
    }
  }
  if (error != 0) {
    ::unlink(file.temporary.c_str());
    return write_error_number(error);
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

DataFiles::DataFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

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
  const int open_error =
      mode == FileMode::reading ? open_for_reading(path, *file) : open_for_writing(path, *file);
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
