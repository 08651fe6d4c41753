/*
 * Checks TRegistry, which keeps registry-style keys and string values in a JSON file per root
 * under registry_folder(). Each test runs in RegistryStore, whose ScopedConfigHome points the
 * configuration folder at a fresh place, so every store starts empty. A key must be opened with
 * OpenKey, which can create it, or with OpenKeyReadOnly before WriteString or ReadString are used.
 * Writes without an open, writable key throw RegistryException. write_store puts raw text into a
 * store file to stand for a store changed or damaged outside the object.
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

using namespace TD::platform;

namespace {

class RegistryStore : public ::testing::Test {
protected:
    // Creates the registry folder first, because writing the file would fail without it, then
    // replaces the whole store file with the given text.
    void write_store(const std::string& file, const std::string& text)
    {
        std::filesystem::create_directories(registry_folder());
        std::ofstream(registry_folder() / file) << text;
    }

    TD::test::ScopedConfigHome config_;
};

} // namespace

TEST_F(RegistryStore, LivesUnderTheConfigFolder)
{
    // The expected path is built from the fixture's config folder, so the store follows whatever
    // config home is in effect. Opening with create writes the current-user store file.
    EXPECT_EQ(registry_folder(), config_.path() / "Tarn Design" / "registry");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("SOFTWARE\\Tarn Design\\Lithoscan 2.1", true));
    EXPECT_TRUE(std::filesystem::exists(registry_folder() / "HKEY_CURRENT_USER.json"));
}

TEST_F(RegistryStore, FallsBackToHomeConfig)
{
    // With XDG_CONFIG_HOME removed, the folder is expected under HOME/.config. The test skips when
    // HOME is unset or empty, since then there is no path to expect.
    unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        GTEST_SKIP() << "no HOME";
    EXPECT_EQ(registry_folder(), std::filesystem::path(home) / ".config" / "Tarn Design" / "registry");
}

TEST_F(RegistryStore, KeysExistApartFromValues)
{
    TRegistry registry;
    // Before anything exists, the parent key opens in neither mode, because OpenKey with false
    // does not create it.
    EXPECT_FALSE(registry.OpenKeyReadOnly("SOFTWARE\\Tarn Design"));
    EXPECT_FALSE(registry.OpenKey("SOFTWARE\\Tarn Design", false));
    ASSERT_TRUE(registry.OpenKey("SOFTWARE\\Tarn Design\\Lithoscan 2.1", true));
    registry.CloseKey();

    TRegistry other;
    // Creating a nested key makes each ancestor exist too, with no values. A leading backslash is
    // accepted, and reading a missing value gives the empty string.
    for (const char* key : {"SOFTWARE", "SOFTWARE\\Tarn Design", "SOFTWARE\\Tarn Design\\Lithoscan 2.1",
                            "\\SOFTWARE\\Tarn Design"}) {
        EXPECT_TRUE(other.OpenKeyReadOnly(key)) << key;
        EXPECT_EQ(other.ReadString("Recent"), "") << key;
    }
}

TEST_F(RegistryStore, NamesCompareWithoutRegardToCase)
{
    TRegistry registry;
    // Key and value names match regardless of case, both when reading and when overwriting.
    ASSERT_TRUE(registry.OpenKey("Software\\Tarn Design", true));
    registry.WriteString("Recent", "a");
    ASSERT_TRUE(registry.OpenKeyReadOnly("SOFTWARE\\TARN DESIGN"));
    EXPECT_EQ(registry.ReadString("recent"), "a");
    // Writing under another spelling updates the same value.
    ASSERT_TRUE(registry.OpenKey("software\\tarn design", false));
    registry.WriteString("RECENT", "b");
    ASSERT_TRUE(registry.OpenKeyReadOnly("Software\\Tarn Design"));
    EXPECT_EQ(registry.ReadString("Recent"), "b");
}

TEST_F(RegistryStore, RootsAreSeparate)
{
    TRegistry registry;
    registry.SetRootKey(RegistryRoot::local_machine);
    ASSERT_TRUE(registry.OpenKey("K", true));
    registry.WriteString("V", "machine");
    registry.SetRootKey(RegistryRoot::current_user);
    // Changing the root closes the open key, and a key made under local_machine is not visible
    // from current_user or current_config.
    EXPECT_FALSE(registry.HasOpenKey());
    EXPECT_FALSE(registry.OpenKeyReadOnly("K"));
    registry.SetRootKey(RegistryRoot::current_config);
    EXPECT_FALSE(registry.OpenKeyReadOnly("K"));
    registry.SetRootKey(RegistryRoot::local_machine);
    ASSERT_TRUE(registry.OpenKeyReadOnly("K"));
    EXPECT_EQ(registry.ReadString("V"), "machine");
}

TEST_F(RegistryStore, EmptyKeyNamesNeverOpen)
{
    TRegistry registry;
    // Each path has an empty segment: a doubled backslash inside, a trailing one, or two leading
    // ones. None of them opens, and the check below shows that no store file was written.
    for (const char* key : {"a\\\\b", "a\\", "\\\\a"}) {
        EXPECT_FALSE(registry.OpenKey(key, true)) << key;
        EXPECT_FALSE(registry.OpenKeyReadOnly(key)) << key;
    }
    EXPECT_FALSE(std::filesystem::exists(registry_folder() / "HKEY_CURRENT_USER.json"));
}

TEST_F(RegistryStore, ValuesKeepAnyText)
{
    // The texts cover the empty string, separator-like characters, a line break with quotes and
    // backslashes, and non-ASCII UTF-8. Each one is read back by a second TRegistry opened after
    // the write.
    const std::string texts[] = {"", "a;b;;c", "line\nbreak \"quoted\" \\back\\", "Größe µm"};
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("K", true));
    for (const auto& text : texts) {
        registry.WriteString("V", text);
        TRegistry reader;
        ASSERT_TRUE(reader.OpenKeyReadOnly("K"));
        EXPECT_EQ(reader.ReadString("V"), text);
    }
}

TEST_F(RegistryStore, WriteFailuresRaiseTheRegistryException)
{
    TRegistry registry;
    // Writing with no key open throws. Writing through a key opened read-only also throws, with a
    // message naming the value.
    EXPECT_THROW(registry.WriteString("V", "x"), RegistryException); // no open key
    ASSERT_TRUE(registry.OpenKey("K", true));
    registry.CloseKey();
    ASSERT_TRUE(registry.OpenKeyReadOnly("K"));
    try {
        registry.WriteString("V", "x");
        FAIL() << "read-only key took a value";
    } catch (const RegistryException& e) {
        EXPECT_EQ(e.Message(), QString("Failed to set data for 'V'"));
    }
}

TEST_F(RegistryStore, KeyDeletedMeanwhileTakesNoValue)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("K", true));
    // Replacing the store with an empty object removes K behind the open key, so the next write
    // must throw and not bring the key back.
    write_store("HKEY_CURRENT_USER.json", "{}");
    EXPECT_THROW(registry.WriteString("V", "x"), RegistryException);
}

TEST_F(RegistryStore, NonStringValueRaisesOnRead)
{
    // Count holds a number and Flags an array. Only the string value reads; the other two throw,
    // with a message naming the value.
    write_store("HKEY_CURRENT_USER.json", R"({"K": {"Count": 3, "Flags": [1], "Name": "ok"}})");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly("K"));
    EXPECT_EQ(registry.ReadString("Name"), "ok");
    try {
        registry.ReadString("Count");
        FAIL() << "a number read as a string";
    } catch (const RegistryException& e) {
        EXPECT_EQ(e.Message(), QString("Invalid data type for 'Count'"));
    }
    EXPECT_THROW(registry.ReadString("Flags"), RegistryException);
}

TEST_F(RegistryStore, DamagedStoreReadsAsEmpty)
{
    // A store that does not parse reads as empty, so K is missing. Creating K and writing to it
    // still works, and the value reads back.
    write_store("HKEY_CURRENT_USER.json", "{ not json");
    TRegistry registry;
    EXPECT_FALSE(registry.OpenKeyReadOnly("K"));
    ASSERT_TRUE(registry.OpenKey("K", true));
    registry.WriteString("V", "x");
    ASSERT_TRUE(registry.OpenKeyReadOnly("K"));
    EXPECT_EQ(registry.ReadString("V"), "x");
}

TEST_F(RegistryStore, StoreInPlaceOfAFolderCannotMakeKeys)
{
    // The store folder's parent is a plain file (this binds the superuser
    // too, unlike permissions).
    std::ofstream(config_.path() / "Tarn Design") << "file";
    TRegistry registry;
    EXPECT_FALSE(registry.OpenKey("K", true));
    EXPECT_FALSE(registry.OpenKeyReadOnly("K"));
}
