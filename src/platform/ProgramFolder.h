#pragma once

#include <string>
#include <string_view>

namespace tarvelon::platform {

// The folder of the running program file, with a final separator ("\" on Windows,
// "/" elsewhere).
std::string executableFolder();

// A folder of this install, given relative to the running program's folder as the
// install layout places it ("../share/tarvelon/"; "" for the program's own folder),
// with a final separator.
std::string installFolder(std::string_view relative);

// Where the archive tools and the batch runner are installed: beside the program in a
// portable folder, its libexec/tarvelon/ in the system layout. Found from the running
// program's own place only, never from PATH or the working folder: both may hold
// anything of that name.
std::string toolFolder();

// The user's own data folder for Tarvelon with a final separator: $XDG_DATA_HOME/tarvelon/
// when XDG_DATA_HOME is an absolute path, else $HOME/.local/share/tarvelon/. Empty
// without an absolute HOME, and on Windows, where the program folder is always the
// program's own (its command interpreter finds the archive tools only there).
std::string userDataFolder();

// Whether the running user owns folder and may write into it. A folder that others own
// is theirs to work in: two users in one program folder would overwrite each other's
// batch and state files, and the lock file of one run would keep the other's out.
bool ownsWritableFolder(const std::string& folder);

// Creates folder, and any missing folder above it, open to this user only. True when
// the folder exists afterwards.
bool makePrivateFolder(const std::string& folder);

// Whether folder exists and another user owns it (never on Windows).
bool ownedByAnotherUser(const std::string& folder);

}  // namespace tarvelon::platform
