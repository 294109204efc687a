#pragma once
// The 112 pictures of "Create SD Card"'s rendering as the renderer leaves them, files written and
// files linked to another, and the baseline's copies of them.
#include "platform/Paths.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace kx4::bench {

struct RenderedFile {
    std::filesystem::path file;      // as the renderer writes it
    std::filesystem::path copy;      // the baseline's file beside it
    std::vector<std::uint8_t> bytes; // its content, when it was written
    int linkedTo = -1;               // else the earlier file it is another name of
};

// SR0L00.BMP to SR2P15.BMP and the 16 previews as they are now on disk: a file that shares its
// inode with an earlier one counts as linked to it, the others with their bytes.
std::vector<RenderedFile> RenderedFiles(const Paths& paths);

// Bytes of the files written, not linked.
std::size_t WrittenBytes(const std::vector<RenderedFile>& files);

// The baseline's copies made the way the renderer makes its files, unflushed: each written file
// as a new file renamed into place, each link as a link renamed into place.
void WriteCopies(const std::vector<RenderedFile>& files);

// The files, or their copies, that exist.
void RemoveFiles(const std::vector<RenderedFile>& files, bool copies);

} // namespace kx4::bench
