/*
 * Runs one write to an SD card from start to end. A Flow holds references to the design, paths,
 * prompts, drive list, system and request, and turns the request into CompileOptions and callbacks
 * that forward to the WriterView. Run asks for confirmation, locks the window and takes the SFC
 * path or the Raw path. SFC builds the image file, copies it onto the card's file system and adds
 * a backup; Raw writes the pictures straight onto the device after a boot-record check. Every end
 * is shown to the user and returned as a WriteEnd, and an end that reached the card deletes the
 * screen bitmaps.
 */
#include "sdcard/WriteFlow.h"

#include "platform/Files.h"
#include "platform/Prompts.h"
#include "sdcard/CardFiles.h"
#include "sdcard/RawDeviceSink.h"
#include "sdcard/SfcImage.h"

#include <array>

namespace kx4 {
namespace fs = std::filesystem;

namespace {

constexpr const char* kWriteData = "Write Data";
constexpr const char* kWriteError = "Write Error";
constexpr const char* kCopyText = "Copy SD Card Image.....Please Wait.....";
// Skipped pictures listed by name in the warning; the rest are counted.
constexpr std::size_t kSkippedListed = 8;

class Flow {
public:
    Flow(modOrvel& m, const Paths& paths, Prompts& prompts, const DriveScan& listed, const CardSystem& system,
         const WriteRequest& request, WriterView& view)
        : m_(m), paths_(paths), prompts_(prompts), listed_(listed), system_(system), req_(request), view_(view)
    {
        opt_.DispCode = req_.DispCode;
        opt_.chkActiveOnly = req_.chkActiveOnly;
        // A base build only exists in SFC mode; in Raw mode the check box is ignored.
        opt_.chkBuildBaseImage = !RawMode(m_) && req_.baseBuild;
        callbacks_.showStatus = [this](const std::string& text) { view_.ShowStatus(text); };
        callbacks_.rowDone = [this](int row) { return view_.RowDone(row); };
        // The core image copy and the flushes of a card take seconds: the window keeps painting.
        callbacks_.runLong = [this](const std::function<IoResult()>& work) { return view_.RunResponsive(work); };
    }

    WriteEnd Run()
    {
        if (req_.bitmapsDeleted) {
            prompts_.Message(MsgIcon::Exclamation, kWriteData,
                             "The screen pictures of this design were deleted after the last write.\n"
                             "Use \"Create SD Card\" again to write the card once more.",
                             MsgButtons::Ok);
            // Returns before Lock, so the window is never locked for this refusal.
            return WriteEnd::NotStarted;
        }
        if (!Confirm())
            return WriteEnd::NotStarted;

        view_.Lock();
        WriteEnd end = WriteEnd::Refused;
        // Disk 0 is refused after Lock, so the window is still unlocked again below.
        if (req_.PhysDrive < 1) {
            prompts_.Message(MsgIcon::Critical, kWriteError, "Writing to physical disk 0 not allowed.\nWrite canceled.",
                             MsgButtons::Ok);
        } else {
            end = RawMode(m_) ? WriteRaw() : WriteSfc();
        }
        // An initialized card skips Unlock and the bitmap deletion, since the window is closed
        // next.
        if (end == WriteEnd::Initialized)
            return end; // the window closes
        view_.Unlock();
        if (DeletesScreenBitmaps(end))
            DeleteScreenBitmaps(paths_);
        return end;
    }

private:
    std::string Letter() const { return std::string(1, req_.DriveLetter); }
    // Null when the system has no disk service; FindCardFolder then mounts nothing.
    DiskService* Disks() const { return system_.nodes.service.get(); }

    bool Confirm()
    {
        const bool raw = RawMode(m_);
        // Raw, drive E, physical drive 2 gives "This action will permanently erase data on drive
        // E:", then "and all logical drives on physical drive: 2", then the question.
        const std::string text = std::string("This action will permanently ") + (raw ? "erase" : "alter") +
                                 " data on drive " + Letter() + ":\n" + (raw ? "and all logical drives" : "and logical drives") +
                                 " on physical drive: " + std::to_string(req_.PhysDrive) + "\nDo you want to continue?";
        if (prompts_.Message(MsgIcon::Question, kWriteData, text, MsgButtons::YesNo) == MsgAnswer::Yes)
            return true;
        prompts_.Message(MsgIcon::None, kWriteData, "Action Canceled", MsgButtons::Ok);
        return false;
    }

    WriteEnd Fail(const IoResult& r)
    {
        prompts_.Message(MsgIcon::Critical, kWriteError, r.message, MsgButtons::Ok);
        return WriteEnd::Failed;
    }

    WriteEnd WriteSfc()
    {
        FolderHandle card;
        if (IoResult r = FindCardFolder(listed_, req_.DriveLetter, system_.mountRoot, card, Disks()); !r) {
            prompts_.Message(MsgIcon::Critical, kWriteError, r.message, MsgButtons::Ok);
            // Refused rather than Failed: nothing has been written yet.
            return WriteEnd::Refused;
        }
        // A base build starts from an empty image, so it needs no core image.
        if (!opt_.chkBuildBaseImage && !PathExists(paths_.CoreImageFile())) {
            prompts_.Message(MsgIcon::Critical, kWriteError,
                             "Core image file missing.\n" + paths_.CoreImageFile().string(), MsgButtons::Ok);
            return WriteEnd::Refused;
        }

        PicBuffers buf;
        const CompileResult run = WriteSfcImage(m_, paths_, opt_, buf, callbacks_);
        // Cancel has no meaning once the pictures are written.
        view_.HideCancel();
        if (!run.write)
            return Fail(run.write);
        // A base build replaces the core image only when every picture is in the new image.
        if (opt_.chkBuildBaseImage && run.Complete()) {
            if (IoResult r = view_.RunResponsive([&] { return CopyFileTo(paths_.SDImageFile(), paths_.CoreImageFile()); }); !r)
                return Fail(r);
        }

        view_.ShowStatus(kCopyText);
        // The card may have been taken out while the pictures were written.
        if (IoResult r = FindCardFolder(listed_, req_.DriveLetter, system_.mountRoot, card, Disks()); !r)
            return Fail(r);
        const std::optional<std::uint64_t> room = system_.freeBytes ? system_.freeBytes(card) : std::nullopt;
        // Even a cancelled run's image is copied onto the card before Stopped is shown.
        if (IoResult r = view_.RunResponsive([&] { return CopyImageOntoCard(paths_.SDImageFile(), card, room); }); !r)
            return Fail(r);
        if (run.cancelled)
            return Stopped();
        BackupResult backup;
        (void)view_.RunResponsive([&] {
            backup = WriteCardBackup(m_, paths_, card);
            return IoResult::Ok();
        });
        if (!backup.write) {
            // The card works: say so, so that a failed backup is not taken for a failed card.
            prompts_.Message(MsgIcon::Critical, kWriteError,
                             backup.write.message + "\nThe image itself was written onto the card; only the backup "
                                                    "of the design is missing or incomplete.",
                             MsgButtons::Ok);
            // Failed is not among the ends that delete the screen bitmaps, although the image is
            // on the card.
            return WriteEnd::Failed;
        }
        return Finished(run, backup.notCopied);
    }

    WriteEnd WriteRaw()
    {
        // The card is unmounted before the device is opened for writing.
        RawDisk disk(listed_, system_.nodes);
        // Nothing is written to a mounted card; the desktop's disk service unmounts it where it can.
        if (IoResult r = UnmountCard(listed_, req_.PhysDrive, Disks()); !r)
            return Fail(r);
        // One open serves the boot-record check and the write: through the disk service, every
        // open may ask the user for a password.
        std::array<std::uint8_t, kRawSectorSize> SectorBuf{};
        if (IoResult r = disk.OpenPhysWrite(req_.PhysDrive); !r)
            return Fail(r);
        if (IoResult r = disk.ReadSector(0, SectorBuf); !r)
            return Fail(r);

        // Bytes 510 and 511 hold the boot-record signature 0x55 0xAA. A card that carries it is
        // only wiped and initialized on this pass; its pictures are written on a later run.
        if (SectorBuf[510] == 0x55 && SectorBuf[511] == 0xAA) {
            if (prompts_.Message(MsgIcon::Question, "Verify Drive",
                                 "MBR found on device.\nVerify you have selected the correct drive.\nContinue?",
                                 MsgButtons::YesNo) != MsgAnswer::Yes) {
                // Closing is checked first, so a close failure is reported in place of the cancel
                // message.
                if (IoResult closed = disk.CloseDrive(); !closed)
                    return Fail(closed);
                prompts_.Message(MsgIcon::Information, "Cancel", "Write canceled.", MsgButtons::Ok);
                return WriteEnd::Refused;
            }
            SectorBuf.fill(0);
            IoResult r = disk.WriteSector(0, SectorBuf);
            // A failed sector write wins over a failed close; a close failure is only reported
            // when the write itself succeeded.
            if (IoResult closed = disk.CloseDrive(); r && !closed)
                r = closed;
            if (!r)
                return Fail(r);
            prompts_.Message(MsgIcon::None, m_.AppTitle,
                             "Device has been initialized.\nFollow these steps to proceed:\n -Remove SD card\n"
                             " -Wait 5 seconds\n -Reinsert SD card\n"
                             " -Click OK and select Program | Compile And Write To SD Card again",
                             MsgButtons::Ok);
            return WriteEnd::Initialized;
        }

        // The drive is opened by its letter for the picture writes, after the boot-record check
        // was done on the physical drive.
        if (IoResult r = disk.OpenDriveWrite(req_.DriveLetter); !r)
            return Fail(r);
        PicBuffers buf;
        RawDeviceSink device(disk);
        const CompileResult run = CompileAll(m_, paths_, opt_, device, buf, callbacks_);
        view_.HideCancel();
        // The drive is closed whatever the run's outcome, before any result is looked at.
        const IoResult closed = view_.RunResponsive([&] { return disk.CloseDrive(); });
        // A failed write is reported ahead of a failed close.
        if (!run.write)
            return Fail(run.write);
        if (!closed)
            return Fail(closed);
        if (run.cancelled)
            return Stopped();
        // The volume has no file system now: there is nowhere to put a backup.
        return Finished(run);
    }

    WriteEnd Stopped()
    {
        prompts_.Message(MsgIcon::Critical, kWriteData,
                         "Write Data Stopped By User.\nSD Card Has Incomplete Data.\n"
                         "Entire SD Card MUST Be Written To Correct Damaged Images.",
                         MsgButtons::Ok);
        return WriteEnd::Cancelled;
    }

    // `notCopied`: the backgrounds left out of the backup, with the reason.
    WriteEnd Finished(const CompileResult& run, const std::vector<std::string>& notCopied = {})
    {
        // Finished only shows "Write Data Complete" alone when nothing was skipped and every
        // background was copied.
        if (run.skipped.empty() && notCopied.empty()) {
            prompts_.Message(MsgIcon::None, kWriteData, "Write Data Complete", MsgButtons::Ok);
            return WriteEnd::Complete;
        }
        std::string text;
        if (!run.skipped.empty()) {
            text = "Write Data Incomplete.\n" + std::to_string(run.skipped.size()) +
                   (run.skipped.size() == 1 ? " picture was" : " pictures were") + " not written:";
            for (std::size_t i = 0; i < run.skipped.size() && i < kSkippedListed; ++i)
                text += "\n" + run.skipped[i].message;
            if (run.skipped.size() > kSkippedListed)
                text += "\nand " + std::to_string(run.skipped.size() - kSkippedListed) + " more.";
            if (opt_.chkBuildBaseImage)
                text += "\nThe core image file was not replaced.";
        } else {
            // Only backgrounds were left out: the text still starts as complete, but the end is
            // Incomplete with an exclamation icon.
            text = "Write Data Complete";
        }
        if (!notCopied.empty()) {
            text += "\n" + std::to_string(notCopied.size()) +
                    (notCopied.size() == 1 ? " background was not copied into the backup on the card, not being a readable picture:"
                                           : " backgrounds were not copied into the backup on the card, not being readable pictures:");
            for (const std::string& why : notCopied)
                text += "\n" + why;
        }
        prompts_.Message(MsgIcon::Exclamation, kWriteData, text, MsgButtons::Ok);
        return WriteEnd::Incomplete;
    }

    modOrvel& m_;
    const Paths& paths_;
    Prompts& prompts_;
    const DriveScan& listed_;
    const CardSystem& system_;
    const WriteRequest& req_;
    WriterView& view_;
    CompileOptions opt_;
    CompileCallbacks callbacks_;
};

} // namespace

WriteEnd RunWriteFlow(modOrvel& m, const Paths& paths, Prompts& prompts, const DriveScan& listed,
                      const CardSystem& system, const WriteRequest& request, WriterView& view)
{
    // The temporary Flow lives until Run returns, which keeps the callbacks' `this` valid
    // throughout.
    return Flow(m, paths, prompts, listed, system, request, view).Run();
}

} // namespace kx4
