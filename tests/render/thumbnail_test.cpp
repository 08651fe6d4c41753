// Thumbnail names and the thumbnail cache in the folder the draw settings
// name.
#include <QImage>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <utime.h>

#include "render/draw_passes.h"
#include "render/thumbnail_names.h"
#include "tests/render/render_fixture.h"
#include "tests/support/test_paths.h"

namespace TD::Lithoscan {
namespace {

namespace fs = std::filesystem;

// Each reading is 0, so every drawing takes 0 ms: the fixture's clock, under which whole-cell
// pictures are not cached.
std::int64_t frozen_clock() { return 0; }
// Never reset, so the readings keep growing across tests, each still 100 above the one before.
std::int64_t slow_value = 0;
// Every reading 100 ms after the one before: any drawing "takes" 100 ms.
std::int64_t slow_clock() { return slow_value += 100; }
// The first reading 0, every later one `drawing_ms`: a drawing that takes
// exactly that long, whatever the number of readings inside it.
std::int64_t drawing_ms = 0;
// Must be set back to true before each drawing, as the 50 ms test does; otherwise every reading is
// drawing_ms and the drawing seems to take 0 ms.
bool first_reading = true;
std::int64_t step_clock()
{
    const bool first = first_reading;
    first_reading = false;
    return first ? 0 : drawing_ms;
}

// Builds a GdsFile holding one cell, top, with a 1000 by 500 rect on layer 1, and a project that
// lists layer 1 and points its temporary folder at an empty cache folder.
class Thumbnails : public ::testing::Test {
protected:
    Thumbnails()
    {
        // The file must exist because its time stamp feeds the thumbnail names, as the touching
        // test shows; its content is never read.
        layout_path = dir.write("chip.gds", "not read by these tests").string();
        cache = dir.path() / "cache";
        fs::create_directory(cache);
        file = std::make_unique<GdsFile>(layout_path);
        auto view = std::make_unique<CellView>("top", file.get());
        top = view.get();
        file->add_cell(std::move(view));
        top->cell.add_rect(Rect(0, 0, 1000, 500), 1);
        FileParams params(layout_path);
        params.layers.emplace_back(1, "", 0x0000ff, 3, 0.0, 0.0);
        project.files.push_back(params);
        project.temporary_dir = cache.string();
        // The clock in force before is kept so the destructor can restore it, whichever clock a
        // test installs afterwards.
        before = set_draw_clock(&frozen_clock);
    }
    ~Thumbnails() override
    {
        set_draw_clock(before);
    }

    std::vector<fs::path> cache_files() const
    {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(cache))
            out.push_back(e.path());
        return out;
    }

    TD::test::TempDir dir;
    std::string layout_path;
    fs::path cache;
    std::unique_ptr<GdsFile> file;
    CellView* top = nullptr;
    DrawClock before = nullptr;
    ProjectParams project{ProjectParams::current_version};
    // Declared after project, so project is built first; tests change project.temporary_dir later,
    // and the thumbnail calls see the change.
    ScopedDrawSettings settings{project_draw_settings(project)};
    // asked() lists every box raised, so tests can check that none was raised, or which one.
    platform::ScopedScriptedMessageBoxes boxes;
};

TEST_F(Thumbnails, FileNamesAreTheFolderOneSeparatorAnd32LettersFromAToP)
{
    const std::string name = top->thumbnail_file_name("thumb_all");
    EXPECT_TRUE(std::regex_match(name, std::regex(cache.string() + "/[a-p]{32}"))) << name;
    // A trailing '/' on the folder gives the same name, not a doubled separator.
    project.temporary_dir = cache.string() + "/";
    EXPECT_EQ(top->thumbnail_file_name("thumb_all"), name);
    EXPECT_NE(top->thumbnail_file_name("thumb_other"), name);
    project.temporary_dir.clear();
    // With no temporary folder, the name is empty.
    EXPECT_EQ(top->thumbnail_file_name("thumb_all"), "");
}

TEST_F(Thumbnails, TouchingTheLayoutFileGivesANewName)
{
    const std::string name = top->thumbnail_file_name("thumb_all");
    // Each change of the layout file's modification time gives a different name.
    struct utimbuf times {};
    times.actime = times.modtime = 1700000000;
    ASSERT_EQ(::utime(layout_path.c_str(), &times), 0);
    const std::string touched = top->thumbnail_file_name("thumb_all");
    EXPECT_NE(touched, name);
    times.actime = times.modtime = 1700000010;
    ASSERT_EQ(::utime(layout_path.c_str(), &times), 0);
    EXPECT_NE(top->thumbnail_file_name("thumb_all"), touched);
    // A file that does not exist has age -1.
    EXPECT_EQ(file_age("/nonexistent/file.gds"), -1);
}

TEST(ThumbnailKeys, NameEveryLayerSettingAndKeepDepthApartFromTheLayerKey)
{
    const LayerList layers{LayerParams(1, "", 255, 5, 0, 0), LayerParams(2, "", 7, 95, 0, 0)};
    // Each layer adds its third and fourth LayerParams arguments, in list order; an empty list
    // leaves the bare "thumb_all".
    EXPECT_EQ(whole_cell_thumbnail_key(layers), "thumb_all_255_5_7_95");
    EXPECT_EQ(whole_cell_thumbnail_key({}), "thumb_all");
    const LayerParams shared(65535, "", 100, 9, 0, 0);
    EXPECT_EQ(layer_thumbnail_key(3, 17, LayerParams(17, "", 255, 5, 0, 0)), "thumb_3_17_17_255_5");
    // The '_' separators keep the pairs 1, 23 and 12, 3 from making the same key.
    EXPECT_NE(layer_thumbnail_key(1, 23, shared), layer_thumbnail_key(12, 3, shared));
}

TEST_F(Thumbnails, QuickPicturesAreDrawnEachTimeSlowOnesAreCached)
{
    // Under the frozen clock the drawing takes 0 ms, so the 100-pixel-wide picture is drawn and
    // not written to the cache.
    const util::Bitmap quick = top->thumbnail();
    EXPECT_EQ(quick->Width(), 100);
    EXPECT_FALSE(test::all_white(quick));
    EXPECT_TRUE(cache_files().empty());

    // Each reading is 100 ms after the last, so the drawing counts as slow and is stored in one
    // file named by the whole-cell key.
    set_draw_clock(&slow_clock);
    const util::Bitmap slow = top->thumbnail();
    ASSERT_EQ(cache_files().size(), 1u);
    EXPECT_EQ(cache_files()[0], fs::path(top->thumbnail_file_name(whole_cell_thumbnail_key(
                                    project.files[0].layers))));
    EXPECT_EQ(slow->Image(), quick->Image());

    // The next call reads the file: mark it to see that.
    QImage marked(slow->Image());
    // A pixel that drawing would not produce; seeing it after the third call proves the picture
    // was read from the file.
    marked.setPixel(0, 0, 0xff123456);
    ASSERT_TRUE(marked.save(QString::fromStdString(cache_files()[0].string()), "BMP"));
    EXPECT_EQ(test::pixel_at(top->thumbnail(), 0, 0), 0xff123456u);
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(Thumbnails, OnlyPicturesTakingMoreThan50msAreCached)
{
    set_draw_clock(&step_clock);
    // 49 and 50 ms are not cached, 51 ms is: only a drawing taking more than 50 ms is stored.
    for (const auto& [ms, cached] : {std::pair{49, false}, {50, false}, {51, true}}) {
        // The cache is emptied first, so the count reflects this drawing alone.
        for (const auto& f : cache_files())
            fs::remove(f);
        drawing_ms = ms;
        first_reading = true;
        top->thumbnail();
        EXPECT_EQ(cache_files().size(), cached ? 1u : 0u) << ms << " ms";
    }
}

TEST_F(Thumbnails, ACutShortCacheFileIsAMissThatIsDrawnAndReplaced)
{
    set_draw_clock(&slow_clock);
    const util::Bitmap drawn = top->thumbnail();
    ASSERT_EQ(cache_files().size(), 1u);
    const fs::path cached = cache_files()[0];
    const auto size = fs::file_size(cached);
    // Cut to a third, the file is treated as a miss: the picture is drawn again and written back
    // at full size.
    fs::resize_file(cached, size / 3);
    const util::Bitmap again = top->thumbnail();
    EXPECT_EQ(again->Image(), drawn->Image());
    EXPECT_EQ(fs::file_size(cached), size);
    EXPECT_EQ(cache_files().size(), 1u); // no temporary file left behind
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(Thumbnails, ACellWithoutAreaGivesABlankPictureAndNoFile)
{
    set_draw_clock(&slow_clock);
    auto view = std::make_unique<CellView>("line", file.get());
    CellView* line = view.get();
    file->add_cell(std::move(view));
    // A rect of zero height has no area: both pictures are blank and no file is written, even
    // under the slow clock.
    line->cell.add_rect(Rect(0, 0, 1000, 0), 1);
    EXPECT_TRUE(test::all_white(line->thumbnail()));
    EXPECT_TRUE(test::all_white(line->layer_thumbnail(1, 0)));
    EXPECT_TRUE(cache_files().empty());
}

TEST_F(Thumbnails, LayerThumbnailsAreCachedWhateverTheTimeAndPerDepth)
{
    // Layer pictures are cached even under the frozen clock's 0 ms drawings.
    const util::Bitmap one = top->layer_thumbnail(1, 0);
    EXPECT_FALSE(test::all_white(one));
    EXPECT_EQ(cache_files().size(), 1u);
    top->layer_thumbnail(1, 0);
    EXPECT_EQ(cache_files().size(), 1u);
    // A different depth is stored in its own file.
    top->layer_thumbnail(1, 1);
    top->layer_thumbnail(9, 0); // a key the file does not list: the shared default settings
    EXPECT_EQ(cache_files().size(), 3u);
}

TEST_F(Thumbnails, AMissingCacheFolderIsMadeForWholeCellPictures)
{
    set_draw_clock(&slow_clock);
    // The missing folder "new" is made and receives the one cache file.
    project.temporary_dir = (cache / "new").string();
    top->thumbnail();
    EXPECT_TRUE(fs::is_directory(cache / "new"));
    EXPECT_EQ(std::distance(fs::directory_iterator(cache / "new"), fs::directory_iterator()), 1);
    // A folder that cannot be made is reported, and the picture still drawn.
    project.temporary_dir = (cache / "no" / "such").string();
    EXPECT_FALSE(test::all_white(top->thumbnail()));
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, "Unable to create temporary directory: " + (cache / "no" / "such").string() + "/");
}

} // namespace
} // namespace TD::Lithoscan
