/*
 * Runs a private dbus-daemon for one test and serves on it a fake UDisks2, which answers from a
 * device table the test fills in beforehand. Each incoming message first switches to root's file
 * permissions. It then gets the managed-objects list, is parked until Release when its method is
 * held, or goes to Answer. Answer records each call it accepts and runs the whileAsking hook, then
 * either opens the device's image for OpenDevice or edits the FakeSystem mount table for Mount and
 * Unmount. WithoutDeviceAccess takes away the test thread's own access to the images.
 */
#include "FakeUDisks2.h"

#include "FileSupport.h"
#include "platform/UDisks2.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <fstream>
#include <stdexcept>
#include <utility>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace kx4::test {
namespace fs = std::filesystem;

namespace {

const QString kRoot = QStringLiteral("/org/freedesktop/UDisks2");
// A device's object path is this prefix plus its kernel name; Handle strips the prefix to look the
// device up.
const QString kDevices = QStringLiteral("/org/freedesktop/UDisks2/block_devices/");

using Interfaces = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;

} // namespace

PrivateBus::PrivateBus(const fs::path& dir)
{
    // A bus of its own kind: no service is started on demand, so nothing but the fake answers.
    const fs::path config = dir / "bus.conf";
    // The config listens on a socket in `dir`, authenticates by Unix credentials, and lets any
    // connection own any name and send to any destination, so the fake can claim the UDisks2 name.
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>session</type><listen>unix:path="
                          << (dir / "bus").string()
                          << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                             "<allow own=\"*\"/></policy></busconfig>\n";
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    daemon_.setArguments({QStringLiteral("--config-file=") + QString::fromStdString(config.string()),
                          QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    daemon_.setStandardErrorFile(QProcess::nullDevice());
    // Ends with the test even when the test is killed.
    daemon_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    daemon_.start();
    if (!daemon_.waitForStarted(10000))
        throw std::runtime_error("dbus-daemon did not start (it comes with Debian's package dbus)");
    // --print-address writes the address as one line on standard output; this waits up to 10 s per
    // read until a whole line has arrived, and an empty line means no address.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    if (address_.isEmpty())
        throw std::runtime_error("dbus-daemon gave no address");
}

PrivateBus::~PrivateBus()
{
    // Named connections are dropped before the daemon stops; it gets 5 s to end after terminate
    // before it is killed.
    for (const QString& name : names_)
        QDBusConnection::disconnectFromBus(name);
    daemon_.terminate();
    if (!daemon_.waitForFinished(5000)) {
        daemon_.kill();
        daemon_.waitForFinished();
    }
}

QDBusConnection PrivateBus::Connect()
{
    // Qt connection names are process-wide, so one counter shared by all buses keeps each name
    // new; a reused name would hand back the existing connection.
    static int next = 0;
    names_.push_back(QStringLiteral("kx4-test-bus-%1").arg(++next));
    QDBusConnection connection = QDBusConnection::connectToBus(address_, names_.back());
    if (!connection.isConnected())
        throw std::runtime_error("cannot connect to the private bus: " + connection.lastError().message().toStdString());
    return connection;
}

std::shared_ptr<DiskService> PrivateBus::Service(std::chrono::milliseconds answerWait)
{
    return std::make_shared<UDisks2Service>(Connect(), answerWait);
}

FakeUDisks2::FakeUDisks2(PrivateBus& bus, FakeSystem& sys, fs::path mountRoot)
    : connection_(bus.Connect()), sys_(sys), mountRoot_(std::move(mountRoot))
{
    // The map types must be registered before a GetManagedObjects reply can carry them; SubPath
    // sends every path below the root to handleMessage, and a service name already owned makes the
    // constructor throw.
    qDBusRegisterMetaType<Interfaces>();
    qDBusRegisterMetaType<ManagedObjects>();
    if (!connection_.registerVirtualObject(kRoot, this, QDBusConnection::SubPath) ||
        !connection_.registerService(QStringLiteral("org.freedesktop.UDisks2")))
        throw std::runtime_error("cannot serve the fake UDisks2");
}

FakeUDisks2::~FakeUDisks2()
{
    connection_.unregisterService(QStringLiteral("org.freedesktop.UDisks2"));
    connection_.unregisterObject(kRoot, QDBusConnection::UnregisterTree);
}

void FakeUDisks2::Block(const std::string& name, const std::string& dev, const fs::path& image)
{
    // operator[] creates the entry, so Block must come first: the other setters use at() and throw
    // std::out_of_range for an unknown name.
    Device& device = devices_[name];
    device.dev = dev;
    device.image = image;
}

void FakeUDisks2::Filesystem(const std::string& name, const std::string& mountPoint, bool mounted)
{
    Device& device = devices_.at(name);
    device.filesystem = true;
    device.mountPoint = mountPoint;
    device.mounted = mounted;
}

void FakeUDisks2::Fail(const std::string& name, const std::string& method, const std::string& error,
                       const std::string& text)
{
    // An empty error keeps the entry, and Answer then lets the call succeed.
    devices_.at(name).failures[method] = {error, text};
}

void FakeUDisks2::Hold(const std::string& name, const std::string& method)
{
    // One held method per device; the hold stays after Release, so later calls of that method are
    // held again.
    devices_.at(name).held = method;
}

void FakeUDisks2::Release()
{
    // held_ is taken over whole and left empty before any answer goes out; each answer is built
    // and sent with root's file permissions, as an immediate one would be.
    for (auto& [message, name] : std::exchange(held_, {}))
        AsService([&] { return connection_.send(Answer(message, name, devices_.at(name))); });
}

void FakeUDisks2::HandOut(const std::string& name, const fs::path& image)
{
    devices_.at(name).image = image;
}

QString FakeUDisks2::introspect(const QString&) const
{
    return {};
}

bool FakeUDisks2::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    return AsService([&] { return Handle(message, connection); });
}

bool FakeUDisks2::AsService(const std::function<bool()>& handle)
{
    // The service runs as root, though it shares its thread with a test acting as another user.
    const bool root = RunningAsRoot();
    // setfsuid and setfsgid return the previous IDs, which are put back afterwards; a test not
    // running as root keeps its own IDs throughout.
    const int uid = root ? ::setfsuid(0) : 0;
    const int gid = root ? ::setfsgid(0) : 0;
    const bool handled = handle();
    if (root) {
        ::setfsgid(static_cast<gid_t>(gid));
        ::setfsuid(static_cast<uid_t>(uid));
    }
    return handled;
}

bool FakeUDisks2::Handle(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.path() == kRoot && message.member() == QStringLiteral("GetManagedObjects")) {
        ManagedObjects objects;
        for (const auto& [name, device] : devices_) {
            // dev holds "major:minor", so "8:32" becomes makedev(8, 32), reported as DeviceNumber;
            // Device goes out as bytes including the node path's terminating NUL.
            const auto colon = device.dev.find(':');
            const qulonglong number = ::makedev(std::stoul(device.dev.substr(0, colon)),
                                                std::stoul(device.dev.substr(colon + 1)));
            const std::string node = "/dev/" + name;
            Interfaces interfaces;
            interfaces[QStringLiteral("org.freedesktop.UDisks2.Block")] = {
                {QStringLiteral("Device"), QByteArray(node.c_str(), static_cast<qsizetype>(node.size() + 1))},
                {QStringLiteral("DeviceNumber"), number},
                {QStringLiteral("HintSystem"), false},
            };
            if (device.filesystem)
                interfaces[QStringLiteral("org.freedesktop.UDisks2.Filesystem")] = QVariantMap();
            objects[QDBusObjectPath(kDevices + QString::fromStdString(name))] = interfaces;
        }
        connection.send(message.createReply(QVariant::fromValue(objects)));
        return true;
    }
    if (!message.path().startsWith(kDevices))
        return false;
    // Any other path below the prefix names a device; a name that is not in the table gets
    // UnknownObject.
    const auto it = devices_.find(message.path().mid(kDevices.size()).toStdString());
    if (it == devices_.end()) {
        connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"), "no such object"));
        return true;
    }
    if (it->second.held == message.member().toStdString()) {
        // A delayed reply tells Qt not to answer by itself; the message is kept for Release to
        // answer.
        message.setDelayedReply(true);
        held_.emplace_back(message, it->first);
        return true;
    }
    connection.send(Answer(message, it->first, it->second));
    return true;
}

QDBusMessage FakeUDisks2::Answer(const QDBusMessage& message, const std::string& name, Device& device)
{
    const std::string method = message.member().toStdString();
    // Only OpenDevice on the Block interface with signature sa{sv} is served, and Mount or Unmount
    // with signature a{sv} on the Filesystem interface of a device that has one; anything else
    // gets UnknownMethod.
    const bool open = method == "OpenDevice" && message.interface() == QStringLiteral("org.freedesktop.UDisks2.Block");
    const bool mount = (method == "Mount" || method == "Unmount") &&
                       message.interface() == QStringLiteral("org.freedesktop.UDisks2.Filesystem") && device.filesystem;
    if ((!open && !mount) || message.signature() != (open ? QStringLiteral("sa{sv}") : QStringLiteral("a{sv}")))
        return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), "not served here");

    const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().back());
    Call call{method, name, open ? message.arguments().front().toString().toStdString() : std::string(),
              options.value(QStringLiteral("flags")).toInt()};
    // The call is recorded, and whileAsking runs, before any configured failure, so refused calls
    // also appear in Calls().
    calls_.push_back(call);
    if (whileAsking)
        whileAsking();
    if (const auto failure = device.failures.find(method);
        failure != device.failures.end() && !failure->second.first.empty())
        return message.createErrorReply(QString::fromStdString(failure->second.first),
                                        QString::fromStdString(failure->second.second));

    if (open) {
        if (call.mode != "r" && call.mode != "rw")
            return message.createErrorReply(QStringLiteral("org.freedesktop.UDisks2.Error.Failed"), "bad mode");
        // The image is opened with the caller's flags option plus O_CLOEXEC and handed back as a
        // Unix file descriptor; HandOut changes which image that is.
        const UniqueFd fd(::open(device.image.c_str(), (call.mode == "r" ? O_RDONLY : O_RDWR) | call.flags | O_CLOEXEC));
        if (fd.get() < 0)
            return message.createErrorReply(QStringLiteral("org.freedesktop.UDisks2.Error.Failed"), std::strerror(errno));
        return message.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(fd.get())));
    }
    if (method == "Mount") {
        if (device.mounted)
            return message.createErrorReply(QStringLiteral("org.freedesktop.UDisks2.Error.AlreadyMounted"), "mounted");
        // The mount point is taken as a relative path under mountRoot_, so /media/u/CARD becomes
        // mountRoot_/media/u/CARD; the table entry gets DevOf(mountRoot_) as its device number.
        fs::create_directories(mountRoot_ / fs::path(device.mountPoint).relative_path());
        sys_.Mount(DevOf(mountRoot_), device.mountPoint, "/dev/" + name);
        device.mounted = true;
        return message.createReply(QString::fromStdString(device.mountPoint));
    }
    // Only Unmount reaches here; it needs the device mounted and removes its entry from the mount
    // table.
    if (!device.mounted)
        return message.createErrorReply(QStringLiteral("org.freedesktop.UDisks2.Error.NotMounted"), "not mounted");
    sys_.Unmount(device.mountPoint);
    device.mounted = false;
    return message.createReply();
}

WithoutDeviceAccess::WithoutDeviceAccess(std::vector<fs::path> images, const std::vector<fs::path>& readable,
                                         const std::vector<fs::path>& writable)
    : images_(std::move(images))
{
    // The images lose all permission bits, which stops a user who is not root; root ignores them,
    // so only a root test goes on to switch identity.
    for (const fs::path& image : images_)
        fs::permissions(image, fs::perms::none);
    if (!RunningAsRoot())
        return;
    // Folders in readable get mode 755 and those in writable 777, so kOtherUser can reach the
    // files it needs.
    for (const fs::path& dir : readable)
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    for (const fs::path& dir : writable)
        fs::permissions(dir, fs::perms::all);
    // File permissions of this thread only: the fake service and Qt's bus thread keep root's.
    ::setfsgid(kOtherUser);
    ::setfsuid(kOtherUser);
    // setfsuid returns the previous ID, so a third call returns what the second set; any value
    // other than kOtherUser means the switch did not take.
    if (static_cast<uid_t>(::setfsuid(kOtherUser)) != kOtherUser)
        throw std::runtime_error("cannot act as another user");
}

WithoutDeviceAccess::~WithoutDeviceAccess()
{
    // Root's file IDs come back first; then the images regain owner read and write only.
    if (RunningAsRoot()) {
        ::setfsuid(0);
        ::setfsgid(0);
    }
    for (const fs::path& image : images_)
        fs::permissions(image, fs::perms::owner_read | fs::perms::owner_write);
}

std::ostream& operator<<(std::ostream& os, const FakeUDisks2::Call& c)
{
    return os << "{" << c.method << " " << c.device << " \"" << c.mode << "\" flags " << c.flags << "}";
}

} // namespace kx4::test
