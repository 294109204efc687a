#pragma once
// The temporary file of a safe write where the new contents are made: its name beside the target,
// the lock by which a save under way keeps it, and the removal of what a killed save left.
#include "data/FileIO.h"

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace kx4 {

// Where a write puts its file: the entry `name` of the open folder `dir`; `shown` names it in messages.
struct WriteSpot {
    int dir = -1;
    std::string name;
    std::string temp; // the name of the temporary file beside it
    std::filesystem::path shown;
};

inline constexpr const char* kSaveUnderWay = "another save of this file is under way; start again when it has finished";

// The temporary name for a write of the file `name`: a fixed short form that fits any file
// system's name limit, and by which a leftover is known.
std::string SaveTempLeaf(const std::string& name);

// Clears the way for the temporary file of a write: removes what a killed write of the same target
// left behind, and nothing else. A write under way holds a lock on its temporary file, which keeps
// it. Returns why the way is not clear, empty when it is.
std::string ClearTemp(const WriteSpot& at);

// The locked temporary file of a write, created with `mode` (less the umask); `named` tells whether
// it has the name `at.temp`; -1 with `why` and errno set on failure.
int OpenTemp(const WriteSpot& at, mode_t mode, const WriteOptions& options, bool& named, std::string& why);

// Gives an unnamed temporary file the name `at.temp`; why it could not, empty when it has it.
std::string NameTemp(int fd, const WriteSpot& at);

} // namespace kx4
