/*
 * Drives File64 through a file-access library whose open, seek, read, write and close entry points
 * count their calls and can be told to return chosen failures, so each test can check how many
 * library calls an access made, where seeks from the start landed and which error text a failure
 * gives. File64Probe reads and alters the private window fields to reach the write-back path.
 * SetUp installs the counting library and TearDown restores the previous one, so every File64 in a
 * fixture test opens through the counters. Other tests cover an absent library, positions past
 * 2^32 and a real file read byte for byte.
 */
#include <atomic>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/file_access_library.h"
#include "platform/message_box.h"
#include "tests/support/test_paths.h"
#include "util/file64.h"

namespace TD::util {

// Reaches the write-back path, which no public operation can make dirty.
class File64Probe {
public:
    // The offset indexes window_ directly rather than the file: with the window starting at 65536,
    // an offset of 1 is file position 65537. Setting dirty_ makes the next refill or the
    // destructor write the window back.
    static void make_dirty(File64& file, std::int64_t offset, unsigned char byte)
    {
        File64::File64Imp* imp = file.begin().imp();
        imp->window_[static_cast<std::size_t>(offset)] = byte;
        imp->dirty_ = true;
    }
    // These read the private window fields through begin().imp(), so tests can see where a refill
    // placed the window and how many bytes it holds.
    static std::int64_t window_start(const File64& file) { return file.begin().imp()->window_start_; }
    static std::int32_t window_length(const File64& file) { return file.begin().imp()->window_length_; }
};

} // namespace TD::util

using TD::platform::FileAccessLibrary;
using TD::util::File64;
using TD::util::File64Probe;

// The tests rely on this for begin()[p], it - begin() and building a std::string from a begin/end
// pair.
static_assert(std::random_access_iterator<File64::iterator>);

namespace {

// The six entry points the tests can see and bend: each counts its calls
// and forwards to the real library unless told to fail.
struct Backend {
    // The library the counting entry points forward to; SetUp points it at the fixture's own
    // complete library.
    static inline FileAccessLibrary* real = nullptr;
    static inline int opens = 0, seeks = 0, reads = 0, writes = 0, closes = 0;
    // Arguments of the most recent open; -1 means no open has happened since the last reset.
    static inline int open_flags = -1, open_reserved = -1;
    // Offsets of every seek with origin 0, in call order; tests read back() to see where the last
    // refill or write-back started.
    static inline std::vector<std::int64_t> seeks_from_start;
    // Only seeks with origin 0 can be overridden; seeks with any other origin always reach the
    // real library.
    static inline std::int64_t start_seek_result = -2; // -2: forward
    static inline int read_result = -2;                 // -2: forward
    static inline int write_result = -2;                // -2: forward

    // Tests call this between rows so that counts and injected failures from one row do not carry
    // into the next.
    static void reset()
    {
        opens = seeks = reads = writes = closes = 0;
        open_flags = open_reserved = -1;
        seeks_from_start.clear();
        start_seek_result = read_result = write_result = -2;
    }
    static int open(const char* path, int flags, int reserved)
    {
        ++opens;
        open_flags = flags;
        open_reserved = reserved;
        return real->td_open(path, flags, reserved);
    }
    static std::int64_t seek(int handle, std::int64_t offset, int origin)
    {
        ++seeks;
        if (origin == 0) {
            seeks_from_start.push_back(offset);
            if (start_seek_result != -2)
                return start_seek_result;
        }
        return real->td_seek(handle, offset, origin);
    }
    static int read(int handle, void* buffer, int count)
    {
        ++reads;
        // An override returns without calling the real read, so the buffer stays untouched; 0 and
        // -1 reach the short-read and failed-read paths.
        return read_result != -2 ? read_result : real->td_read(handle, buffer, count);
    }
    static int write(int handle, const void* buffer, int count)
    {
        ++writes;
        return write_result != -2 ? write_result : real->td_write(handle, buffer, count);
    }
    static int close(int handle)
    {
        ++closes;
        return real->td_close(handle);
    }
};

// Installs a library whose entry points are the counting ones above.
class File64Test : public ::testing::Test {
protected:
    // Both libraries must be complete before any entry point is replaced. bent_ then gets the
    // counting functions and is installed, and the library it displaces is kept for TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(real_.complete());
        ASSERT_TRUE(bent_.complete());
        Backend::real = &real_;
        Backend::reset();
        bent_.td_open = &Backend::open;
        bent_.td_seek = &Backend::seek;
        bent_.td_read = &Backend::read;
        bent_.td_write = &Backend::write;
        bent_.td_close = &Backend::close;
        previous_ = TD::util::install_file_access_library(&bent_);
    }
    void TearDown() override { TD::util::install_file_access_library(previous_); }

    // Every call rewrites data.bin in the same folder, so the rows of a loop share one path and
    // each new File64 sees the newest contents.
    std::string make_file(const std::string& bytes) { return dir_.write("data.bin", bytes).string(); }

    // Byte i is (i*7 + i/251) & 0xff. The i/251 term keeps bytes 256 apart distinct: byte 0 is 0
    // while byte 256 is 1793 & 0xff = 1. A window read from the wrong offset therefore shows up as
    // wrong bytes.
    static std::string pattern(std::size_t size)
    {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
        return bytes;
    }

    TD::test::TempDir dir_;
    FileAccessLibrary real_;
    FileAccessLibrary bent_; // a second handle on the library, entry points replaced
    TD::util::DllLoader* previous_ = nullptr;
};

// Exceptions other than FileError propagate and fail the test instead of being turned into text.
template <class F>
std::string thrown_text(F&& f)
{
    try {
        f();
    } catch (const TD::util::FileError& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

} // namespace

// 65546 bytes is one 65536-byte window plus 10, so iteration crosses exactly one boundary. Two
// reads in all are expected: one at open and one refill at 65536, after which progress is
// 65536/65546.
TEST_F(File64Test, ReadsEveryByteAcrossTheWindowBoundary)
{
    const std::string bytes = pattern(65546);
    File64 file(make_file(bytes), true);
    EXPECT_EQ(file.size(), 65546);
    EXPECT_EQ(file.end() - file.begin(), 65546);
    EXPECT_EQ(file.progress(), 0.0L);

    std::string read;
    for (auto it = file.begin(); it != file.end(); ++it) {
        read.push_back(static_cast<char>(*it));
        if (it.position() == 65535) {
            EXPECT_EQ(file.progress(), 0.0L) << "the last byte of the first window needs no refill";
        }
    }
    EXPECT_EQ(read, bytes);
    // The second window starts at the byte asked for and holds the last 10.
    EXPECT_EQ(File64Probe::window_start(file), 65536);
    EXPECT_EQ(File64Probe::window_length(file), 10);
    EXPECT_EQ(file.progress(), 65536.0L / 65546.0L);
    EXPECT_EQ(Backend::reads, 2);
}

// The two rows differ only in the flags passed to open. Leaving the inner block destroys the
// File64, which must close its handle once and write nothing, since no byte was changed.
TEST_F(File64Test, OpensReadOnlyOrReadWriteAndClosesOnDestruction)
{
    const std::string path = make_file("abc");
    struct Row {
        bool read_only;
        int flags;
    };
    for (const Row row : {Row{true, 0x8000}, Row{false, 0x8002}}) {
        Backend::reset();
        {
            File64 file(path, row.read_only);
            EXPECT_EQ(Backend::open_flags, row.flags);
            EXPECT_EQ(Backend::open_reserved, 0);
            EXPECT_EQ(*file.begin(), 'a');
            EXPECT_EQ(Backend::closes, 0);
        }
        EXPECT_EQ(Backend::closes, 1);
        EXPECT_EQ(Backend::writes, 0) << "a clean window is not written back";
    }
}

// A zero-length file opens without error, but position 0 is not below size 0, so dereferencing
// begin() fails with the seek error.
TEST_F(File64Test, EmptyFileOpensAndEveryPositionIsASeekError)
{
    File64 file(make_file(""), true);
    EXPECT_EQ(file.size(), 0);
    EXPECT_TRUE(file.begin() == file.end());
    EXPECT_EQ(file.progress(), 0.0L);
    EXPECT_EQ(thrown_text([&] { (void)*file.begin(); }), "file seek error");
}

// Counters are taken after one valid access, so only the two failing accesses are measured;
// unchanged counts show the size check rejects them before any library call.
TEST_F(File64Test, PositionAtOrPastSizeFailsWithoutCallingTheLibrary)
{
    File64 file(make_file("xyz"), true);
    EXPECT_EQ(file.begin()[2], 'z');
    const int seeks = Backend::seeks;
    const int reads = Backend::reads;
    EXPECT_EQ(thrown_text([&] { (void)*file.end(); }), "file seek error");
    EXPECT_EQ(thrown_text([&] { (void)file.begin()[1000]; }), "file seek error");
    EXPECT_EQ(Backend::seeks, seeks);
    EXPECT_EQ(Backend::reads, reads);
}

// A refill starts the window at the position asked for, not at an aligned offset. After 100000 and
// then 99999, the window covers 99999 to 99999+65535 with no further reads, and 99999+65536 costs
// one refill that seeks from the start to exactly that position.
TEST_F(File64Test, StepBackRefillsFromTheRequestedPosition)
{
    const std::string bytes = pattern(300000);
    File64 file(make_file(bytes), true);
    const auto at = [&](std::int64_t p) { return static_cast<char>(file.begin()[p]); };
    EXPECT_EQ(at(100000), bytes[100000]);
    EXPECT_EQ(File64Probe::window_start(file), 100000);
    EXPECT_EQ(at(99999), bytes[99999]);
    EXPECT_EQ(File64Probe::window_start(file), 99999);
    const int reads = Backend::reads;
    EXPECT_EQ(at(100000), bytes[100000]);
    EXPECT_EQ(at(99999 + 65535), bytes[99999 + 65535]);
    EXPECT_EQ(Backend::reads, reads) << "served from the window that starts at 99999";
    EXPECT_EQ(at(99999 + 65536), bytes[99999 + 65536]);
    EXPECT_EQ(Backend::reads, reads + 1);
    EXPECT_EQ(Backend::seeks_from_start.back(), 99999 + 65536);
}

// The second case opens successfully but makes the seek to position 0 return 5; construction must
// then fail, read nothing and still close the handle it opened.
TEST_F(File64Test, OpenFailuresThrowCantOpenFile)
{
    EXPECT_EQ(thrown_text([&] { File64 f((dir_.path() / "missing.gds").string(), true); }), "Can't open file");

    const std::string path = make_file("abc");
    Backend::reset();
    Backend::start_seek_result = 5; // the seek to position 0 lands elsewhere
    EXPECT_EQ(thrown_text([&] { File64 f(path, true); }), "Can't open file");
    EXPECT_EQ(Backend::reads, 0);
    EXPECT_EQ(Backend::closes, 1) << "the handle of a failed open is not leaked";
}

// With the constructor's read forced to return 0, construction still succeeds; the first access
// then refills, seeking from the start to position 1, the position asked for.
TEST_F(File64Test, FailedFirstReadIsRetriedByTheFirstAccess)
{
    Backend::read_result = 0;
    File64 file(make_file("abc"), true);
    Backend::read_result = -2;
    EXPECT_EQ(file.begin()[1], 'b');
    EXPECT_EQ(Backend::seeks_from_start.back(), 1);
}

// Each row opens normally, then makes the refill at 65536 fail one way and checks the text. After
// reset restores forwarding, the same position reads correctly, showing that a failed refill
// leaves the object usable.
TEST_F(File64Test, RefillFailuresThrowTheirTexts)
{
    const std::string bytes = pattern(70000);
    struct Row {
        const char* name;
        std::int64_t start_seek_result;
        int read_result;
        const char* text;
    };
    const Row rows[] = {
        {"seek fails", -1, -2, "file seek error"},
        {"read returns 0", -2, 0, "file read error"},
        {"read fails", -2, -1, "file read error"},
    };
    for (const Row& row : rows) {
        File64 file(make_file(bytes), true);
        Backend::start_seek_result = row.start_seek_result;
        Backend::read_result = row.read_result;
        EXPECT_EQ(thrown_text([&] { (void)file.begin()[65536]; }), row.text) << row.name;
        Backend::reset();
        EXPECT_EQ(static_cast<char>(file.begin()[65536]), bytes[65536]) << row.name << ": the file recovers";
    }
}

// Truncating to 1000 bytes after opening leaves size() at 70000. Position 69999 passes the size
// check, but the read finds nothing and gives the read error; position 70000 still fails the size
// check first.
TEST_F(File64Test, FileShorterThanAtOpenIsAReadError)
{
    const std::string path = make_file(pattern(70000));
    File64 file(path, true);
    ASSERT_EQ(::truncate(path.c_str(), 1000), 0);
    EXPECT_EQ(thrown_text([&] { (void)file.begin()[69999]; }), "file read error");
    EXPECT_EQ(thrown_text([&] { (void)file.begin()[70000]; }), "file seek error");
}

// Two write-backs are expected: one before the refill at 65536 carries Q at position 5, and the
// destructor's carries R at window offset 1, which is file position 65537. The file is read back
// only after the File64 is gone.
TEST_F(File64Test, DirtyWindowIsWrittenBackBeforeRefillAndAtClose)
{
    const std::string bytes = pattern(70000);
    const std::string path = make_file(bytes);
    {
        File64 file(path, false);
        File64Probe::make_dirty(file, 5, 'Q');
        EXPECT_EQ(static_cast<char>(file.begin()[65536]), bytes[65536]);
        EXPECT_EQ(Backend::writes, 1);
        File64Probe::make_dirty(file, 1, 'R'); // window now starts at 65536
    }
    EXPECT_EQ(Backend::writes, 2);
    std::ifstream in(path, std::ios::binary);
    std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string expected = bytes;
    expected[5] = 'Q';
    expected[65537] = 'R';
    EXPECT_EQ(after, expected);
}

TEST_F(File64Test, WriteBackFailuresThrowTheirTexts)
{
    const std::string bytes = pattern(70000);
    struct Row {
        const char* name;
        std::int64_t start_seek_result;
        int write_result;
        const char* text;
    };
    const Row rows[] = {
        {"seek fails", -1, -2, "file seek error"},
        {"write fails", -2, -1, "file write error"},
    };
    // Resetting before opening makes the open's single read the only one counted, so reads staying
    // at 1 proves the refill never ran after the write-back failed.
    for (const Row& row : rows) {
        Backend::reset();
        File64 file(make_file(bytes), false);
        File64Probe::make_dirty(file, 0, 'Z');
        Backend::start_seek_result = row.start_seek_result;
        Backend::write_result = row.write_result;
        EXPECT_EQ(thrown_text([&] { (void)file.begin()[65536]; }), row.text) << row.name;
        EXPECT_EQ(Backend::reads, 1) << row.name << ": no refill after a failed write-back";
        // Closing with the window still dirty must not take the program
        // down: the destructor's failed write-back is dropped.
    }
}

// Equality compares the owning File64 as well as the position, so two objects on one path compare
// unequal at begin().
TEST_F(File64Test, IteratorsCompareFileAndPosition)
{
    const std::string path = make_file("abcdef");
    File64 a(path, true);
    File64 b(path, true);
    EXPECT_TRUE(a.begin() == a.begin());
    EXPECT_FALSE(a.begin() == b.begin()) << "same position, other file";
    auto it = a.begin();
    it += 4;
    EXPECT_EQ(it - a.begin(), 4);
    EXPECT_EQ(*it, 'e');
    EXPECT_EQ(*(it - 3), 'b');
    EXPECT_EQ(*it++, 'e');
    EXPECT_EQ(*it, 'f');
    EXPECT_TRUE(a.begin() < it);
    EXPECT_EQ(std::string(a.begin(), a.end()), "abcdef");
}

// One thread polls progress while the main thread iterates; every value must stay in [0, 1) and
// never fall. 1<<20 bytes is 16 windows, so the last refill starts at (1<<20) - 65536 and final
// progress is that over the size.
TEST_F(File64Test, ProgressIsReadableFromAnotherThread)
{
    const std::string bytes = pattern(1 << 20);
    File64 file(make_file(bytes), true);
    std::atomic<bool> done{false};
    std::atomic<bool> in_range{true};
    std::thread poll([&] {
        long double previous = 0;
        while (!done.load()) {
            const long double p = file.progress();
            if (p < previous || p < 0 || p >= 1)
                in_range = false;
            previous = p;
        }
    });
    unsigned sum = 0;
    for (auto it = file.begin(); it != file.end(); ++it)
        sum += *it;
    done = true;
    poll.join();
    EXPECT_TRUE(in_range.load());
    EXPECT_EQ(file.progress(), static_cast<long double>((1 << 20) - 65536) / (1 << 20));
    EXPECT_NE(sum, 0u);
}

// Builds a sparse file of 2^32 + 105 bytes with '@' at 2^32 + 5 and '#' at 5, and skips the test
// if the folder cannot hold it. Reading 5 after filling at far must return '#'.
TEST_F(File64Test, PositionsPastFourGibibytesDoNotWrap)
{
    const std::string path = (dir_.path() / "sparse.bin").string();
    const std::int64_t far = (std::int64_t{1} << 32) + 5;
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    const bool made = ::ftruncate(fd, far + 100) == 0 && ::pwrite(fd, "@", 1, far) == 1
        && ::pwrite(fd, "#", 1, 5) == 1;
    ::close(fd);
    if (!made)
        GTEST_SKIP() << "the temporary folder cannot hold a sparse 4 GiB file";
    File64 file(path, true);
    EXPECT_EQ(file.size(), far + 100);
    EXPECT_EQ(file.begin()[far], '@');
    EXPECT_EQ(File64Probe::window_start(file), far);
    EXPECT_EQ(file.begin()[5], '#') << "position 2^32 + 5 must not alias position 5";
    EXPECT_EQ(file.begin()[far + 99], 0);
    EXPECT_EQ(thrown_text([&] { (void)file.begin()[far + 100]; }), "file seek error");
}

// One row uses a library whose file is absent, the other a complete library with td_commit
// cleared. Each open must show exactly one error box and then throw the open error. The previous
// library is restored before the boxes are checked.
TEST(File64MissingLibrary, ShowsTheErrorBoxThenFails)
{
    TD::test::TempDir dir;
    const std::string path = dir.write("data.bin", "abc").string();

    FileAccessLibrary missing("libtdru100-not-installed.so");
    FileAccessLibrary no_commit; // the library is there, one entry point is not
    no_commit.td_commit = nullptr;
    struct Row {
        const char* name;
        FileAccessLibrary* library;
    };
    for (const Row row : {Row{"library missing", &missing}, Row{"td_commit missing", &no_commit}}) {
        TD::platform::ScopedScriptedMessageBoxes boxes;
        auto* previous = TD::util::install_file_access_library(row.library);
        EXPECT_EQ(thrown_text([&] { File64 f(path, true); }), "Can't open file") << row.name;
        TD::util::install_file_access_library(previous);
        const auto asked = boxes.asked();
        ASSERT_EQ(asked.size(), 1u) << row.name;
        EXPECT_EQ(asked[0].text, "Failed to load tdru100.dll\nReinstall software");
        EXPECT_EQ(asked[0].caption, "Error");
        EXPECT_EQ(asked[0].icon, TD::platform::MessageIcon::error);
        EXPECT_EQ(asked[0].buttons, TD::platform::MessageButtons::ok);
    }
}

// The global loader must be complete when only the library's bare name is given, and opening
// through it must show no box.
TEST(File64MissingLibrary, GlobalLoaderFindsTheLibraryByBareName)
{
    EXPECT_TRUE(TD::util::dll_loader().complete());
    TD::test::TempDir dir;
    TD::platform::ScopedScriptedMessageBoxes boxes;
    File64 file(dir.write("data.bin", "ok").string(), true);
    EXPECT_EQ(*file.begin(), 'o');
    EXPECT_TRUE(boxes.asked().empty());
}

// Skipped without the shared data folder or the file; otherwise every byte read through File64
// must equal what an ifstream reads.
TEST(RealFilesFile64, ReadsALayoutFileByteForByte)
{
    if (!TD::test::has_shared_data())
        GTEST_SKIP() << "no shared data folder";
    const auto path = TD::test::shared_data_dir() / "gds" / "NangateOpenCellLibrary.gds";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << path << " is absent";
    std::ifstream in(path, std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    File64 file(path.string(), true);
    ASSERT_EQ(file.size(), static_cast<std::int64_t>(expected.size()));
    EXPECT_EQ(std::string(file.begin(), file.end()), expected);
    // A binary stream file starts with its HEADER record.
    EXPECT_EQ(file.begin()[0], 0x00);
    EXPECT_EQ(file.begin()[1], 0x06);
    EXPECT_EQ(file.begin()[2], 0x00);
    EXPECT_EQ(file.begin()[3], 0x02);
}
