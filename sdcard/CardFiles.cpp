#include "sdcard/CardFiles.h"

#include "assets/BackgroundPicture.h"
#include "data/ProjectFiles.h"
#include "platform/Files.h"
#include "sdcard/PictureTable.h"

#include <QImage>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace kx4 {
namespace fs = std::filesystem;

namespace {

// The bytes of the background file `bytes` that are its picture, in `own`: its headers, colour
// table and pixels, whatever its header gives as the file's size. What follows a picture is not
// copied: a project file may name any file, a picture with anything appended included.
IoResult PictureBytes(std::span<const std::uint8_t> bytes, const fs::path& file, std::span<const std::uint8_t>& own)
{
    QImage picture;
    std::size_t pictureBytes = 0;
    if (IoResult r = DecodeBackgroundPicture(bytes, file, picture, &pictureBytes); !r)
        return r;
    own = bytes.first(pictureBytes);
    return IoResult::Ok();
}

} // namespace

IoResult FindCardFolder(const DriveScan& listed, char letter, const fs::path& mountRoot, FolderHandle& folder,
                        DiskService* disks)
{
    folder = FolderHandle();
    const Drive* was = FindDrive(listed, letter);
    if (!was || was->volume.empty())
        return IoResult::Fail(std::string(1, letter) + ": is not a drive of this computer.");
    const std::string drive = std::string(1, was->letter) + ": (" + was->node + ")";
    const std::string again = "Insert the card, close this window and use \"Create SD Card\" again.";

    // Letters follow the devices present, so the volume is looked up again by its name.
    const DriveScan now = DiscoverDrives(listed.tables);
    const BlockDisk* listedDisk = FindDisk(listed, was->disk);
    const BlockDisk* disk = FindDisk(now, was->disk);
    const Drive* volume = nullptr;
    for (const Drive& d : now.drives)
        if (d.volume == was->volume)
            volume = &d;
    if (!disk || !volume)
        return IoResult::Fail("Drive " + drive + " is no longer present.\n" + again);
    if (!listedDisk || !SameMedium(*listedDisk, *disk) || volume->dev != was->dev || volume->bytes != was->bytes)
        return IoResult::Fail("The card in drive " + drive + " has changed since the drives were listed.\n" + again);
    std::string mountPoint = volume->mountPoint;
    std::optional<MajorMinor> fileSystem = volume->mountDev;
    if (mountPoint.empty()) {
        // Left mounted afterwards, as the desktop would.
        const ServiceAnswer mounted = MountCardVolume(listed, *was, disks, mountPoint);
        if (mounted.kind == ServiceAnswer::Unavailable)
            return IoResult::Fail("Drive " + drive + " is not mounted.\nMount it (for example: udisksctl mount -b " +
                                  was->node + ") and start the write again.");
        if (!mounted)
            return IoResult::Fail("Drive " + drive + " could not be mounted.\n" + DescribeRefusal(mounted, was->node));
        for (const Drive& d : DiscoverDrives(listed.tables).drives)
            if (d.volume == was->volume && d.mountPoint == mountPoint)
                fileSystem = d.mountDev;
    }
    const fs::path found = mountRoot / fs::path(mountPoint).relative_path();
    std::error_code ec;
    if (!fs::is_directory(found, ec))
        return IoResult::Fail("The card folder " + Quoted(found) + " of drive " + drive + " cannot be opened: " +
                              (ec ? ec.message() : std::string("it is not a folder")) + ".");
    if (IoResult r = HoldFolder(found, folder); !r)
        return r;
    // What is held must be the card's own file system, not one mounted over it or the folder left
    // behind when the card went.
    const MajorMinor expected = fileSystem.value_or(volume->dev.value_or(MajorMinor{}));
    struct stat st {};
    if (::fstat(folder.fd.get(), &st) != 0 || MajorMinor::Of(st.st_dev) != expected) {
        folder = FolderHandle();
        return IoResult::Fail("The card folder " + Quoted(found) + " of drive " + drive +
                              " is not on the card: the card is no longer mounted there, or another file system is mounted over it.\n" + again);
    }
    return IoResult::Ok();
}

std::optional<std::uint64_t> FreeBytes(const FolderHandle& dir)
{
    struct statvfs st {};
    if (::fstatvfs(dir.fd.get(), &st) != 0)
        return std::nullopt;
    return std::uint64_t{st.f_bavail} * st.f_frsize;
}

IoResult CopyImageOntoCard(const fs::path& image, const FolderHandle& card, std::optional<std::uint64_t> freeBytes)
{
    // A file system's own keeping beyond a file's bytes: whole clusters, a directory entry.
    constexpr std::uint64_t kSlack = 1u << 20;
    const std::string name = "QVRTOUCH.DAT";
    const fs::path shown = card.path / name;
    int opened = -1;
    std::uintmax_t size = 0;
    if (IoResult r = OpenRegularFile(image, O_RDONLY, opened, &size); !r)
        return r;
    const UniqueFd in(opened);
    struct stat old {};
    const bool inPlace = freeBytes && *freeBytes < size + kSlack &&
                         ::fstatat(card.fd.get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode) &&
                         *freeBytes + static_cast<std::uint64_t>(old.st_size) >= size;
    if (!inPlace)
        return CopyFileInto(image, card, name);
    const auto cannot = [&](const std::string& why) { return IoResult::Fail("Cannot write " + Quoted(shown) + ": " + why + "."); };
    UniqueFd out(::openat(card.fd.get(), name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (out.get() < 0 && errno == ELOOP) // a link put there since it was looked at
        return cannot("it is a symbolic link, which is not followed here. Remove the link and start again");
    if (out.get() < 0 || ::fstat(out.get(), &st) != 0)
        return cannot(std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return cannot("it is not a regular file");
    if ((st.st_mode & 0222) == 0) // root could write it all the same
        return cannot("the file is read-only");
    std::string why = CopyAllBytes(in.get(), out.get(), size, image);
    if (why.empty() && (::ftruncate(out.get(), static_cast<off_t>(size)) != 0 || ::fsync(out.get()) != 0 ||
                        ::close(out.release()) != 0))
        why = std::strerror(errno);
    if (why.empty())
        return IoResult::Ok();
    return IoResult::Fail(cannot(why).message + "\nThe card had no room for a second copy of the image, so the old "
                          "image on it was being written over and is now incomplete. Write the card again.");
}

BackupResult WriteCardBackup(const ProjectTables& tables, const Paths& paths, const FolderHandle& card)
{
    BackupResult result;
    FolderHandle dir;
    if (result.write = OpenFolderBeneath(card, "Backup", true, dir); !result.write)
        return result;
    std::vector<std::uint8_t> bytes;
    if (result.write = EncodePanelData(tables, bytes); !result.write) {
        result.write.message = "Cannot save " + Quoted(dir.path / "Backup.KQC") + ": " + result.write.message;
        return result;
    }
    if (result.write = WriteFileInFolder(dir, "Backup.KQC", WriterOf(bytes)); !result.write)
        return result;
    for (int s = 0; s < kScreenCount; ++s) {
        const std::string& background = tables.ScreenBG[static_cast<std::size_t>(s)];
        if (background.empty() || background.starts_with('['))
            continue; // a colour or the logo
        const fs::path file = paths.Map(background);
        if (!PathExists(file))
            continue;
        // Only what the designer would draw goes onto the card.
        std::span<const std::uint8_t> own;
        IoResult readable = ReadBackgroundFile(file, bytes);
        if (readable)
            readable = PictureBytes(bytes, file, own);
        if (!readable) {
            result.notCopied.push_back(readable.message);
            continue;
        }
        if (result.write = WriteFileInFolder(dir, "Screen" + TwoDigits(s) + ".BMP", WriterOf(own)); !result.write)
            return result;
    }
    return result;
}

void DeleteScreenBitmaps(const Paths& paths)
{
    for (int code = 1; code <= kDispCodeCount; ++code)
        for (int s = 0; s < kScreenCount; ++s) {
            std::error_code ec; // one that cannot be deleted is written over by the next rendering
            fs::remove(paths.BMPImagesDir() / ImgName(ScreenRow(code, s)), ec);
        }
}

} // namespace kx4
