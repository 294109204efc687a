/*
 * Links the drive scan to the disk service. It decides whether a disk may be handed to the
 * service, unmounts a card's media-folder mounts before a write, mounts one of its volumes, and
 * turns refusals into sentences for the user. Each function that calls the service first rescans
 * with the earlier scan's tables and compares the disk with how it was listed, so a card swapped
 * since the list was made is left alone. MountCardVolume scans once more after the mount to
 * confirm where the volume went.
 */
#include "platform/DiskService.h"

#include <algorithm>
#include <vector>

namespace kx4 {

namespace {

// The mount points of the volume `name` of `disk`: a partition's own, or the whole disk's.
const std::vector<std::string>* VolumeMounts(const BlockDisk& disk, const std::string& name)
{
    // A disk without partitions carries its file system under its own name, so the disk's name
    // returns the disk's mount points. Otherwise the partition of that name is used, or null when
    // none matches.
    if (name == disk.name)
        return &disk.mountPoints;
    for (const BlockVolume& v : disk.partitions)
        if (v.name == name)
            return &v.mountPoints;
    return nullptr;
}

} // namespace

std::string DescribeRefusal(const ServiceAnswer& answer, const std::string& node)
{
    // Done and Unavailable are not refusals, so they fall through to the answer's own message, as
    // does a kind outside the enum.
    switch (answer.kind) {
    case ServiceAnswer::Done:
    case ServiceAnswer::Unavailable: break;
    case ServiceAnswer::Denied:
        return "Access to " + node + " was not granted: the password was not given or not accepted, or this user "
                                     "may not use the device.";
    case ServiceAnswer::Dismissed: return "Access to " + node + " was not granted: the request for the password was cancelled.";
    case ServiceAnswer::NoAgent:
        return "Access to " + node + " needs a password, but no program was there to ask for it: no authentication "
                                     "agent runs in this desktop session.\nStart the designer from a desktop session "
                                     "that has one, or give this user access to " + node +
               " (on Debian: membership of the group \"disk\").";
    case ServiceAnswer::Busy:
        return node + " is in use by the system or another program.\nClose the files and programs that use it, then "
                      "start the write again.";
    case ServiceAnswer::Failed: return answer.message;
    }
    return answer.message;
}

bool MayAskDiskService(const BlockDisk& listed, const BlockDisk& now)
{
    // Both scans must agree on device number, size, model and serial. The listed disk must also
    // have a device number, both must be removable, neither may hold the system, and both must
    // carry a physical number.
    return SameMedium(listed, now) && listed.dev && listed.type == kDriveRemovable && now.type == kDriveRemovable &&
           !listed.system && !now.system && listed.physNumber > 0 && now.physNumber > 0;
}

IoResult UnmountCard(const DriveScan& listed, int n, DiskService* service)
{
    // Without a service or a numbered drive there is nothing to unmount, and Ok lets the caller go
    // on to open the card.
    if (!service || n < 1)
        return IoResult::Ok();
    const auto was = std::find_if(listed.disks.begin(), listed.disks.end(),
                                  [n](const BlockDisk& d) { return d.physNumber == n; });
    if (was == listed.disks.end())
        return IoResult::Ok();
    // The rescan uses the earlier scan's tables, so the disk is judged as it is now.
    const DriveScan now = DiscoverDrives(listed.tables);
    const BlockDisk* disk = FindDisk(now, was->name);
    // A card in use as swap or under a stacked device is not the desktop's to unmount.
    if (!now.usageKnown || !disk || !MayAskDiskService(*was, *disk) || disk->swap || !disk->holders.empty())
        return IoResult::Ok();

    struct Mounted {
        BlockId volume;
        std::string point;
    };
    std::vector<Mounted> mounted;
    // Only each volume's first mount point is kept; it decides the media-folder test and names the
    // mount in a failure.
    for (const BlockVolume& v : disk->partitions)
        if (v.dev && !v.mountPoints.empty())
            mounted.push_back({{v.name, *v.dev}, v.mountPoints.front()});
    // A card without partitions is unmounted as a whole; its dev is set, because MayAskDiskService
    // requires the listed one and SameMedium requires equal numbers.
    if (disk->partitions.empty() && !disk->mountPoints.empty())
        mounted.push_back({{disk->name, *disk->dev}, disk->mountPoints.front()});

    // Mounts outside the media folders are skipped. The first refusal ends the loop, and the
    // volumes before it stay unmounted.
    for (const Mounted& m : mounted) {
        if (!IsMediaMount(m.point))
            continue;
        // Unavailable: the open then refuses the mounted card.
        const ServiceAnswer a = service->Unmount(m.volume);
        const std::string node = "/dev/" + m.volume.name;
        if (!a && a.kind != ServiceAnswer::Unavailable)
            return IoResult::Fail("Could not unmount " + m.point + " (" + node + ").\n" + DescribeRefusal(a, node));
    }
    return IoResult::Ok();
}

ServiceAnswer MountCardVolume(const DriveScan& listed, const Drive& drive, DiskService* service,
                              std::string& mountPoint)
{
    // The output is cleared first, so every early return leaves it empty.
    mountPoint.clear();
    const ServiceAnswer none{ServiceAnswer::Unavailable, {}};
    const BlockDisk* was = FindDisk(listed, drive.disk);
    if (!service || !was || !drive.dev || drive.volume.empty())
        return none;
    const DriveScan now = DiscoverDrives(listed.tables);
    const BlockDisk* disk = FindDisk(now, drive.disk);
    if (!disk || !MayAskDiskService(*was, *disk))
        return none;

    std::string point;
    // A refusal from Mount is returned unchanged, so the caller can describe it with
    // DescribeRefusal.
    if (ServiceAnswer a = service->Mount({drive.volume, *drive.dev}, point); !a)
        return a;
    // The copy goes where the card is, whoever answered.
    const DriveScan after = DiscoverDrives(listed.tables);
    const BlockDisk* mountedDisk = FindDisk(after, drive.disk);
    const std::vector<std::string>* points = mountedDisk ? VolumeMounts(*mountedDisk, drive.volume) : nullptr;
    // A fresh scan of the same medium must list the point among that volume's mount points, and
    // the point must lie under the media folders; otherwise Failed comes back and mountPoint stays
    // empty.
    if (!IsMediaMount(point) || !mountedDisk || !SameMedium(*was, *mountedDisk) || !points ||
        std::find(points->begin(), points->end(), point) == points->end())
        return {ServiceAnswer::Failed, "The mount table does not show " + drive.node + " mounted at " + point + "."};
    mountPoint = point;
    // An empty brace list gives an answer of kind Done with no message.
    return {};
}

} // namespace kx4
