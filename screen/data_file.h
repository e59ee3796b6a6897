// The class's data files: sequential text files by file number, read free-form and written
// line by line in print zones, relative to the program's own folder.
//
// Every line ends CR LF. A number is written as its number text and one blank; when several
// numbers share a line, each but the last is followed by one more blank and then blanks up to
// the next 14-column print zone (columns 1, 15, 29, ...). A name is written as its bytes.
//
// A save never leaves a half-written file where the folder allows it: writing goes into a
// temporary file beside the data file, which close_file flushes to disk and renames over the
// old file. When a write step of that save failed, or the program stops before the close, the
// temporary file is dropped and the old file stays whole. Where a new file would change what
// the data file is (a folder that takes no new files, a file of another owner, a file with
// several names or an access list), the file is emptied and written in place instead. A
// symbolic link is followed and stays. The temporary files of saves cut short by a power cut
// are removed when the program starts again, and beside a linked file when it is first used.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace screen {

enum class FileMode { reading, writing };

class DataFiles {
 public:
  explicit DataFiles(std::filesystem::path folder);
  ~DataFiles();
  DataFiles(const DataFiles&) = delete;
  DataFiles& operator=(const DataFiles&) = delete;

  // Reading: a missing file raises 53, a missing folder 76, a file that may not be read or a
  // folder in its place 70. Writing: the file is created or emptied; a file that may not be
  // written (for root: no owner write permission bit; a folder in its place; a new file in a
  // folder that may not be written) raises 70 and stays unchanged, a missing folder 76. A
  // file number already open is closed first; a number outside 1..255 raises 52.
  void open_file(std::string_view name, FileMode mode, int file_number);

  // Reads one number and always stores into target: the value read, or 0 when it fails
  // (52 no file open under the number, 62 end of file, 6 a value above 3.402823466E+38).
  void read_file_number(int file_number, float& target);

  // Reads one name: a quoted field, or the bytes up to the next comma or line end without
  // the blanks and tabs around them. 52 leaves the target unchanged; at the end of the file
  // the target becomes empty and 62 is raised.
  void read_file_string(int file_number, std::string& target);

  // Writes one item: its bytes, then one blank when blank_after, then (next_zone) one more
  // blank and blanks up to the next print zone, or (line_end) CR LF. No file open under the
  // number raises 52 and writes nothing.
  void print_to_file(int file_number, std::string_view item, bool blank_after, bool next_zone,
                     bool line_end);
  // A number item: its number text and the blank that follows every written number.
  void print_number_to_file(int file_number, float value, bool next_zone, bool line_end);

  // Closes the file; a save is made permanent here. A number that is not open is ignored.
  void close_file(int file_number);

  // The program ends in order: every open file is closed as by close_file.
  void close_all();
  // The program is stopped: files open for reading are closed, unfinished saves dropped.
  void abandon_all();

  struct OpenFile;

 private:
  std::filesystem::path folder_;
  unsigned creation_mask_;          // the permission bits a new file does not get
  std::set<std::string> cleaned_;   // names whose unfinished saves were looked for
  std::map<int, std::unique_ptr<OpenFile>> open_;
};

}  // namespace screen
