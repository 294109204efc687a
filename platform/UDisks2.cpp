/*
 * Asks the UDisks2 daemon on the system bus to open, mount and unmount a block device. Each
 * request goes through Ask, which first uses Find to locate the device's object by matching both
 * its node name and its device number. Ask then calls the method with interactive authorization
 * allowed and waits in a local event loop until the reply or the answerWait_ deadline. Error
 * replies are turned into ServiceAnswer kinds by FromError. All calls share one bus connection,
 * which Bus opens the first time it is needed.
 */
#include "platform/UDisks2.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QEventLoop>
#include <QMap>
#include <QTimer>
#include <QVariantMap>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/sysmacros.h>

namespace kx4 {

namespace {

const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
using Interfaces = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;

// Order matters here: NotAuthorizedCanObtain and NotAuthorizedDismissed are tested before the
// NotAuthorized prefix, which would otherwise report them as Denied. Unknown errors become Failed,
// carrying the daemon's text, or the error name when that text is empty.
ServiceAnswer FromError(const QDBusMessage& reply)
{
    const QString name = reply.errorName();
    const QString text = reply.errorMessage().trimmed(); // some of the daemon's end in a newline
    if (name == QStringLiteral("org.freedesktop.UDisks2.Error.NotAuthorizedCanObtain"))
        return {ServiceAnswer::NoAgent, {}};
    if (name == QStringLiteral("org.freedesktop.UDisks2.Error.NotAuthorizedDismissed"))
        return {ServiceAnswer::Dismissed, {}};
    if (name.startsWith(QStringLiteral("org.freedesktop.UDisks2.Error.NotAuthorized")) ||
        name == QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"))
        return {ServiceAnswer::Denied, {}};
    // A node held exclusively elsewhere: the daemon's open fails with EBUSY, in its words or ours.
    if (name == QStringLiteral("org.freedesktop.UDisks2.Error.DeviceBusy") ||
        (name == QStringLiteral("org.freedesktop.UDisks2.Error.Failed") &&
         (text.contains(QStringLiteral("Device or resource busy")) ||
          text.contains(QString::fromLocal8Bit(std::strerror(EBUSY))))))
        return {ServiceAnswer::Busy, {}};
    // These errors mean the daemon is not on the bus or cannot be started, so they become
    // Unavailable rather than Failed.
    if (name == QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown") ||
        name == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner") ||
        name == QStringLiteral("org.freedesktop.DBus.Error.Disconnected") ||
        name == QStringLiteral("org.freedesktop.DBus.Error.NoServer") ||
        name.startsWith(QStringLiteral("org.freedesktop.DBus.Error.Spawn")))
        return {ServiceAnswer::Unavailable, {}};
    if (name == QStringLiteral("org.freedesktop.DBus.Error.NoReply") ||
        name == QStringLiteral("org.freedesktop.DBus.Error.Timeout"))
        return {ServiceAnswer::Failed, "UDisks2 did not answer."};
    return {ServiceAnswer::Failed, "UDisks2 answered: " + (text.isEmpty() ? name : text).toStdString()};
}

ServiceAnswer Unexpected() { return {ServiceAnswer::Failed, "UDisks2 gave an answer of an unexpected form."}; }

} // namespace

// A service built with the default constructor has no bus_, so the system bus is connected on the
// first request. A service given a bus always uses that one.
QDBusConnection& UDisks2Service::Bus()
{
    if (!bus_)
        bus_ = QDBusConnection::systemBus();
    return *bus_;
}

ServiceAnswer UDisks2Service::Find(const BlockId& device, bool withFilesystem, QString& path)
{
    if (!Bus().isConnected())
        return {ServiceAnswer::Unavailable, {}};
    // The map types are registered once per process, before the first qdbus_cast below needs them.
    static const bool registered = [] {
        qDBusRegisterMetaType<Interfaces>();
        qDBusRegisterMetaType<ManagedObjects>();
        return true;
    }();
    (void)registered;

    const QDBusMessage reply = Bus().call(
        QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/UDisks2"),
                                       QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                       QStringLiteral("GetManagedObjects")),
        QDBus::BlockWithGui);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return FromError(reply);
    // The signature is checked first, so a reply of any other shape gives Unexpected instead of
    // being cast into an empty map.
    if (reply.signature() != QStringLiteral("a{oa{sa{sv}}}"))
        return Unexpected();
    const auto objects = qdbus_cast<ManagedObjects>(reply.arguments().at(0));

    // Both keys must match: for example node /dev/sdb and device number makedev(8, 16). An object
    // whose Device matches but whose DeviceNumber differs is skipped.
    const QByteArray node = QByteArray("/dev/") + QByteArray::fromStdString(device.name);
    const qulonglong number = ::makedev(device.dev.majorNum, device.dev.minorNum);
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const auto block = it->constFind(kBlock);
        if (block == it->cend())
            continue;
        // Device is a byte array that may end in NUL bytes; they are chopped before comparing it
        // with the node.
        QByteArray named = block->value(QStringLiteral("Device")).toByteArray();
        while (named.endsWith('\0'))
            named.chop(1);
        const QVariant numbered = block->value(QStringLiteral("DeviceNumber"));
        // A DeviceNumber of any type other than qulonglong counts as no match.
        if (named != node || numbered.metaType() != QMetaType::fromType<qulonglong>() ||
            numbered.toULongLong() != number)
            continue;
        // Filesystem calls need that interface on the object. A matching block without it gives
        // Unavailable rather than a call that could not succeed.
        if (withFilesystem && !it->contains(kFilesystem))
            return {ServiceAnswer::Unavailable, {}};
        path = it.key().path();
        return {};
    }
    return {ServiceAnswer::Unavailable, {}};
}

ServiceAnswer UDisks2Service::Ask(const BlockId& device, const QString& interface, const QString& method,
                                  const QVariantList& arguments, QDBusMessage& reply)
{
    QString path;
    // The file system is required only when the method belongs to the Filesystem interface.
    if (ServiceAnswer a = Find(device, interface == kFilesystem, path); !a)
        return a;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, interface, method);
    call.setArguments(arguments);
    // This lets polkit prompt the user for a password before the daemon acts.
    call.setInteractiveAuthorizationAllowed(true);
    // The bus keeps the call open however long polkit asks: a late answer still takes effect in the
    // daemon, and so must be seen here.
    const QDBusPendingCall pending = Bus().asyncCall(call, std::numeric_limits<int>::max());
    // The loop ends when the watcher reports an answer or when the single-shot timer fires after
    // answerWait_ (ten minutes by default). A call that has already finished skips the loop.
    if (!pending.isFinished()) {
        QDBusPendingCallWatcher watcher(pending);
        QTimer timer;
        timer.setSingleShot(true);
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(answerWait_);
        // The window paints meanwhile; nothing in it acts until the answer.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // When the wait ran out, the request is given up on, but its late answer is still handled by
    // UndoWhenAnswered.
    if (!pending.isFinished()) {
        UndoWhenAnswered(pending, path, method);
        return {ServiceAnswer::Failed, "UDisks2 did not answer in time. Should it still be asking for a password, "
                                       "cancel that request, then start the write again."};
    }
    reply = pending.reply();
    if (reply.type() != QDBusMessage::ReplyMessage)
        return FromError(reply);
    return {};
}

void UDisks2Service::UndoWhenAnswered(const QDBusPendingCall& pending, const QString& path, const QString& method)
{
    // Outlives this service, and goes when the answer comes; a descriptor that OpenDevice hands
    // out late is closed with the answer.
    auto* late = new QDBusPendingCallWatcher(pending, QCoreApplication::instance());
    // The lambda captures a copy of the connection, the path and the method, because this service
    // may be gone by the time the answer arrives. Only a Mount that succeeded is undone.
    QObject::connect(late, &QDBusPendingCallWatcher::finished, late,
                     [bus = Bus(), path, method](QDBusPendingCallWatcher* answered) {
                         answered->deleteLater();
                         if (method != QStringLiteral("Mount") || answered->isError())
                             return;
                         // The card was reported as not mounted, and stays so.
                         QDBusMessage unmount = QDBusMessage::createMethodCall(kService, path, kFilesystem,
                                                                               QStringLiteral("Unmount"));
                         // The follow-up Unmount forbids user interaction, so it never starts a
                         // second password prompt.
                         unmount.setArguments({QVariantMap{{QStringLiteral("auth.no_user_interaction"), true}}});
                         bus.asyncCall(unmount);
                     });
}

ServiceAnswer UDisks2Service::OpenDevice(const BlockId& device, bool write, UniqueFd& fd)
{
    // fd is emptied first, so every failure below leaves it holding nothing.
    fd.reset();
    // Without descriptor passing on this connection, OpenDevice cannot return a descriptor, so the
    // service counts as unavailable.
    if (!(Bus().connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing))
        return {ServiceAnswer::Unavailable, {}};
    QVariantMap options;
    if (write)
        options.insert(QStringLiteral("flags"), int{O_EXCL}); // refused while mounted or held, as a direct open
    QDBusMessage reply;
    if (ServiceAnswer a = Ask(device, kBlock, QStringLiteral("OpenDevice"),
                              {QString::fromLatin1(write ? "rw" : "r"), options}, reply);
        !a)
        return a;
    if (reply.signature() != QStringLiteral("h"))
        return Unexpected();
    const auto handed = reply.arguments().at(0).value<QDBusUnixFileDescriptor>();
    // The message keeps its own descriptor and closes it.
    const int own = handed.isValid() ? ::fcntl(handed.fileDescriptor(), F_DUPFD_CLOEXEC, 0) : -1;
    if (own < 0)
        return Unexpected();
    fd.reset(own);
    return {};
}

ServiceAnswer UDisks2Service::Mount(const BlockId& device, std::string& mountPoint)
{
    // Cleared first, so mountPoint is empty on every failure.
    mountPoint.clear();
    QDBusMessage reply;
    // Empty options leave the choice of mount point to the daemon, which returns it as a single
    // string.
    if (ServiceAnswer a = Ask(device, kFilesystem, QStringLiteral("Mount"), {QVariantMap()}, reply); !a)
        return a;
    if (reply.signature() != QStringLiteral("s"))
        return Unexpected();
    mountPoint = reply.arguments().at(0).toString().toStdString();
    return {};
}

ServiceAnswer UDisks2Service::Unmount(const BlockId& device)
{
    QDBusMessage reply;
    return Ask(device, kFilesystem, QStringLiteral("Unmount"), {QVariantMap()}, reply);
}

} // namespace kx4
