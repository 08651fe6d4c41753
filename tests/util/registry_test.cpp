/*
 * Tests read_registry_string and write_registry_string, which take a path of the form
 * root\key\value name. Each test works against a registry store that the fixture points at a fresh
 * folder. The paths cover several cases: values written and read back, the three roots kept apart,
 * refused path forms that must leave the output alone, nested keys, and writes with and without
 * the create flag. Two more cases are a missing value of an existing key and a non-string value,
 * which throws RegistryException.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "platform/exception.h"
#include "platform/registry.h"
#include "tests/support/test_paths.h"
#include "util/registry.h"

using TD::util::read_registry_string;
using TD::util::write_registry_string;

namespace {

// Points the registry store at a fresh folder for one test.
class RegistryPaths : public ::testing::Test {
protected:
    // A fixture member, so gtest builds it anew before each TEST_F body and destroys it after.
    TD::test::ScopedConfigHome config_;
};

} // namespace

TEST_F(RegistryPaths, WrittenValueReadsBack)
{
    const std::string path = "HKEY_CURRENT_USER\\SOFTWARE\\Tarn Design\\Test\\Value";
    // The third argument true lets the write create the key if it is missing. The semicolon and
    // space in the value must read back whole.
    ASSERT_TRUE(write_registry_string(path, "hello; world", true));
    std::string value;
    ASSERT_TRUE(read_registry_string(path, value));
    EXPECT_EQ(value, "hello; world");
}

TEST_F(RegistryPaths, EachPredefinedRootIsItsOwnStore)
{
    // The same key and value name go under every root, each with different text. If two roots
    // shared one store, the later write would win and an earlier root's read would not match.
    const char* roots[] = {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_CURRENT_CONFIG"};
    for (const char* root : roots)
        ASSERT_TRUE(write_registry_string(std::string(root) + "\\K\\V", root, true)) << root;
    for (const char* root : roots) {
        std::string value;
        ASSERT_TRUE(read_registry_string(std::string(root) + "\\K\\V", value)) << root;
        EXPECT_EQ(value, root);
    }
}

TEST_F(RegistryPaths, RefusedPathsFailAndLeaveTheValueAlone)
{
    ASSERT_TRUE(write_registry_string("HKEY_CURRENT_USER\\K\\V", "stored", true));
    // Every path here must fail both to read and to write. A failed read must not touch the string
    // it was given.
    const char* refused[] = {
        "hkey_current_user\\K\\V",   // roots compare case-sensitively
        "HKEY_CLASSES_ROOT\\K\\V",   // not one of the three roots
        "HKEY_CURRENT_USERX\\K\\V",  // compared in full
        "HKEY_CURRENT_USER",         // no backslash
        "HKEY_CURRENT_USER\\V",      // single backslash: empty key
        "HKEY_CURRENT_USER\\K\\",    // empty value name
        "HKEY_CURRENT_USER\\\\V",    // empty key between the backslashes
        "",
    };
    for (const char* path : refused) {
        std::string value = "untouched";
        EXPECT_FALSE(read_registry_string(path, value)) << path;
        EXPECT_EQ(value, "untouched") << path;
        EXPECT_FALSE(write_registry_string(path, "x", true)) << path;
    }
}

TEST_F(RegistryPaths, KeyMayHoldBackslashes)
{
    ASSERT_TRUE(write_registry_string("HKEY_CURRENT_USER\\A\\B\\C\\V", "deep", true));
    std::string value;
    ASSERT_TRUE(read_registry_string("HKEY_CURRENT_USER\\A\\B\\C\\V", value));
    EXPECT_EQ(value, "deep");
    // The parents were made as keys of their own.
    TD::platform::TRegistry registry;
    // Opening the inner key A\B directly through TRegistry shows that the write made the parent
    // keys, not only the leaf.
    EXPECT_TRUE(registry.OpenKeyReadOnly("A\\B"));
}

TEST_F(RegistryPaths, MissingKeyFailsToReadAndWriteWithoutCreate)
{
    std::string value = "untouched";
    EXPECT_FALSE(read_registry_string("HKEY_CURRENT_USER\\Missing\\V", value));
    EXPECT_EQ(value, "untouched");
    // With create false a missing key makes the write fail, and the read that follows shows no key
    // was made either.
    EXPECT_FALSE(write_registry_string("HKEY_CURRENT_USER\\Missing\\V", "x", false));
    EXPECT_FALSE(read_registry_string("HKEY_CURRENT_USER\\Missing\\V", value));
}

TEST_F(RegistryPaths, MissingValueOfAnExistingKeyReadsEmpty)
{
    ASSERT_TRUE(write_registry_string("HKEY_CURRENT_USER\\K\\Other", "x", true));
    std::string value = "old";
    // The key exists because another value name was written under it. So the read succeeds and
    // sets the output to empty, unlike a missing key, where the read fails and leaves the output
    // as it was.
    EXPECT_TRUE(read_registry_string("HKEY_CURRENT_USER\\K\\V", value));
    EXPECT_EQ(value, "");
}

TEST_F(RegistryPaths, WriteWithoutCreateUpdatesAnExistingKey)
{
    ASSERT_TRUE(write_registry_string("HKEY_CURRENT_USER\\K\\V", "one", true));
    ASSERT_TRUE(write_registry_string("HKEY_CURRENT_USER\\K\\V", "two", false));
    std::string value;
    ASSERT_TRUE(read_registry_string("HKEY_CURRENT_USER\\K\\V", value));
    EXPECT_EQ(value, "two");
}

TEST_F(RegistryPaths, NonStringValueRaisesTheRegistryException)
{
    // A number stored by another program.
    const auto folder = TD::platform::registry_folder();
    std::filesystem::create_directories(folder);
    // Plants a JSON file named after the root in the store's folder, with a number where a string
    // is expected. The folder is created first because it may not exist yet.
    std::ofstream(folder / "HKEY_CURRENT_USER.json") << R"({"K": {"V": 7}})";

    std::string value;
    EXPECT_THROW(read_registry_string("HKEY_CURRENT_USER\\K\\V", value), TD::platform::RegistryException);
}

TEST_F(RegistryPaths, TextIsKeptByteForByte)
{
    // Non-ASCII UTF-8 text with a space must come back with the same bytes.
    const std::string text = "/home/ann/Übung/chip ä.lsproject";
    ASSERT_TRUE(write_registry_string("HKEY_CURRENT_USER\\K\\V", text, true));
    std::string value;
    ASSERT_TRUE(read_registry_string("HKEY_CURRENT_USER\\K\\V", value));
    EXPECT_EQ(value, text);
}
