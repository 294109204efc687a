/*
 * Lists the renderer's card bitmaps and previews as found on disk, telling written files from hard
 * links by device and inode, and lets the baseline write the same set beside them.
 */
#include "bench/support/RenderedFiles.h"

#include "bench/support/MoveBytes.h"
#include "bench/support/PairedBench.h"
#include "designer/render/Renderer.h"

#include <map>
#include <sys/stat.h>
#include <utility>

namespace kx4::bench {
namespace fs = std::filesystem;

std::vector<RenderedFile> RenderedFiles(const Paths& paths)
{
    std::vector<fs::path> names;
    for (int iRes = 0; iRes < 3; ++iRes)
        for (const bool portrait : {false, true})
            for (int s = 0; s < kScreenCount; ++s)
                names.push_back(paths.BMPImagesDir() / CardBitmapName(iRes, portrait, s));
    for (int s = 0; s < kScreenCount; ++s)
        names.push_back(paths.PreviewDir() / PreviewName(s));
    std::vector<RenderedFile> files;
    std::map<std::pair<dev_t, ino_t>, int> seen;
    for (const auto& name : names) {
        RenderedFile f;
        f.file = name;
        f.copy = BaselineCopy(name);
        struct stat st {};
        if (::stat(name.c_str(), &st) != 0)
            Die("the renderer did not write " + name.string());
        // The first name with a given device and inode records its own index; later names sharing
        // them get that index, so linkedTo always points earlier.
        const auto [at, first] = seen.try_emplace({st.st_dev, st.st_ino}, static_cast<int>(files.size()));
        // ReadAll may leave the buffer larger than the file, so it is cut to the returned size.
        if (first)
            f.bytes.resize(ReadAll(name, f.bytes));
        else
            f.linkedTo = at->second;
        files.push_back(std::move(f));
    }
    return files;
}

std::size_t WrittenBytes(const std::vector<RenderedFile>& files)
{
    std::size_t n = 0;
    for (const RenderedFile& f : files)
        n += f.bytes.size();
    return n;
}

void WriteCopies(const std::vector<RenderedFile>& files)
{
    for (const RenderedFile& f : files) {
        // The linked copy already exists, because its index is earlier in the list and was handled
        // first.
        if (f.linkedTo < 0)
            WriteNewFile(f.copy, f.bytes, false);
        else
            LinkNewFile(files[static_cast<std::size_t>(f.linkedTo)].copy, f.copy);
    }
}

void RemoveFiles(const std::vector<RenderedFile>& files, bool copies)
{
    std::vector<fs::path> gone;
    for (const RenderedFile& f : files)
        gone.push_back(copies ? f.copy : f.file);
    RemoveAll(gone);
}

} // namespace kx4::bench
