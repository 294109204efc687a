/*
 * Checks the drive scan against sysfs, mount and swap tables that FakeSystem builds in a temporary
 * folder. DiscoverDrives reads the tables into a DriveScan of disks and lettered drives.
 * FindDrives turns that scan into the twelve options D: to O:, each with a caption, tool tip,
 * enabled state and physical number. The tests fix which devices get a letter, their order, and
 * which disks count as holding the running system. They also check the lookups by letter, and that
 * missing, deep or blocking tables still give a usable result.
 */
#include "platform/Drives.h"
#include "platform/RawDisk.h"

#include "FakeSystem.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kx4;
using test::FakeSystem;
using test::TempDir;

namespace {

// Flattens the options to their captions, so a whole letter table compares in one EXPECT_EQ and a
// failure prints every row.
std::vector<std::string> Captions(const std::array<DriveOption, kDriveOptionCount>& options)
{
    std::vector<std::string> captions;
    for (const auto& o : options)
        captions.push_back(o.caption);
    return captions;
}

// Gives the physical number of each enabled option and -1 for each disabled one, whatever its
// PhysDrive holds, so a fixed disk that has a number (sda has 1) still reads as -1.
std::vector<int> PhysDrives(const std::array<DriveOption, kDriveOptionCount>& options)
{
    std::vector<int> numbers;
    for (const auto& o : options)
        numbers.push_back(o.DriveEnabled ? o.PhysDrive : -1);
    return numbers;
}

} // namespace

TEST(FindDrives, DesktopCaptionsEnabledStatesAndNumbers)
{
    TempDir dir;
    FakeSystem sys(dir.path());
    test::BuildDesktop(sys);
    const DriveScan scan = DiscoverDrives(sys.Tables());
    const auto options = FindDrives(scan);

    // Removable volumes first (the card behind a holder too), then the rest in name order, the
    // network share last; the empty reader, loop devices and device-mapper volumes take no letter.
    EXPECT_EQ(Captions(options), (std::vector<std::string>{
                                     "D:  Removable /  Drive:2", // sdb1, mounted
                                     "E:  Removable /  Drive:3", // sdc, no partitions
                                     "F:  Removable /  Drive:4", // sde1, under dm-2
                                     "G:  Fixed",                // nvme0n1p1
                                     "H:  Fixed",                // nvme0n1p2
                                     "I:  Fixed",                // nvme0n1p3
                                     "J:  Fixed",                // sda1
                                     "K:  CD-ROM",
                                     "L:  RAM Disk",
                                     "M:  Remote",
                                     "N:  (None)",
                                     "O:  (None)",
                                 }));
    EXPECT_EQ(PhysDrives(options), (std::vector<int>{2, 3, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1}));

    // The NVMe disk holds the root and a swap area, so it is the system disk with number 0; the
    // other disks count on from 1 in name order (sda, sdb, sdc, sde).
    ASSERT_NE(FindDisk(scan, "nvme0n1"), nullptr);
    EXPECT_TRUE(FindDisk(scan, "nvme0n1")->system);
    EXPECT_EQ(FindDisk(scan, "nvme0n1")->physNumber, 0);
    EXPECT_TRUE(FindDisk(scan, "nvme0n1")->swap);
    EXPECT_FALSE(FindDisk(scan, "sda")->system); // mounted under /mnt
    EXPECT_EQ(FindDisk(scan, "sda")->physNumber, 1);
    EXPECT_EQ(FindDisk(scan, "sde")->holders, (std::vector<std::string>{"dm-2"}));
    // sdd, loop1 and dm-0 are not disks of the scan at all, while sr0 is one but takes no physical
    // number.
    EXPECT_EQ(FindDisk(scan, "sdd"), nullptr);
    EXPECT_EQ(FindDisk(scan, "loop1"), nullptr);
    EXPECT_EQ(FindDisk(scan, "dm-0"), nullptr);
    EXPECT_EQ(FindDisk(scan, "sr0")->physNumber, -1);

    // Letters match case-insensitively; C: lies before the first option letter and, like the
    // unused N:, reads as having no root.
    EXPECT_EQ(GetDriveInfo(scan, 'd'), kDriveRemovable);
    EXPECT_EQ(GetDriveInfo(scan, 'G'), kDriveFixed);
    EXPECT_EQ(GetDriveInfo(scan, 'N'), kDriveNoRoot);
    EXPECT_EQ(GetDriveInfo(scan, 'C'), kDriveNoRoot);
    // The number comes from the disk behind the letter: J: is sda1 on sda, so it gives 1 even
    // though its option is disabled.
    EXPECT_EQ(GetDeviceNumber(scan, 'e'), 3);
    EXPECT_EQ(GetDeviceNumber(scan, 'J'), 1);
    EXPECT_EQ(GetDeviceNumber(scan, 'K'), std::nullopt);
    EXPECT_EQ(GetDeviceNumber(scan, 'N'), std::nullopt);
}

TEST(FindDrives, ToolTipsNameDeviceSizeModelAndMountPoint)
{
    TempDir dir;
    FakeSystem sys(dir.path());
    test::BuildDesktop(sys);
    const auto options = FindDrives(DiscoverDrives(sys.Tables()));

    // Each tool tip holds three lines: the volume node with its disk when they differ and
    // major:minor, then size and model, then the mount state.
    EXPECT_EQ(options[0].toolTip, "/dev/sdb1 on /dev/sdb (8:17)\n7.9 GB, Generic SD/MMC\nMounted at /media/u/QVR CARD");
    EXPECT_EQ(options[1].toolTip, "/dev/sdc (8:32)\n4.0 GB, Card Reader\nNot mounted");
    EXPECT_EQ(options[2].toolTip, "/dev/sde1 on /dev/sde (8:65)\n15.9 GB, Flash Reader\nMounted at /media/u/secret");
    // Sizes use decimal units with one decimal place: 999,960,000 bytes is 0.99996 GB, rounded to
    // 1.0 GB, while 999 stays in bytes.
    EXPECT_EQ(FormatSize(999), "999 bytes");
    EXPECT_EQ(FormatSize(999'960'000), "1.0 GB");
    EXPECT_EQ(options[4].toolTip, "/dev/nvme0n1p2 on /dev/nvme0n1 (259:2)\n460.8 GB, Samsung SSD 980 1TB\nMounted at /");
    EXPECT_EQ(options[9].toolTip, "Network share srv:/export\nMounted at /net/srv");
    EXPECT_EQ(options[10].toolTip, "");
}

TEST(FindDrives, SmallMachineReadsLikeThePanelTool)
{
    TempDir dir;
    FakeSystem sys(dir.path());
    sys.Disk("sda", "8:0", 500118192, false);
    sys.Partition("sda", "sda1", "8:1", 500116144);
    sys.Mount("8:1", "/", "/dev/sda1", "ext4");
    sys.Disk("sdb", "8:16", 7744512, true);
    sys.Partition("sdb", "sdb1", "8:17", 7742464);
    sys.Partition("sdb", "sdb2", "8:18", 2); // an extended partition: a container of logical ones
    sys.Partition("sdb", "sdb5", "8:21", 2046);
    // A size of 0 gives the "No medium" tool tip below, yet the drive still gets a letter and the
    // CD-ROM caption.
    sys.Disk("sr0", "11:0", 0, true); // no disc: still a CD-ROM drive
    const DriveScan scan = DiscoverDrives(sys.Tables());
    const auto options = FindDrives(scan);
    // sdb2, two sectors long, yields no drive, so sdb's second drive is sdb5.
    EXPECT_EQ(scan.drives[1].volume, "sdb5");

    // Two volumes of one card show the same number and are both enabled.
    EXPECT_EQ(Captions(options), (std::vector<std::string>{
                                     "D:  Removable /  Drive:1", "E:  Removable /  Drive:1", "F:  Fixed",
                                     "G:  CD-ROM", "H:  (None)", "I:  (None)", "J:  (None)", "K:  (None)",
                                     "L:  (None)", "M:  (None)", "N:  (None)", "O:  (None)"}));
    EXPECT_TRUE(options[0].DriveEnabled);
    EXPECT_TRUE(options[1].DriveEnabled);
    EXPECT_FALSE(options[2].DriveEnabled);
    EXPECT_EQ(options[3].toolTip, "/dev/sr0 (11:0)\nNo medium\nNot mounted");
}

TEST(FindDrives, NothingFoundLeavesEveryOptionDisabled)
{
    TempDir dir;
    // Paths that do not exist take the places of sysfs, mountinfo and swaps; every read fails and
    // the scan comes back empty.
    const auto options = FindDrives(DiscoverDrives({dir / "no-sys", dir / "no-mountinfo", dir / "no-swaps"}));
    for (int i = 0; i < kDriveOptionCount; ++i) {
        EXPECT_EQ(options[i].caption, std::string(1, static_cast<char>('D' + i)) + ":  (None)");
        EXPECT_FALSE(options[i].DriveEnabled);
    }
    // Without a mount table no disk is known to be free of the system.
    FakeSystem sys(dir.path());
    sys.Disk("sdb", "8:16", 1000, true);
    // Only the mount table goes and the swaps table is still read, yet the card is numbered 0.
    std::filesystem::remove(sys.Tables().mountInfo);
    EXPECT_EQ(FindDrives(DiscoverDrives(sys.Tables()))[0].caption, "D:  Removable /  Drive:0");
}

TEST(FindDrives, AnUnknownDeviceNumberIsListedButNotEnabledAndTakesNoNumber)
{
    TempDir dir;
    FakeSystem sys(dir.path());
    sys.Disk("sda", "8:0", 1000000, false);
    sys.Mount("8:0", "/", "/dev/sda", "ext4");
    sys.Disk("sdb", "8:16", 1000000, true);
    // Deleting sdb's dev attribute leaves that disk without a device number; the unparsable text
    // in sdc1's dev does the same for that volume alone.
    sys.Remove("sdb/dev");
    sys.Disk("sdc", "8:32", 1000000, true);
    sys.Partition("sdc", "sdc1", "8:33", 900000);
    sys.Set("sdc/sdc1/dev", "garbage\n");
    sys.Disk("sdd", "8:48", 1000000, true);
    const DriveScan scan = DiscoverDrives(sys.Tables());
    const auto options = FindDrives(scan);

    EXPECT_EQ(options[0].caption, "D:  Removable");
    EXPECT_FALSE(options[0].DriveEnabled);
    EXPECT_EQ(options[0].PhysDrive, -1);
    // Sizes count 512-byte sectors: 1,000,000 × 512 = 512,000,000 bytes, shown as 512.0 MB; no
    // model line appears because none was set.
    EXPECT_EQ(options[0].toolTip, "/dev/sdb (device number unknown)\n512.0 MB\nNot mounted");
    EXPECT_EQ(options[1].caption, "E:  Removable"); // the disk has a number, its volume not
    EXPECT_FALSE(options[1].DriveEnabled);
    EXPECT_EQ(options[2].caption, "F:  Removable /  Drive:2"); // sdc is 1; sdb took none
    EXPECT_EQ(GetDeviceNumber(scan, 'D'), std::nullopt);
    EXPECT_EQ(GetDeviceNumber(scan, 'E'), std::nullopt);

    // Nor can it be opened: it could not be checked again.
    RawDisk raw(scan, sys.Nodes());
    EXPECT_EQ(raw.OpenDriveWrite('D').message, "Could not open drive D:\nThe device number of /dev/sdb is not known.");
    // For E: the message names the disk /dev/sdc, though it is its volume sdc1 whose number could
    // not be read.
    EXPECT_EQ(raw.OpenDriveWrite('E').message, "Could not open drive E:\nThe device number of /dev/sdc is not known.");
}

TEST(FindDrives, SystemDiskIsNumberZeroWhateverItsKind)
{
    // A card that holds the running system (a single-board computer) is removable, numbered 0.
    {
        TempDir dir;
        FakeSystem sys(dir.path());
        sys.Disk("mmcblk0", "179:0", 62333952, false);
        // The disk reports removable 0, but its device type SD makes it a removable card.
        sys.Set("mmcblk0/device/type", "SD\n");
        sys.Set("mmcblk0/device/name", "SC64G\n");
        sys.Partition("mmcblk0", "mmcblk0p1", "179:1", 524288);
        sys.Partition("mmcblk0", "mmcblk0p2", "179:2", 61800000);
        sys.Mount("179:1", "/boot", "/dev/mmcblk0p1");
        sys.Mount("0:31", "/", "/dev/mmcblk0p2", "btrfs"); // btrfs: matched by source, not number
        sys.Disk("sda", "8:0", 7744512, true);
        const auto options = FindDrives(DiscoverDrives(sys.Tables()));
        // Both partitions carry system mounts (/boot and /), so both options show 0, and the other
        // card sda gets 1.
        EXPECT_EQ(Captions(options)[0], "D:  Removable /  Drive:0");
        EXPECT_EQ(Captions(options)[1], "E:  Removable /  Drive:0");
        EXPECT_EQ(Captions(options)[2], "F:  Removable /  Drive:1");
        // 524,288 sectors × 512 bytes = 268,435,456 bytes, shown as 268.4 MB; the model shown is
        // the device's name attribute.
        EXPECT_EQ(options[0].toolTip, "/dev/mmcblk0p1 on /dev/mmcblk0 (179:1)\n268.4 MB, SC64G\nMounted at /boot");
    }
    // Mounted outside the media folders, or used as swap: the system's.
    for (const bool asSwap : {false, true}) {
        TempDir dir;
        FakeSystem sys(dir.path());
        sys.Disk("sdb", "8:16", 7744512, true);
        sys.Partition("sdb", "sdb1", "8:17", 7742464);
        if (asSwap)
            sys.Swap("/dev/sdb1");
        else
            sys.Mount("8:17", "/home/u/card", "/dev/sdb1");
        sys.Disk("sdc", "8:32", 7744512, true);
        // /run/media counts as a media folder, so sdc stays free of the system and is numbered 1,
        // after the system card.
        sys.Mount("8:32", "/run/media/u/CARD", "/dev/sdc");
        const DriveScan scan = DiscoverDrives(sys.Tables());
        EXPECT_EQ(GetDeviceNumber(scan, 'D'), 0) << asSwap;
        EXPECT_EQ(GetDeviceNumber(scan, 'E'), 1) << asSwap;
        EXPECT_EQ(FindDrive(scan, 'E')->mountPoint, "/run/media/u/CARD");
    }
    // A RAID array over two disks holding / makes both of them system disks; a path that only
    // begins like a media folder does not count as one.
    {
        TempDir dir;
        FakeSystem sys(dir.path());
        sys.Disk("sda", "8:0", 1000000, false);
        sys.Partition("sda", "sda1", "8:1", 900000);
        sys.Disk("sdb", "8:16", 1000000, false);
        sys.Partition("sdb", "sdb1", "8:17", 900000);
        // Both partitions are held by md0, which is in turn held by the mapped volume dm-0 that
        // carries /.
        sys.Holder("sda/sda1", "md0", "9:0", "");
        sys.Holder("sdb/sdb1", "md0", "9:0", "");
        sys.Holder("md0", "dm-0", "254:0", "vg-root");
        sys.Mount("254:0", "/", "/dev/mapper/vg-root", "ext4");
        sys.Disk("sdc", "8:32", 1000000, false);
        sys.Mount("8:32", "/mntx", "/dev/sdc", "ext4");
        sys.Disk("sdd", "8:48", 1000000, false);
        const DriveScan scan = DiscoverDrives(sys.Tables());
        EXPECT_EQ(FindDisk(scan, "sda")->physNumber, 0);
        EXPECT_EQ(FindDisk(scan, "sdb")->physNumber, 0);
        // holders lists the whole chain from the disk upward, and mountPoints gathers the mounts
        // found at its top.
        EXPECT_EQ(FindDisk(scan, "sda")->holders, (std::vector<std::string>{"md0", "dm-0"}));
        EXPECT_EQ(FindDisk(scan, "sdb")->mountPoints, (std::vector<std::string>{"/"}));
        // /mntx is not under /mnt, so its mount counts as a system mount and sdc shares number 0;
        // sdd, not mounted, gets 1.
        EXPECT_TRUE(FindDisk(scan, "sdc")->system);
        EXPECT_EQ(FindDisk(scan, "sdc")->physNumber, 0);
        EXPECT_EQ(FindDisk(scan, "sdd")->physNumber, 1);
        EXPECT_EQ(FindDisk(scan, "md0"), nullptr);
    }
}

TEST(FindDrives, BuiltInReadersAndOrdering)
{
    TempDir dir;
    FakeSystem sys(dir.path());
    // A card in a built-in reader reports removable 0 but is removable; eMMC storage is fixed.
    sys.Disk("mmcblk1", "179:32", 30535680, false);
    sys.Set("mmcblk1/device/type", "MMC\n");
    sys.Disk("mmcblk1boot0", "179:64", 8192, false);
    sys.Disk("mmcblk0", "179:0", 15523840, false);
    sys.Set("mmcblk0/device/type", "SD\n");
    // Partitions in number order, not text order.
    sys.Disk("sdb", "8:16", 100000000, true);
    for (int p : {1, 2, 10})
        sys.Partition("sdb", "sdb" + std::to_string(p), "8:" + std::to_string(16 + p), 1000);
    const DriveScan scan = DiscoverDrives(sys.Tables());

    // The boot area mmcblk1boot0 yields no drive: the five drives are mmcblk0, sdb's three
    // partitions and mmcblk1.
    ASSERT_EQ(scan.drives.size(), 5u);
    EXPECT_EQ(scan.drives[0].volume, "mmcblk0");
    EXPECT_EQ(scan.drives[0].type, kDriveRemovable);
    // With no system disk, numbering starts at 1 and follows disk names (mmcblk0 1, mmcblk1 2, sdb
    // 3), while removable drives are listed first, so the fixed eMMC comes last.
    EXPECT_EQ(scan.drives[0].physNumber, 1);
    EXPECT_EQ(scan.drives[1].volume, "sdb1");
    EXPECT_EQ(scan.drives[2].volume, "sdb2");
    EXPECT_EQ(scan.drives[3].volume, "sdb10");
    EXPECT_EQ(scan.drives[3].physNumber, 3);
    EXPECT_EQ(scan.drives[4].volume, "mmcblk1");
    EXPECT_EQ(scan.drives[4].type, kDriveFixed);
    EXPECT_EQ(scan.drives[4].physNumber, 2);
}

TEST(FindDrives, AtMostTwelveLetters)
{
    TempDir dir;
    FakeSystem sys(dir.path());
    for (int i = 0; i < 14; ++i)
        sys.Disk(std::string("sd") + static_cast<char>('b' + i), "8:" + std::to_string(16 * (i + 1)), 1000, true);
    const DriveScan scan = DiscoverDrives(sys.Tables());
    // Only the letters D: to O: exist, so the drives stop at twelve (sdb to sdm) while all
    // fourteen disks stay in scan.disks; counting from 1, the twelfth drive shows Drive:12.
    ASSERT_EQ(scan.drives.size(), 12u);
    EXPECT_EQ(scan.drives.back().letter, 'O');
    EXPECT_EQ(scan.drives.back().volume, "sdm");
    EXPECT_EQ(FindDrives(scan)[11].caption, "O:  Removable /  Drive:12");
    EXPECT_EQ(scan.disks.size(), 14u);
}

TEST(FindDrives, HostileSystemTablesNeitherOverflowNorBlockTheScan)
{
    // The scan runs on a thread with a stack of 256 KiB, as worker threads may have. Should a FIFO
    // block it, the FIFO is opened here for writing and closed, which lets the scan go on, so that
    // the test fails instead of hanging.
    const auto scan = [](const FakeSystem& sys, const std::vector<std::filesystem::path>& fifos) {
        auto task = std::make_unique<std::packaged_task<DriveScan()>>([tables = sys.Tables()] { return DiscoverDrives(tables); });
        auto running = task->get_future();
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        // pthread is used because std::thread cannot set a stack size.
        pthread_attr_setstacksize(&attr, 256 * 1024);
        pthread_t thread;
        const auto run = [](void* t) -> void* {
            (*std::unique_ptr<std::packaged_task<DriveScan()>>(static_cast<std::packaged_task<DriveScan()>*>(t)))();
            return nullptr;
        };
        EXPECT_EQ(pthread_create(&thread, &attr, run, task.get()), 0);
        pthread_attr_destroy(&attr);
        task.release();
        pthread_detach(thread);
        // The future becomes ready when the task finishes on its thread; the first wait gives the
        // scan 60 seconds before it counts as blocked.
        const bool done = running.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        EXPECT_TRUE(done) << "the scan blocked";
        // After a failed wait, every FIFO is opened and closed each 100 ms until the scan returns;
        // a reader waiting in open is let through, and a blocked read then meets end of file.
        while (!done && running.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
            for (const auto& fifo : fifos)
                ::close(::open(fifo.c_str(), O_RDWR | O_NONBLOCK));
        }
        // get returns the scan, or rethrows what DiscoverDrives threw.
        return running.get();
    };

    // A holders chain 2,000 devices deep above a card, its top mounted under the media folders.
    {
        TempDir dir;
        FakeSystem sys(dir.path());
        sys.Disk("sdb", "8:16", 1000, true);
        std::string under = "sdb";
        // Each dm-i holds the one below it, from dm-0 over sdb up to dm-1999, and only the top one
        // is mounted.
        for (int i = 0; i < 2000; ++i) {
            const std::string holder = "dm-" + std::to_string(i);
            sys.Holder(under, holder, "254:" + std::to_string(i), "");
            under = holder;
        }
        sys.Mount("254:1999", "/media/u/deep", "/dev/dm-1999");
        const DriveScan found = scan(sys, {});
        ASSERT_EQ(found.disks.size(), 1u);
        // Too deep to know what stands at its top: it is taken to hold the system.
        EXPECT_EQ(FindDrives(found)[0].caption, "D:  Removable /  Drive:0");
        EXPECT_EQ(found.disks[0].holders.front(), "dm-0");
    }
    // FIFOs in place of attributes, of a holders folder and of the mount and swap tables.
    {
        TempDir dir;
        FakeSystem sys(dir.path());
        sys.Disk("sdb", "8:16", 1000, true);
        sys.Disk("sdc", "8:32", 1000, true);
        sys.Disk("sdd", "8:48", 1000, true);
        // Replaces a sysfs file or folder with a FIFO, so that reading it waits for a writer.
        const auto fifo = [](const std::filesystem::path& file) {
            std::filesystem::remove_all(file);
            EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0) << file;
            return file;
        };
        const auto block = sys.Tables().sysBlock;
        std::vector<std::filesystem::path> fifos = {fifo(block / "sdb/removable"), fifo(block / "sdc/size"),
                                                    fifo(block / "sdd/holders")};
        // With these three entries unreadable, the three disks yield one removable drive and one
        // fixed one, and the scan must finish within the first wait.
        EXPECT_EQ(Captions(FindDrives(scan(sys, fifos))),
                  (std::vector<std::string>{"D:  Removable /  Drive:2", "E:  Fixed", "F:  (None)", "G:  (None)",
                                            "H:  (None)", "I:  (None)", "J:  (None)", "K:  (None)", "L:  (None)",
                                            "M:  (None)", "N:  (None)", "O:  (None)"}));
        fifos.push_back(fifo(sys.Tables().mountInfo));
        fifos.push_back(fifo(sys.Tables().swaps));
        const DriveScan blind = scan(sys, fifos);
        EXPECT_FALSE(blind.usageKnown);
        EXPECT_EQ(FindDrives(blind)[0].caption, "D:  Removable /  Drive:0") << "any disk may hold the system";
    }
}
