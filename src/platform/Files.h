#pragma once

#include "lines/LineList.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// File operations on paths as the program builds them (see hostPath). Reads and writes
// that fail throw StepError naming the path as the user is shown it (shownPath: the host
// path, one separator throughout); the operations that a step may let fail silently (copy, delete, create folder) return whether they worked.
namespace tarvelon::platform {

std::string readBytes(const std::string& path);  // "Cannot open file "X"."
lines::LineList readLines(const std::string& path);

// Written whole: into a temporary file beside the target, then renamed over it, so a
// failed write leaves an existing file as it was. "Cannot create file "X"."
void writeBytes(const std::string& path, std::string_view bytes);
void writeLines(const std::string& path, const lines::LineList& list);  // CR LF after every line

bool copyFile(const std::string& from, const std::string& to);  // replaces the target
// copyFile for a file the user cannot lose (an archive of theirs replaced or backed
// up): the new file is forced to the disk before it is renamed over the target and the
// folder after, so a crash or power loss leaves either the old file or the new one.
bool copyFileDurably(const std::string& from, const std::string& to);
bool deleteFile(const std::string& path);
bool createFolder(const std::string& path);  // false if it exists or fails
void enterFolder(const std::string& path);   // current folder; "I/O error: cannot enter folder "X"."
std::string currentFolder();                 // host form, ends with a separator
// For a step that works inside a folder without making it the current one: the same
// error as enterFolder when path is no folder that could be entered.
void requireFolder(const std::string& path);

bool fileExists(const std::string& path);  // plain files only
bool folderExists(const std::string& path);
// Whether both paths name one existing file or folder, however each is spelled or
// linked; false when either does not exist.
bool sameFile(const std::string& a, const std::string& b);
// Whether two folders are one. Dialogs and the program spell folders differently
// (separators, letter case): the file system decides where it can, else the spelling
// with "/" taken as "\" and letter case ignored.
bool sameFolder(const std::string& a, const std::string& b);
// Whether path lies in folder or in a folder below it, however each is spelled or
// linked; neither needs to exist yet.
bool isInsideFolder(const std::string& path, const std::string& folder);
// Modification time in nanoseconds since an arbitrary epoch; 0 when there is no file.
long long fileTime(const std::string& path);

// Names (without folder) of the plain files of folder whose names match mask ("*" and
// "?", letter case ignored as on Windows), sorted by name.
// "I/O error: cannot open folder "X"." when the folder cannot be read.
std::vector<std::string> listFiles(const std::string& folder, std::string_view mask);

bool matchesMask(std::string_view name, std::string_view mask);

// Whether both name plain files of the same bytes.
bool sameContents(const std::string& a, const std::string& b);
// Whether path lies inside folder (not folder itself), links resolved.
bool liesBelow(const std::string& path, const std::string& folder);
// Removes a folder with everything in it; a link in it is removed, never followed.
// True when nothing of that name is left (also when there was none).
bool removeFolder(const std::string& path);

namespace testing {
// Makes every following writeBytes fail after creating its temporary file, as on a
// full disk, while set. Tests only.
void setWritesFail(bool fail);
}  // namespace testing

}  // namespace tarvelon::platform
