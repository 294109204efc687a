/*
 * Picks the picture rows of a write, finds each row's source bitmap and drives the conversion run.
 * CompileAll walks the picture table in row order. Each chosen row is read from RawImages or
 * BMPImages, converted into the shared PicBuffers and written at its slot offset through the sink.
 * The configuration block follows, then the flush. Skipped rows and a cancel are recorded, while a
 * failed write ends the run at once.
 */
#include "sdcard/ConversionRun.h"

#include "sdcard/ConfigFinishing.h"
#include "sdcard/PictureTable.h"

#include <optional>

namespace kx4 {

// With GetScnRes 1 and GetLayout 2 the code is 1 + 1 + 3 = 5; a layout of 0 or below adds nothing.
int DispCodeOf(const modOrvel& m) { return m.GetScnRes() + 1 + (m.GetLayout() > 0 ? 3 : 0); }

bool RawMode(const modOrvel& m) { return m.GetSDFormat() != 0; }

bool RowSelected(int row, const CompileOptions& opt, bool raw)
{
    // A row of the panel's own display family is always written; any other row depends on
    // chkActiveOnly in Raw mode and on chkBuildBaseImage otherwise.
    if (PicFamilyOf(row) == opt.DispCode)
        return true;
    return raw ? opt.chkActiveOnly : opt.chkBuildBaseImage;
}

namespace {

// Standard pictures come from RawImages in Raw mode and in a base build.
bool FromRawImages(int row, const CompileOptions& opt, bool raw)
{
    return PicFamilyOf(row) == 0 && (raw || opt.chkBuildBaseImage);
}

} // namespace

std::filesystem::path SourceFile(int row, const Paths& paths, const CompileOptions& opt, bool raw)
{
    return FindNoCase(FromRawImages(row, opt, raw) ? paths.RawImagesDir() : paths.BMPImagesDir(), ImgName(row));
}

CompileResult CompileAll(modOrvel& m, const Paths& paths, const CompileOptions& opt, SectorSink& sink,
                         PicBuffers& buf, const CompileCallbacks& callbacks)
{
    CompileResult result;
    const bool raw = RawMode(m);
    auto status = [&](const std::string& text) {
        if (callbacks.showStatus)
            callbacks.showStatus(text);
    };

    // Each folder is read once, when a row first needs it: a look-up on the disk for each of the
    // 2,444 files of a base build costs more than reading the folder.
    std::optional<FolderNames> rawImages, bmpImages;
    // The reference points into one of the two optionals, which outlive the loop; the folder to
    // read is told apart by comparing the optional's address with rawImages.
    auto folder = [&](int row) -> const FolderNames& {
        std::optional<FolderNames>& f = FromRawImages(row, opt, raw) ? rawImages : bmpImages;
        if (!f)
            f.emplace(&f == &rawImages ? paths.RawImagesDir() : paths.BMPImagesDir());
        return *f;
    };
    for (int row = 0; row < kImgCount; ++row) {
        if (RowSelected(row, opt, raw)) {
            const std::filesystem::path file = folder(row).Find(ImgName(row));
            status(file.string());
            // A failed conversion or an oversized picture only skips the row, leaving its slot as
            // it was; a failed write returns before the configuration, so the sink is never
            // flushed.
            if (IoResult r = CompilePic(file, HasHeader(row), buf); !r) {
                result.skipped.push_back({row, file, r.message});
            } else if (PackedSize(buf.PicWordCount) > SlotSize(row)) {
                result.skipped.push_back({row, file,
                    Quoted(file) + ": the picture needs " + std::to_string(buf.PicWordCount * 2)
                        + " bytes, its slot holds " + std::to_string(SlotSize(row)) + "."});
            } else if (IoResult w = WritePic(buf, ImgOffset(row), sink); !w) {
                result.write = w;
                return result;
            } else {
                ++result.picturesWritten;
            }
        }
        // lastRow is set before rowDone runs, so a cancel after row 40 reports 40, and the break
        // still falls through to QVRBuild and WriteDat.
        result.lastRow = row;
        if (callbacks.rowDone && !callbacks.rowDone(row)) {
            result.cancelled = true;
            break;
        }
    }

    QVRBuild(m);
    status(std::string(kConfigDataText));
    if (IoResult w = WriteDat(m, sink); !w) {
        result.write = w;
        return result;
    }
    result.write = RunLong(callbacks, [&] { return sink.Flush(); });
    return result;
}

IoResult RunLong(const CompileCallbacks& callbacks, const std::function<IoResult()>& work)
{
    return callbacks.runLong ? callbacks.runLong(work) : work();
}

} // namespace kx4
