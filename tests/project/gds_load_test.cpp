/*
 * Checks background loading of layout files through FileParams, which holds a shared loader and
 * reports done, success, progress, time, error and the parsed file. A test starts a load with
 * load(), then either polls the status getters as a timer would or blocks on the loader's WaitFor.
 * ProjectFixture supplies the temporary folder, layout() for writing small files with given
 * layers, and a current project with a stack of saved copies. With these, the tests also check
 * that copies share one loader and that project_busy() ends once every load has ended.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "model/cellview.h"
#include "project/project_params.h"
#include "tests/project/project_fixture.h"
#include "util/clock.h"

namespace TD::Lithoscan::test {
namespace {

using Loading = ProjectFixture;
using LoadingRealFiles = ProjectFixture;

// Polls the file as the project manager's timer would, until its load is
// done; returns the progress values seen while it ran.
std::vector<double> poll_until_done(const FileParams& file)
{
    std::vector<double> seen;
    // Each round calls every getter while the loader still runs, so reading the state mid-load is
    // exercised. Only the progress values are kept.
    while (!file.load_done()) {
        seen.push_back(file.load_progress());
        file.load_time();
        file.load_succeeded();
        file.gds_file();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return seen;
}

TEST_F(Loading, NeverLoadedFileAnswersWithoutALoader)
{
    // A file that was never loaded reports progress 1.0 rather than 0, no time and no parsed file,
    // all without any loader.
    const FileParams file("nothing.gds");
    EXPECT_FALSE(file.load_done());
    EXPECT_FALSE(file.load_succeeded());
    EXPECT_EQ(file.gds_file(), nullptr);
    EXPECT_EQ(file.load_progress(), 1.0);
    EXPECT_EQ(file.load_time(), 0.0);
    EXPECT_EQ(file.load_error(), "");
}

TEST_F(Loading, GoodFileEndsLoaded)
{
    FileParams file(layout("good.gds", {{1, 0}, {2, 3}}));
    file.load();
    poll_until_done(file);
    EXPECT_TRUE(file.load_succeeded());
    ASSERT_NE(file.gds_file(), nullptr);
    EXPECT_NE(file.gds_file()->find_cell("TOP"), nullptr);
    // The layer set packs the datatype above the layer number: layer 2 with datatype 3 gives (3 <<
    // 16) | 2 = 196610, and layer 1 with datatype 0 gives 1.
    EXPECT_EQ(file.gds_file()->layers(), (LayerSet{1, (3u << 16) | 2u}));
    EXPECT_EQ(file.load_progress(), 1.0);
    EXPECT_GE(file.load_time(), 0.0);
    EXPECT_EQ(file.load_error(), "");
}

TEST_F(Loading, MissingFileFailsByAnErrorAndKeepsItsText)
{
    FileParams file((dir.path() / "missing.gds").string());
    file.load();
    const std::vector<double> seen = poll_until_done(file);
    EXPECT_TRUE(file.load_done());
    EXPECT_FALSE(file.load_succeeded());
    EXPECT_EQ(file.gds_file(), nullptr);
    // A file that cannot be opened leaves progress at 0.0 and sets an error text. Every progress
    // value seen while polling was either 0 or 1.
    EXPECT_EQ(file.load_progress(), 0.0);
    EXPECT_EQ(file.load_error(), "Can't open file");
    // Seconds of a short load, not the start tick in milliseconds.
    EXPECT_TRUE(std::isfinite(file.load_time()));
    EXPECT_GE(file.load_time(), 0.0);
    for (double p : seen)
        EXPECT_TRUE(p == 0.0 || p == 1.0) << p;
}

TEST_F(Loading, LoadTimeIsTheDurationInSeconds)
{
    // Enough rectangles for a load of some milliseconds, so that a time in
    // milliseconds could not pass for seconds.
    gds::Writer w;
    w.begin_library().begin_structure("TOP");
    for (int i = 0; i < 100000; ++i)
        w.rectangle(1, 0, i * 20, 0, i * 20 + 10, 10);
    w.endstr().endlib();
    FileParams file(dir.write("timed.gds", w.bytes()).string());
    // The clock counts milliseconds, so a span of 40 ticks, for example, caps the load time at
    // 0.04 seconds. A time kept in milliseconds would be at least 2 and fail that cap.
    const std::int64_t before = util::clock();
    load_and_wait(file);
    const std::int64_t after = util::clock();
    ASSERT_TRUE(file.load_succeeded());
    ASSERT_GE(after - before, 2) << "the load was too quick to tell seconds from milliseconds";
    EXPECT_GT(file.load_time(), 0.0);
    EXPECT_LE(file.load_time(), static_cast<double>(after - before) * 0.001);
}

TEST_F(Loading, FileThatDoesNotParseKeepsItsLayoutAndLog)
{
    gds::Writer w;
    w.begin_library().begin_structure("TOP").rectangle(1, 0, 0, 0, 5, 5); // no ENDSTR, no ENDLIB
    FileParams file(dir.write("cut.gds", w.bytes()).string());
    file.load();
    poll_until_done(file);
    EXPECT_TRUE(file.load_done());
    EXPECT_FALSE(file.load_succeeded());
    // Unlike a missing file, a file that fails to parse still yields a parsed object with a
    // non-empty log, and no error text.
    ASSERT_NE(file.gds_file(), nullptr);
    EXPECT_FALSE(file.gds_file()->log.str().empty());
    EXPECT_EQ(file.load_error(), "");
}

TEST_F(Loading, LoadWhileRunningStartsNothingAndAfterwardsReplacesTheLoader)
{
    FileParams file(layout("twice.gds", {{1, 0}}));
    file.load();
    {
        // Holds the first loader so it can be compared after the second load(). If the loader was
        // swapped, the first one must already have been done.
        const GdsLoadPtr first = file.loader;
        file.load();
        // Replaced only when the first had finished.
        if (file.loader.get() != first.get()) {
            EXPECT_TRUE(first->is_done());
        }
    }
    file.loader->WaitFor();

    const GdsLoadPtr done = file.loader;
    file.load();
    EXPECT_NE(file.loader.get(), done.get());
    // A use count of 1 means only the local copy still holds the earlier loader.
    EXPECT_EQ(done.use_count(), 1); // the file let go of the earlier loader
    file.loader->WaitFor();
    EXPECT_TRUE(file.load_succeeded());
}

TEST_F(Loading, CopiesShareOneLoaderAndReportTheSameState)
{
    add_file(layout("shared.gds", {{4, 0}}));
    current_project.files[0].load();
    // push_project copies the project onto saved_projects. The copy refers to the same loader
    // object, so both report the same state.
    push_project();
    const FileParams& saved = saved_projects.top().files[0];
    const FileParams& current = current_project.files[0];
    EXPECT_EQ(saved.loader.get(), current.loader.get());
    // Right after the load starts, the project is either busy or the load has already finished;
    // either outcome is accepted.
    EXPECT_TRUE(project_busy() || current.load_done());
    current.loader->WaitFor();
    EXPECT_FALSE(project_busy());
    EXPECT_EQ(saved.load_done(), current.load_done());
    EXPECT_EQ(saved.load_succeeded(), current.load_succeeded());
    EXPECT_EQ(saved.gds_file(), current.gds_file());
    pop_project();
    EXPECT_TRUE(current_project.files[0].load_succeeded());
}

TEST_F(Loading, SeveralFilesLoadAtOnceWhilePolled)
{
    for (int i = 0; i < 4; ++i)
        add_file(layout("f" + std::to_string(i) + ".gds", {{i, 0}}));
    // The fifth file does not exist, so only the first four are expected to succeed.
    add_file((dir.path() / "missing.gds").string());
    for (FileParams& file : current_project.files)
        file.load();
    while (project_busy()) {
        for (const FileParams& file : current_project.files)
            EXPECT_GE(file.load_progress(), 0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(current_project.files[static_cast<std::size_t>(i)].load_succeeded());
    EXPECT_FALSE(current_project.files[4].load_succeeded());
}

TEST_F(Loading, RemovingALoadingFileWaitsForItsLoad)
{
    add_file(layout("removed.gds", {{1, 0}}));
    current_project.files[0].load();
    // remove_file is expected to return only once the file's load has ended, leaving the project
    // not busy.
    EXPECT_TRUE(remove_file(current_project.files[0].path));
    EXPECT_FALSE(project_busy());
}

TEST_F(LoadingRealFiles, LargeFileProgressRisesToOne)
{
    const auto path = TD::test::shared_data_dir() / "big" / "RAM128.gds";
    if (!TD::test::has_shared_data() || !std::filesystem::exists(path))
        GTEST_SKIP() << "no shared data";
    FileParams file(path.string());
    EXPECT_EQ(file.kind, FileParams::binary_gds);
    file.load();
    const std::vector<double> seen = poll_until_done(file);
    // The fraction follows the reader's window, which may step back by up
    // to one window (65536 bytes) when a record straddles its end.
    const double window = 65536.0 / static_cast<double>(std::filesystem::file_size(path));
    double highest = 0.0;
    for (double p : seen) {
        EXPECT_GE(p, 0.0);
        EXPECT_LE(p, 1.0);
        if (p > 0.0 && p < 1.0) {
            EXPECT_GE(p, highest - window);
            highest = std::max(highest, p);
        }
    }
    EXPECT_TRUE(file.load_succeeded());
    EXPECT_EQ(file.load_progress(), 1.0);
    EXPECT_NE(file.gds_file(), nullptr);
    EXPECT_GT(file.load_time(), 0.0);
}

} // namespace
} // namespace TD::Lithoscan::test
