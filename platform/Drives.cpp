/*
 * Builds a DriveScan from the sysfs block folders and the mount and swap tables. It covers the
 * disks and their partitions, how mounts, swap areas and stacked devices use them, their physical
 * numbers, and the lettered drive list. DiscoverDrives runs a Scanner, whose constructor reads
 * both tables once. Run reads each disk with ReadDisk, then Number assigns physical numbers and
 * Letter builds the drives; both depend on what ReadDisk found. The public functions look drives
 * up by letter or disk name and turn them into option captions, tooltips and size texts.
 */
#include "platform/Drives.h"

#include "data/FileIO.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <set>
#include <sstream>

#include <fcntl.h>
#include <sys/sysmacros.h>

namespace kx4 {
namespace fs = std::filesystem;

namespace {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// The text of a system table, none when it cannot be read, is not a regular file (a FIFO would
// block the scan) or is longer than `maxBytes`. /proc and sysfs report no useful size: read to
// the end.
std::optional<std::string> ReadTable(const fs::path& file, std::size_t maxBytes)
{
    int opened = -1;
    if (!OpenRegularFile(file, O_RDONLY, opened))
        return std::nullopt;
    const UniqueFd fd(opened);
    // The chunk holds one byte more than maxBytes when that stays below 64 KiB, so an overlong
    // file shows in the first read. With maxBytes 4096, a 4096-byte file reads 4096 bytes into the
    // 4097-byte chunk and ends, while a 5000-byte file reads 4097 and fails.
    std::vector<std::uint8_t> chunk(std::min<std::size_t>(maxBytes + 1, 64 * 1024));
    std::string text;
    for (;;) {
        // Each read continues after the text gathered so far. A read shorter than the chunk marks
        // the end, so a file that exactly fills the chunk needs one more read, which returns 0.
        const std::ptrdiff_t got = ReadFullAt(fd.get(), chunk, text.size());
        if (got < 0 || text.size() + static_cast<std::size_t>(got) > maxBytes)
            return std::nullopt;
        text.append(chunk.begin(), chunk.begin() + got);
        if (static_cast<std::size_t>(got) < chunk.size())
            return text;
    }
}

// A sysfs attribute, trimmed; none when it cannot be read. The kernel's are at most a page.
std::optional<std::string> ReadAttr(const fs::path& file)
{
    // The page limit makes a longer file fail rather than be cut short.
    const auto text = ReadTable(file, 4096);
    if (!text)
        return std::nullopt;
    return std::string(Trim(*text));
}

std::optional<std::uint64_t> ParseNumber(std::string_view s)
{
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Only decimal digits filling the whole text and fitting in 64 bits are accepted; empty text,
    // blanks, a plus sign or trailing characters give none.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

std::optional<MajorMinor> ParseDev(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    const std::string_view s = *text;
    // The text is major:minor, as in "8:17" giving {8, 17}; each half must be a full number that
    // fits in 32 bits.
    const auto colon = s.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto hi = ParseNumber(s.substr(0, colon));
    const auto lo = ParseNumber(s.substr(colon + 1));
    if (!hi || !lo || *hi > 0xFFFFFFFFu || *lo > 0xFFFFFFFFu)
        return std::nullopt;
    return MajorMinor{static_cast<unsigned>(*hi), static_cast<unsigned>(*lo)};
}

// Name order with digit runs compared as numbers, so that nvme0n1p2 comes before nvme0n1p10.
bool NameLess(std::string_view a, std::string_view b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = std::isdigit(static_cast<unsigned char>(a[i])) != 0;
        const bool db = std::isdigit(static_cast<unsigned char>(b[j])) != 0;
        if (da && db) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei])))
                ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej])))
                ++ej;
            // Leading zeros are dropped, so digit runs compare first by length and then as text:
            // "2" precedes "10" by length, and "01" equals "1".
            std::string_view na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
            while (na.size() > 1 && na.front() == '0')
                na.remove_prefix(1);
            while (nb.size() > 1 && nb.front() == '0')
                nb.remove_prefix(1);
            if (na.size() != nb.size())
                return na.size() < nb.size();
            if (na != nb)
                return na < nb;
            i = ei;
            j = ej;
        } else {
            // Outside digit runs, characters compare one by one by their char value.
            if (a[i] != b[j])
                return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // When one name runs out, the one with fewer characters left is less, so "sda" precedes
    // "sda1"; equal leftovers mean neither is less.
    return a.size() - i < b.size() - j;
}

// The names in a folder, in name order; empty when it cannot be read.
std::vector<std::string> EntryNames(const fs::path& dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    // Iteration stops at the first error and keeps the names read up to then; a folder that cannot
    // be opened gives none.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end(), NameLess);
    return names;
}

// Undoes the octal escapes (\040 for a blank) of the mount and swap tables.
std::string Unescape(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // An escape needs a backslash followed by three octal digits within the text, so "a\040b"
        // becomes "a b"; a backslash without them is copied as is.
        if (s[i] == '\\' && i + 3 < s.size()) {
            const std::string_view oct = s.substr(i + 1, 3);
            if (std::all_of(oct.begin(), oct.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>((oct[0] - '0') * 64 + (oct[1] - '0') * 8 + (oct[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

struct MountEntry {
    std::optional<MajorMinor> dev;
    std::string point;
    std::string fsType;
    std::string source;
};

// Far more than any machine mounts; a longer table is not trusted.
constexpr std::size_t kMaxTableBytes = 16 * 1024 * 1024;

std::optional<std::vector<MountEntry>> ReadMounts(const fs::path& file)
{
    std::vector<MountEntry> mounts;
    const auto text = ReadTable(file, kMaxTableBytes);
    if (!text)
        return std::nullopt;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f{std::istream_iterator<std::string>(fields), std::istream_iterator<std::string>()};
        // Mountinfo's optional fields vary in number, so the separator "-" is searched from the
        // seventh field on; the min keeps the start inside short lines.
        const auto dash = std::find(f.begin() + std::min<std::ptrdiff_t>(6, std::ssize(f)), f.end(), "-");
        // Lines with fewer than six fields, or without both a type and a source after the
        // separator, are skipped.
        if (f.size() < 6 || std::distance(dash, f.end()) < 3)
            continue;
        // The third field is the device number and the fifth the mount point; the two fields after
        // the separator are the file system type and the source.
        mounts.push_back({ParseDev(f[2]), Unescape(f[4]), *(dash + 1), Unescape(*(dash + 2))});
    }
    return mounts;
}

std::optional<std::vector<std::string>> ReadSwaps(const fs::path& file)
{
    std::vector<std::string> swaps;
    const auto text = ReadTable(file, kMaxTableBytes);
    if (!text)
        return std::nullopt;
    std::istringstream in(*text);
    std::string line;
    std::getline(in, line); // the heading
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        // Only the first field, the swap file or device name, is kept.
        if (fields >> name)
            swaps.push_back(Unescape(name));
    }
    return swaps;
}

bool IsUnder(std::string_view path, std::string_view root)
{
    // A prefix counts only at a folder boundary: "/media/x" lies under "/media", but "/mediax"
    // does not.
    return path == root || (path.starts_with(root) && path.size() > root.size() && path[root.size()] == '/');
}

bool IsNetworkFs(std::string_view type)
{
    static constexpr std::string_view kTypes[] = {"nfs",  "nfs4", "cifs",      "smb3",   "smbfs",      "ncpfs",
                                                  "afs",  "ceph", "glusterfs", "lustre", "9p",         "davfs",
                                                  "fuse.sshfs", "fuse.glusterfs", "fuse.rclone", "fuse.s3fs"};
    return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

// How the mounts and swap areas use one device and everything stacked on it.
struct Usage {
    // Parallel to mountDevs: entry k of each describes the same mount point, and each point
    // appears once.
    std::vector<std::string> mountPoints;
    std::optional<MajorMinor> FirstMountDev() const
    {
        return mountDevs.empty() ? std::nullopt : mountDevs.front();
    }
    // The device number of the device's own file system at mountPoints[k], as stat's st_dev of a
    // file in it shows it.
    std::vector<std::optional<MajorMinor>> mountDevs;
    // The names of the devices stacked on this one, in the order UsageOf visits them.
    std::vector<std::string> holders;
    bool swap = false;
    // Set by any mount outside the media folders, by swap use, or by a stack too deep to follow.
    bool system = false;
};

void AddUnique(std::vector<std::string>& list, const std::string& item)
{
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

// Devices stacked on one disk, far more than any real stack of RAID, encryption and volumes.
constexpr std::size_t kMaxStacked = 1024;

class Scanner {
public:
    explicit Scanner(const SystemTables& tables) : tables_(tables)
    {
        // If either table fails, usageKnown_ is false, and the empty lists leave ReadDisk to mark
        // every disk as system.
        auto mounts = ReadMounts(tables.mountInfo);
        auto swaps = ReadSwaps(tables.swaps);
        usageKnown_ = mounts && swaps;
        mounts_ = std::move(mounts).value_or(std::vector<MountEntry>{});
        swaps_ = std::move(swaps).value_or(std::vector<std::string>{});
    }

    DriveScan Run()
    {
        DriveScan scan;
        scan.tables = tables_;
        scan.usageKnown = usageKnown_;
        // Disks are read in NameLess order, which Number and Letter keep.
        for (const std::string& name : EntryNames(tables_.sysBlock)) {
            if (auto disk = ReadDisk(name))
                scan.disks.push_back(std::move(*disk));
        }
        // Number must run before Letter, which copies each disk's physNumber into its drives.
        Number(scan.disks);
        Letter(scan);
        return scan;
    }

private:
    // How the mounts and swap areas use the one device in `dir`.
    void Collect(const fs::path& dir, const std::string& name, Usage& usage) const
    {
        const auto dev = ParseDev(ReadAttr(dir / "dev"));
        const std::string dmName = ReadAttr(dir / "dm" / "name").value_or("");
        const auto names = [&](std::string_view path) {
            // A mount or swap entry also matches when its source names the device, as /dev/name
            // or, for a device-mapper device, /dev/mapper/ plus its dm name.
            return path == "/dev/" + name || (!dmName.empty() && path == "/dev/mapper/" + dmName);
        };
        for (const MountEntry& m : mounts_) {
            // The device-number test catches mounts whose source names the device some other way.
            if ((dev && m.dev && *dev == *m.dev) || names(m.source)) {
                // A later mount at the same point stands over the earlier one.
                const auto at = std::find(usage.mountPoints.begin(), usage.mountPoints.end(), m.point);
                if (at == usage.mountPoints.end()) {
                    usage.mountPoints.push_back(m.point);
                    usage.mountDevs.push_back(m.dev);
                } else {
                    usage.mountDevs[static_cast<std::size_t>(at - usage.mountPoints.begin())] = m.dev;
                }
                if (!IsMediaMount(m.point))
                    usage.system = true;
            }
        }
        // Swap use marks the device as system as well.
        if (std::any_of(swaps_.begin(), swaps_.end(), names))
            usage.swap = usage.system = true;
    }

    // The device in `dir` and, through holders/, everything stacked on it, each device once and
    // depth first in name order, without recursion: the tree is the kernel's to shape.
    Usage UsageOf(const fs::path& dir, const std::string& name) const
    {
        Usage usage;
        Collect(dir, name, usage);
        // The names still to visit, the next one last.
        std::vector<std::string> pending;
        // Holders are pushed in reverse, so the first in name order is popped next; this keeps the
        // walk depth first in name order.
        const auto stackedOn = [&](const fs::path& device) {
            const std::vector<std::string> names = EntryNames(device / "holders");
            pending.insert(pending.end(), names.rbegin(), names.rend());
        };
        stackedOn(dir);
        std::set<std::string> seen;
        while (!pending.empty()) {
            const std::string holder = std::move(pending.back());
            pending.pop_back();
            // The seen set stops a device reached twice, or a loop in the tree, from being visited
            // again.
            if (!seen.insert(holder).second)
                continue;
            if (seen.size() > kMaxStacked) {
                usage.system = true; // what stands at its top is not known
                break;
            }
            usage.holders.push_back(holder);
            Collect(tables_.sysBlock / holder, holder, usage);
            stackedOn(tables_.sysBlock / holder);
        }
        return usage;
    }

    static bool Skipped(const std::string& name, const fs::path& dir)
    {
        // Loop devices, stacked devices (device-mapper, RAID) and eMMC boot areas are no drives;
        // the disks under stacked devices are listed instead.
        if (name.starts_with("loop") || name.starts_with("dm-") || name.starts_with("md"))
            return true;
        if (name.starts_with("mmcblk") && name.find("boot") != std::string::npos)
            return true;
        // A hidden flag of "1" skips the device; a missing flag counts as not hidden.
        if (ReadAttr(dir / "hidden").value_or("0") == "1")
            return true;
        // A device with slaves is built on other devices, and the disks beneath it are listed in
        // its place.
        return !EntryNames(dir / "slaves").empty();
    }

    static std::int32_t TypeOf(const std::string& name, const fs::path& dir)
    {
        // The tests run in order: name prefixes first, then the removable flag, then the
        // card-reader test.
        if (name.starts_with("sr"))
            return kDriveCDRom;
        if (name.starts_with("ram") || name.starts_with("zram"))
            return kDriveRamDisk;
        if (name.starts_with("nbd") || name.starts_with("rbd"))
            return kDriveRemote;
        if (ReadAttr(dir / "removable").value_or("0") == "1")
            return kDriveRemovable;
        // A card in a built-in reader reports itself fixed; built-in eMMC storage says "MMC".
        if (name.starts_with("mmcblk") && ReadAttr(dir / "device" / "type").value_or("SD") != "MMC")
            return kDriveRemovable;
        // An mmcblk device without a device/type attribute defaults to "SD" and so counts as
        // removable above; everything left is fixed.
        return kDriveFixed;
    }

    static std::string ModelOf(const fs::path& dir)
    {
        std::string model = ReadAttr(dir / "device" / "model").value_or("");
        if (model.empty())
            model = ReadAttr(dir / "device" / "name").value_or("");
        const std::string vendor = ReadAttr(dir / "device" / "vendor").value_or("");
        // The vendor goes in front of the model unless it is "ATA" or either text is empty.
        if (!vendor.empty() && !model.empty() && vendor != "ATA")
            model = vendor + " " + model;
        return model;
    }

    static std::uint64_t BytesOf(const fs::path& dir)
    {
        // The size counts 512-byte sectors. A missing or unparsable size, or one whose byte count
        // would overflow 64 bits, gives 0, which ReadDisk treats as no medium.
        const auto sectors = ParseNumber(ReadAttr(dir / "size").value_or(""));
        if (!sectors || *sectors > UINT64_MAX / 512)
            return 0;
        return *sectors * 512;
    }

    std::optional<BlockDisk> ReadDisk(const std::string& name) const
    {
        const fs::path dir = tables_.sysBlock / name;
        std::error_code ec;
        if (!fs::is_directory(dir, ec) || Skipped(name, dir))
            return std::nullopt;
        BlockDisk disk;
        disk.name = name;
        disk.dev = ParseDev(ReadAttr(dir / "dev"));
        disk.bytes = BytesOf(dir);
        disk.type = TypeOf(name, dir);
        // No medium: an empty card reader has nothing to letter, while an empty optical drive is
        // still a CD-ROM drive.
        if (disk.bytes == 0 && disk.type != kDriveCDRom)
            return std::nullopt;
        disk.model = ModelOf(dir);
        disk.serial = ReadAttr(dir / "device" / "serial").value_or("");
        // The logical block size is taken only between 512 and 65536 bytes; otherwise the field is
        // left as it was.
        if (const auto block = ParseNumber(ReadAttr(dir / "queue" / "logical_block_size").value_or(""));
            block && *block >= 512 && *block <= 65536)
            disk.logicalBlock = static_cast<std::uint32_t>(*block);

        // merge adds mount points and holders once each, and it can only turn swap and system on,
        // never off.
        const auto merge = [&disk](const Usage& u) {
            for (const auto& m : u.mountPoints)
                AddUnique(disk.mountPoints, m);
            for (const auto& h : u.holders)
                AddUnique(disk.holders, h);
            disk.swap = disk.swap || u.swap;
            disk.system = disk.system || u.system;
        };
        // Without the mount and swap tables any disk may hold the system.
        disk.system = !usageKnown_;
        // The disk's own usage comes first and alone sets mountDev; the partitions below add
        // theirs.
        const Usage own = UsageOf(dir, name);
        disk.mountDev = own.FirstMountDev();
        merge(own);
        for (const std::string& entry : EntryNames(dir)) {
            // Only subfolders holding a partition file are partitions, and they are taken in name
            // order.
            if (!fs::exists(dir / entry / "partition", ec))
                continue;
            const Usage u = UsageOf(dir / entry, entry);
            merge(u);
            disk.partitions.push_back({entry, ParseDev(ReadAttr(dir / entry / "dev")), BytesOf(dir / entry),
                                       u.mountPoints, u.FirstMountDev()});
        }
        return disk;
    }

    static void Number(std::vector<BlockDisk>& disks)
    {
        int next = 1;
        for (BlockDisk& d : disks) {
            if ((d.type != kDriveRemovable && d.type != kDriveFixed) || !d.dev)
                continue; // without a device number it could not be checked again before a write
            // System disks get 0 and use up no number. A fixed system disk, a fixed data disk and
            // a removable card, in that order, get 0, 1 and 2.
            d.physNumber = d.system ? 0 : next++;
        }
    }

    void Letter(DriveScan& scan) const
    {
        std::vector<Drive> drives;
        const auto add = [&](const BlockDisk& d, const std::string& volume, const std::optional<MajorMinor>& dev,
                             std::uint64_t bytes, const std::vector<std::string>& mountPoints,
                             const std::optional<MajorMinor>& mountDev) {
            Drive drive;
            drive.type = d.type;
            drive.volume = volume;
            drive.node = "/dev/" + volume;
            drive.disk = d.name;
            drive.diskNode = "/dev/" + d.name;
            drive.dev = dev;
            drive.diskDev = d.dev;
            drive.bytes = bytes;
            drive.model = d.model;
            drive.mountPoint = mountPoints.empty() ? std::string() : mountPoints.front();
            drive.mountDev = mountDev;
            // A volume without a device number gets -1, which GetDeviceNumber reports as none.
            drive.physNumber = dev ? d.physNumber : -1;
            drives.push_back(std::move(drive));
        };
        const auto addDisk = [&](const BlockDisk& d) {
            if (d.partitions.empty()) {
                add(d, d.name, d.dev, d.bytes, d.mountPoints, d.mountDev);
                return;
            }
            // An msdos extended partition shows as one sector or 1 KiB, room for no file system.
            const std::uint64_t container = std::max<std::uint64_t>(1024, d.logicalBlock);
            for (const BlockVolume& v : d.partitions) {
                if (v.bytes > container)
                    add(d, v.name, v.dev, v.bytes, v.mountPoints, v.mountDev);
            }
        };
        // Removable disks are added first, so cards take the first letters; other disks follow,
        // then the network shares.
        for (const BlockDisk& d : scan.disks) {
            if (d.type == kDriveRemovable)
                addDisk(d);
        }
        for (const BlockDisk& d : scan.disks) {
            if (d.type != kDriveRemovable)
                addDisk(d);
        }
        std::set<std::string> shares;
        for (const MountEntry& m : mounts_) {
            // Each network source gets one drive, from its first mount in the table.
            if (!IsNetworkFs(m.fsType) || !shares.insert(m.source).second)
                continue;
            Drive drive;
            drive.type = kDriveRemote;
            drive.node = m.source;
            drive.mountPoint = m.point;
            drives.push_back(std::move(drive));
        }
        // Only the first kDriveOptionCount drives keep a place, so the network shares at the end
        // are the first to be dropped.
        if (drives.size() > kDriveOptionCount)
            drives.resize(kDriveOptionCount);
        // Letters run consecutively from kFirstDriveLetter in the list's order.
        for (std::size_t i = 0; i < drives.size(); ++i)
            drives[i].letter = static_cast<char>(kFirstDriveLetter + i);
        scan.drives = std::move(drives);
    }

    const SystemTables& tables_;
    bool usageKnown_ = false;
    std::vector<MountEntry> mounts_;
    std::vector<std::string> swaps_;
};

std::string ToolTip(const Drive& d)
{
    // A drive without a volume is a network share.
    if (d.volume.empty())
        return "Network share " + d.node + "\nMounted at " + d.mountPoint;
    std::string text = d.node;
    if (d.node != d.diskNode)
        text += " on " + d.diskNode;
    text += d.dev ? " (" + d.dev->ToString() + ")" : std::string(" (device number unknown)");
    text += "\n" + (d.bytes > 0 ? FormatSize(d.bytes) : std::string("No medium"));
    if (!d.model.empty())
        text += ", " + d.model;
    text += "\n" + (d.mountPoint.empty() ? std::string("Not mounted") : "Mounted at " + d.mountPoint);
    return text;
}

} // namespace

bool IsMediaMount(std::string_view mountPoint)
{
    // The media folders are /media, /run/media and /mnt, together with anything below them.
    return IsUnder(mountPoint, "/media") || IsUnder(mountPoint, "/run/media") || IsUnder(mountPoint, "/mnt");
}

MajorMinor MajorMinor::Of(std::uint64_t dev)
{
    // Splits a stat-style device number into its major and minor parts with the system's macros.
    return {::major(static_cast<dev_t>(dev)), ::minor(static_cast<dev_t>(dev))};
}

std::string MajorMinor::ToString() const
{
    return std::to_string(majorNum) + ":" + std::to_string(minorNum);
}

DriveScan DiscoverDrives(const SystemTables& tables)
{
    return Scanner(tables).Run();
}

bool SameMedium(const BlockDisk& was, const BlockDisk& now)
{
    // Device number, size, model and serial must all match; this is how a card is recognised again
    // between scans.
    return now.dev == was.dev && now.bytes == was.bytes && now.model == was.model && now.serial == was.serial;
}

const Drive* FindDrive(const DriveScan& scan, char letter)
{
    // The letter is upper-cased first, so a lower-case letter finds the same drive.
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const Drive& d : scan.drives) {
        if (d.letter == up)
            return &d;
    }
    return nullptr;
}

const BlockDisk* FindDisk(const DriveScan& scan, std::string_view name)
{
    for (const BlockDisk& d : scan.disks) {
        if (d.name == name)
            return &d;
    }
    return nullptr;
}

std::int32_t GetDriveInfo(const DriveScan& scan, char letter)
{
    const Drive* d = FindDrive(scan, letter);
    // A letter with no drive reads as kDriveNoRoot.
    return d ? d->type : kDriveNoRoot;
}

std::optional<int> GetDeviceNumber(const DriveScan& scan, char letter)
{
    const Drive* d = FindDrive(scan, letter);
    if (!d || d->physNumber < 0)
        return std::nullopt;
    return d->physNumber;
}

std::array<DriveOption, kDriveOptionCount> FindDrives(const DriveScan& scan)
{
    std::array<DriveOption, kDriveOptionCount> options;
    // Every slot gets a caption even without a drive. Only a removable drive with a physical
    // number gets PhysDrive and is enabled.
    for (int i = 0; i < kDriveOptionCount; ++i) {
        DriveOption& o = options[static_cast<std::size_t>(i)];
        const char letter = static_cast<char>(kFirstDriveLetter + i);
        const std::string prefix = std::string(1, letter) + ":";
        o.caption = prefix;
        switch (GetDriveInfo(scan, letter)) {
        case kDriveUnknown:
        case kDriveNoRoot:
            o.caption = prefix + "  (None)";
            break;
        case kDriveRemovable:
            if (const auto n = GetDeviceNumber(scan, letter)) {
                o.PhysDrive = *n;
                o.caption = prefix + "  Removable /  Drive:" + std::to_string(*n);
                o.DriveEnabled = true;
            } else {
                o.caption = prefix + "  Removable"; // listed, but it could not be checked before a write
            }
            break;
        case kDriveFixed: o.caption = prefix + "  Fixed"; break;
        case kDriveRemote: o.caption = prefix + "  Remote"; break;
        case kDriveCDRom: o.caption = prefix + "  CD-ROM"; break;
        case kDriveRamDisk: o.caption = prefix + "  RAM Disk"; break;
        default: break;
        }
        // Only slots that have a drive get a tooltip.
        if (const Drive* d = FindDrive(scan, letter))
            o.toolTip = ToolTip(*d);
    }
    return options;
}

std::string FormatSize(std::uint64_t bytes)
{
    if (bytes < 1000)
        return std::to_string(bytes) + " bytes";
    static constexpr const char* kUnits[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
    double value = static_cast<double>(bytes) / 1000.0;
    std::size_t unit = 0;
    // The unit steps up while the value would print as 1000.0 or more. For example, 999,949 bytes
    // gives "999.9 kB" and 1,500,000 gives "1.5 MB"; EB is the last unit.
    while (value >= 999.95 && unit + 1 < std::size(kUnits)) {
        value /= 1000.0;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
    return text;
}

} // namespace kx4
