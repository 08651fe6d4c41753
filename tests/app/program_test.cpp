// The program's check for a display before any window is made.
#include "app/program.h"
#include "tests/app/app_fixture.h"
#include "tests/support/case_names.h"

namespace TD::Lithoscan {
namespace {

// One environment per case; a null pointer means the variable is unset. `refused` says whether a
// reason is expected.
struct DisplayCase {
    const char* name;
    const char* platform;
    const char* wayland;
    const char* display;
    bool refused;
};

class DisplayCheck : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayCheck, RefusesOnlyWithoutAnyDisplay)
{
    const DisplayCase& c = GetParam();
    // All three variables are set or unset for the body of the test.
    const test::ScopedEnv platform("QT_QPA_PLATFORM", c.platform);
    const test::ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
    const test::ScopedEnv display("DISPLAY", c.display);
    // The reason is a C string, empty when a display is usable.
    EXPECT_EQ(*missing_display_reason() != '\0', c.refused);
}

// A local display number with no server behind it is refused, while a display on another host is
// accepted without a check. A chosen platform or a Wayland display is enough on its own.
INSTANTIATE_TEST_SUITE_P(
    Environments, DisplayCheck,
    ::testing::Values(DisplayCase{"Nothing", nullptr, nullptr, nullptr, true},
                      DisplayCase{"EmptyDisplay", nullptr, nullptr, "", true},
                      DisplayCase{"LocalServerMissing", nullptr, nullptr, ":9731", true},
                      DisplayCase{"UnixServerMissing", nullptr, nullptr, "unix:9731.0", true},
                      DisplayCase{"RemoteNotChecked", nullptr, nullptr, "far.example:0", false},
                      DisplayCase{"PlatformChosen", "offscreen", nullptr, nullptr, false},
                      DisplayCase{"Wayland", nullptr, "wayland-0", nullptr, false}),
    test::CaseName());

// With no display at all, run_program returns 1 and writes one line to stderr, prefixed with the
// name from argv[0].
TEST(Program, WithoutADisplayItSaysSoInOneLineAndFails)
{
    const test::ScopedEnv platform("QT_QPA_PLATFORM", nullptr);
    const test::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    const test::ScopedEnv display("DISPLAY", nullptr);
    // A writable array, because argv holds non-const char pointers.
    char name[] = "lithoscan";
    char* argv[] = {name, nullptr};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run_program(1, argv), 1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "lithoscan: no display: set DISPLAY (or run under Xvfb) to show the viewer\n");
}

} // namespace
} // namespace TD::Lithoscan
