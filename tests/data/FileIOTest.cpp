// The shared file layer: what it refuses to open, and how a save replaces the user's file.
#include "data/FileIO.h"

#include "FileSupport.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

using namespace kx4;
using namespace kx4::test;
namespace fs = std::filesystem;

namespace {

// kOld and kNew differ in both length and content, so a save that only overwrites or fails to
// truncate would show.
const std::vector<std::uint8_t> kOld{1, 2, 3, 4, 5, 6, 7, 8};
const std::vector<std::uint8_t> kNew{9, 8, 7};
const std::string kUnderWay = "another save of this file is under way; start again when it has finished.";

struct stat Stat(const fs::path& p)
{
    // lstat does not follow links, so the checks below see the link itself.
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st;
}

// The save tests run every case with both the default options and with unnamedTemp off.
WriteOptions Named()
{
    WriteOptions o;
    o.unnamedTemp = false;
    return o;
}

void MakeSocket(const fs::path& p)
{
    // Binding creates the socket file, and closing the descriptor leaves that file in place.
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The length check keeps strcpy within sun_path.
    ASSERT_LT(p.string().size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, p.c_str());
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(s);
}

} // namespace

// Every entry point must refuse the pipe, the socket, a link to the pipe and a folder with the
// same message, without opening any of them for data.
TEST(RegularFiles, FifosSocketsAndFoldersAreRefusedWithoutWaitingOrChange)
{
    TempDir dir;
    const fs::path fifo = dir / "pipe.KQC";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    MakeSocket(dir / "sock.KQC");
    fs::create_directory(dir / "folder.KQC");
    fs::create_symlink(fifo, dir / "link.KQC");
    FifoRescue rescue(fifo);

    for (const std::string name : {"pipe.KQC", "sock.KQC", "link.KQC", "folder.KQC"}) {
        const fs::path p = dir / name;
        const std::string why = Quoted(p) + (name == "folder.KQC" ? " is a folder." : " is not a regular file.");
        std::vector<std::uint8_t> bytes;
        EXPECT_EQ(ReadWholeFile(p, bytes).message, why);
        std::array<std::uint8_t, 16> start{};
        // got starts at 1 and fd at 0, so the checks show that failure sets them to 0 and -1.
        std::size_t got = 1;
        std::uintmax_t size = 0;
        EXPECT_EQ(ReadFileStart(p, start, got, size).message, why);
        EXPECT_EQ(got, 0u);
        int fd = 0;
        EXPECT_EQ(OpenRegularFile(p, O_WRONLY | O_CREAT, fd).message, why);
        EXPECT_EQ(fd, -1);
        for (const WriteOptions& o : {WriteOptions(), Named()})
            EXPECT_EQ(WriteFileAtomic(p, kNew, o).message, why);
    }
    EXPECT_FALSE(rescue.Rescued()) << "an open waited for a writer";
    EXPECT_TRUE(S_ISFIFO(Stat(fifo).st_mode));
    EXPECT_TRUE(S_ISSOCK(Stat(dir / "sock.KQC").st_mode));
    EXPECT_TRUE(S_ISLNK(Stat(dir / "link.KQC").st_mode));
    // No temporary file or other entry is left behind by the refused saves.
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"folder.KQC", "link.KQC", "pipe.KQC", "sock.KQC"}));

    // A missing file is named as such; with O_CREAT it is made.
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(ReadWholeFile(dir / "gone", bytes).message, "Cannot open " + Quoted(dir / "gone") + ": No such file or directory.");
    int fd = -1;
    ASSERT_TRUE(OpenRegularFile(dir / "new", O_WRONLY | O_CREAT, fd));
    EXPECT_GE(fd, 0);
    ::close(fd);
}

TEST(SafeWrite, ASymbolicLinkIsFollowedToTheFileItNames)
{
    // The save goes through two links to the real file, and both links stay links afterward.
    for (const WriteOptions& o : {WriteOptions(), Named()}) {
        TempDir dir;
        fs::create_directory(dir / "real");
        WriteBytes(dir / "real" / "Panel.KQC", kOld);
        fs::create_symlink("real/Panel.KQC", dir / "near.KQC");   // relative to its folder
        fs::create_symlink(dir / "near.KQC", dir / "far.KQC");     // a link to a link
        ASSERT_TRUE(WriteFileAtomic(dir / "far.KQC", kNew, o));
        EXPECT_EQ(ReadBytes(dir / "real" / "Panel.KQC"), kNew);
        EXPECT_TRUE(fs::is_symlink(dir / "near.KQC"));
        EXPECT_TRUE(fs::is_symlink(dir / "far.KQC"));

        // A link to a file not made yet makes that file.
        fs::create_symlink("real/Later.KQC", dir / "later.KQC");
        ASSERT_TRUE(WriteFileAtomic(dir / "later.KQC", kOld, o));
        EXPECT_EQ(ReadBytes(dir / "real" / "Later.KQC"), kOld);
        EXPECT_TRUE(fs::is_symlink(dir / "later.KQC"));
        EXPECT_EQ(Entries(dir / "real"), (std::vector<std::string>{"Later.KQC", "Panel.KQC"}));
        EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"far.KQC", "later.KQC", "near.KQC", "real"}));

        // Two links pointing at each other must end with the system's loop error, not a hang.
        fs::create_symlink("loop2", dir / "loop1");
        fs::create_symlink("loop1", dir / "loop2");
        EXPECT_EQ(WriteFileAtomic(dir / "loop1", kNew, o).message,
                  "Cannot write " + Quoted(dir / "loop1") + ": Too many levels of symbolic links.");
    }
}

TEST(SafeWrite, TheOldFileKeepsItsModeAndOwnerAndItsOtherNamesTheOldBytes)
{
    for (const WriteOptions& o : {WriteOptions(), Named()}) {
        TempDir dir;
        const fs::path file = dir / "Panel.KQC";
        WriteBytes(file, kOld);
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        ASSERT_EQ(::link(file.c_str(), (dir / "other-name").c_str()), 0);
        // The hard link still showing kOld means the save replaced the file with a new one under
        // its name, rather than rewriting the shared data.
        ASSERT_TRUE(WriteFileAtomic(file, kNew, o));
        EXPECT_EQ(ReadBytes(file), kNew);
        EXPECT_EQ(Stat(file).st_mode & 07777, 0640u);
        EXPECT_EQ(Stat(file).st_uid, ::geteuid());
        EXPECT_EQ(ReadBytes(dir / "other-name"), kOld) << "a hard link keeps the old bytes";

        // A new file gets the usual permissions.
        const mode_t mask = ::umask(022);
        ASSERT_TRUE(WriteFileAtomic(dir / "New.KQC", kNew, o));
        EXPECT_EQ(Stat(dir / "New.KQC").st_mode & 07777, 0644u);
        ::umask(mask);

        if (RunningAsRoot()) { // root saving another user's private file leaves it theirs
            ASSERT_EQ(::chown(file.c_str(), 12345, 23456), 0);
            ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
            ASSERT_TRUE(WriteFileAtomic(file, kOld, o));
            EXPECT_EQ(ReadBytes(file), kOld);
            EXPECT_EQ(Stat(file).st_uid, 12345u);
            EXPECT_EQ(Stat(file).st_gid, 23456u);
            EXPECT_EQ(Stat(file).st_mode & 07777, 0600u);
        }
    }
}

// The folder is opened to all, so only the file's own permission decides the outcome.
TEST(SafeWrite, AFileItsUserCannotWriteIsRefusedUnchanged)
{
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const fs::path file = dir / "Panel.KQC";
    WriteBytes(file, kOld);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    const std::string refused = "Cannot write " + Quoted(file) + ": the file is read-only.";
    for (const WriteOptions& o : {WriteOptions(), Named()})
        EXPECT_EQ(WriteFileAtomic(file, kNew, o).message, refused);
    EXPECT_EQ(ReadBytes(file), kOld);
    EXPECT_EQ(Stat(file).st_mode & 07777, 0444u);

    // Writable by its owner only, and saved by someone else from a folder open to all.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    if (!RunningAsRoot()) {
        ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    }
    // The child returns 0 for the expected refusal, 1 if it saved and 2 for any other message.
    const int status = RunUnprivileged([&] {
        const IoResult r = WriteFileAtomic(file, kNew);
        return r ? 1 : r.message == refused ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(file), kOld);
    // The refused save leaves no temporary file.
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"Panel.KQC"});
}

// The unprivileged saver can rewrite the file but cannot add entries to the folder, so the save
// must rewrite it in place. The unchanged inode at the end confirms this.
TEST(SafeWrite, AFolderThatTakesNoNewFileGetsTheFileWrittenInPlace)
{
    for (const WriteOptions& o : {WriteOptions(), Named()}) {
        TempDir dir;
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        const fs::path file = dir / "Panel.KQC";
        WriteBytes(file, kOld);
        // Root may add files anywhere: the file is given to the user the save runs as.
        if (RunningAsRoot()) {
            ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherUser), 0);
        } else {
            ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
        }
        const ino_t inode = Stat(file).st_ino;

        // Each return code names the first step that went wrong: 1 is the in-place save, 2 a new
        // file in the closed folder, 3 the locked file, and 4 the size limit.
        const int status = RunUnprivileged([&] {
            if (!WriteFileAtomic(file, kNew, o))
                return 1;
            if (WriteFileAtomic(dir / "New.KQC", kNew, o).message !=
                "Cannot write " + Quoted(dir / "New.KQC") + ": Permission denied.")
                return 2;
            const auto says = [&](const IoResult& r, const std::string& why) {
                const bool same = r.message == "Cannot write " + Quoted(file) + ": " + why;
                if (!same)
                    std::fprintf(stderr, "%s\n", r.message.c_str());
                return same;
            };
            {   // another save rewriting it in place holds it
                // An exclusive flock on the file itself stands for another in-place save.
                const UniqueFd other(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
                if (::flock(other.get(), LOCK_EX) != 0 || !says(WriteFileAtomic(file, kOld, o), kUnderWay))
                    return 3;
            }
            // A rewrite that fails part way puts the old bytes back.
            IgnoreFileSizeSignal();
            rlimit small{};
            ::getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = 4096;
            ::setrlimit(RLIMIT_FSIZE, &small);
            return says(WriteFileAtomic(file, std::vector<std::uint8_t>(8192, 1), o), "File too large. The file was kept as it was.") ? 0 : 4;
        });
        ::chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(status, 0);
        // The file holds kNew at the end: the first save wrote it, and the failed 8192-byte
        // rewrite put it back.
        EXPECT_EQ(ReadBytes(file), kNew) << "written and cut to the new length, then kept through a failed rewrite";
        EXPECT_EQ(Stat(file).st_ino, inode);
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"Panel.KQC"});
    }
}

TEST(SafeWrite, LongNamesSaveAndOnlyTheTargetsOwnLeftoverIsRemoved)
{
    for (const WriteOptions& o : {WriteOptions(), Named()}) {
        TempDir dir;
        // The file names are 250 and 255 bytes long, the latter the usual file-name limit on Linux
        // file systems.
        for (const std::size_t length : {250u, 255u}) {
            const fs::path file = dir / (std::string(length - 4, 'n') + ".KQC");
            ASSERT_TRUE(WriteFileAtomic(file, kNew, o)) << length;
            EXPECT_EQ(ReadBytes(file), kNew);
        }
        EXPECT_EQ(Entries(dir.path()).size(), 2u);

        // What a killed write of each of two files left; and files of the user that look alike.
        const fs::path file = dir / "Panel.KQC";
        WriteBytes(file, kOld);
        WriteBytes(SaveTempName(file), kOld);
        WriteBytes(SaveTempName(dir / "Other.KQC"), kOld);
        WriteBytes(dir / ".Panel.KQC.tmp", kOld);
        ASSERT_TRUE(WriteFileAtomic(file, kNew, o));
        EXPECT_FALSE(fs::exists(SaveTempName(file)));
        EXPECT_TRUE(fs::exists(SaveTempName(dir / "Other.KQC")));
        EXPECT_TRUE(fs::exists(dir / ".Panel.KQC.tmp"));
        // The two long-named files, Panel.KQC, the other file's leftover and the look-alike make
        // five.
        EXPECT_EQ(Entries(dir.path()).size(), 5u);

        // A save of the same file under way in another program holds its temporary file; a folder
        // at that name is no leftover either. Both stay, and so does the file.
        const fs::path temp = SaveTempName(file);
        WriteBytes(temp, kOld);
        {
            // Locking the temporary name marks it as another save in progress. The save must
            // refuse without touching that file.
            const UniqueFd other(::open(temp.c_str(), O_RDONLY | O_CLOEXEC));
            ASSERT_EQ(::flock(other.get(), LOCK_EX), 0);
            EXPECT_EQ(WriteFileAtomic(file, kOld, o).message, "Cannot write " + Quoted(file) + ": " + kUnderWay);
        }
        EXPECT_EQ(ReadBytes(temp), kOld);
        fs::remove(temp);

        // Another save names its temporary file while this one writes (an unnamed temporary file
        // is named only then; a named one is this save's own and keeps the other away).
        UniqueFd other;
        bool ownNamed = false;
        // The writer callback runs while the save is under way. If the temporary name does not
        // exist yet, it plants and locks one as another save would. With a named temp, this save
        // already holds the name and succeeds; otherwise it must refuse and leave the other's
        // file.
        const IoResult raced = WriteFileThrough(file, [&](int fd, std::uint64_t& size) {
            ownNamed = fs::exists(temp);
            if (!ownNamed) {
                WriteBytes(temp, kOld);
                other.reset(::open(temp.c_str(), O_RDONLY | O_CLOEXEC));
                EXPECT_EQ(::flock(other.get(), LOCK_EX), 0);
            }
            return WriterOf(kOld)(fd, size);
        }, o);
        EXPECT_EQ(raced.message, ownNamed ? "" : "Cannot write " + Quoted(file) + ": " + kUnderWay);
        EXPECT_EQ(ReadBytes(file), ownNamed ? kOld : kNew);
        EXPECT_EQ(fs::exists(temp), !ownNamed) << "the other save's file stays";
        other.reset();
        fs::remove(temp);
        ASSERT_TRUE(WriteFileAtomic(file, kNew, o));

        // A folder at the temporary name is reported by name, and the target keeps kNew.
        fs::create_directory(temp);
        EXPECT_EQ(WriteFileAtomic(file, kOld, o).message,
                  "Cannot write " + Quoted(file) + ": " + Quoted(temp) + " stands in the way of the save; remove it and start again.");
        EXPECT_EQ(ReadBytes(file), kNew);
        fs::remove(temp);
    }
}

TEST(SafeWrite, AWritePastTheFileSizeLimitFailsWithAMessageInsteadOfEndingTheProgram)
{
    TempDir dir;
    const fs::path file = dir / "Big.KQC";
    // The forked child sets the size limit and ignores the signal, so neither affects the test
    // process. _exit reports the result without running the test framework's exit handlers.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) { // the limit and the signal stay in this process
        IgnoreFileSizeSignal();
        rlimit small{};
        ::getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &small);
        const IoResult r = WriteFileAtomic(file, std::vector<std::uint8_t>(8192, 1));
        ::_exit(!r && r.message == "Cannot write " + Quoted(file) + ": File too large." ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the message names the file and the reason";
    // A new file that could not be written completely is not left behind.
    EXPECT_FALSE(fs::exists(file));
}
