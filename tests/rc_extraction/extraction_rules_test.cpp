/*
 * Checks the pure rules around an extraction run: when a start is allowed, how the log name and
 * working folder follow from the configuration path, and the argument list handed to the
 * extractor. It also checks whole-file text reading and writing, including their failure results.
 */
#include <gtest/gtest.h>
#include <string>

#include "rc_extraction/extraction_rules.h"
#include "tests/support/test_paths.h"

using namespace TD::Lithoscan;

TEST(ExtractionRules, StartTruthTable)
{
    // These are all eight combinations of empty or set configuration, empty or set executable, and
    // running or not. Only a set configuration plus a set executable with nothing running enables
    // the start.
    const struct {
        const char* config;
        const char* executable;
        bool running;
        bool enabled;
    } cases[] = {
        {"", "", false, false},          {"", "/t/rcx", false, false},         {"/p/run.cfg", "", false, false},
        {"/p/run.cfg", "/t/rcx", false, true}, {"", "", true, false},          {"", "/t/rcx", true, false},
        {"/p/run.cfg", "", true, false}, {"/p/run.cfg", "/t/rcx", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("config '") + c.config + "' executable '" + c.executable + "' running " +
                     (c.running ? "yes" : "no"));
        EXPECT_EQ(extraction_start_enabled(c.config, c.executable, c.running), c.enabled);
    }
}

TEST(ExtractionRules, LogAndWorkingFolderFromTheConfiguration)
{
    // Only the last extension of the file name gives way to .log, so dots in folders stay and
    // "run.v1.cfg" becomes "run.v1.log". A name without an extension gains .log. A bare name has
    // an empty folder, and a root-level one has "/".
    const struct {
        const char* config;
        const char* log;
        const char* folder;
    } cases[] = {
        {"/p/run.cfg", "/p/run.log", "/p"},
        {"/p/run", "/p/run.log", "/p"},
        {"/p.v/run", "/p.v/run.log", "/p.v"},
        {"/p/run.v1.cfg", "/p/run.v1.log", "/p"},
        {"/p/run.log", "/p/run.log", "/p"},
        {"/run.cfg", "/run.log", "/"},
        {"run.cfg", "run.log", ""},
        {"/my proj/a \"b\".cfg", "/my proj/a \"b\".log", "/my proj"},
        {"/p/.cfg", "/p/.log", "/p"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        EXPECT_EQ(extraction_log_name(c.config), c.log);
        EXPECT_EQ(extraction_working_folder(c.config), c.folder);
    }
}

TEST(ExtractionRules, CommandIsTheExecutableAndTheConfiguration)
{
    // Blanks and quotes are not escaped, because each path travels as one whole argument.
    EXPECT_EQ(extraction_command("/t/my rcx", "/p/a \"b\".cfg"),
              (std::vector<std::string>{"/t/my rcx", "/p/a \"b\".cfg"}));
}

TEST(ExtractionFiles, TextRoundTripAndFailures)
{
    TD::test::TempDir dir;
    const std::string path = dir.file("run.cfg").string();
    EXPECT_TRUE(write_text_file(path, "line 1\nline 2\n"));
    EXPECT_EQ(read_text_file(path), "line 1\nline 2\n");
    // The shorter second write replaces the file, so no tail of the first text remains.
    EXPECT_TRUE(write_text_file(path, "short"));
    EXPECT_EQ(read_text_file(path), "short");
    // A leading UTF-8 byte order mark is dropped from what is read.
    dir.write("bom.cfg", "\xEF\xBB\xBFkey = 1\n");
    EXPECT_EQ(read_text_file(dir.file("bom.cfg").string()), "key = 1\n");

    // Writing into a folder that does not exist fails, and reading a missing file or a folder
    // gives a false result.
    EXPECT_FALSE(write_text_file(dir.file("missing/run.cfg").string(), "x"));
    EXPECT_FALSE(read_text_file(dir.file("missing.cfg").string()));
    EXPECT_FALSE(read_text_file(dir.path().string()));
}
