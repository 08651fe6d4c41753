/*
 * Checks CursorSwapper, which shows a cursor while the object lives and restores the previous one
 * when it is destroyed, observed through screen_cursor and the Qt override cursor. Without an
 * application it does nothing, and nested swappers restore in order. An exception leaving the
 * scope still restores the cursor, and a swapper made on another thread leaves the GUI cursor
 * alone.
 */
#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

#include "tests/support/gui.h"
#include "util/gui/cursor_swapper.h"

using TD::platform::crDefault;
using TD::platform::crHourGlass;
using TD::platform::screen_cursor;
using TD::util::CursorSwapper;

namespace {

// Returns true only when an override cursor is set and has Qt's wait shape, the shape expected for
// crHourGlass.
bool shows_hourglass()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

} // namespace

// util_tests starts without an application; a run in which an earlier test
// made one skips this.
TEST(CursorSwapperWithoutGui, DoesNothing)
{
    if (QCoreApplication::instance())
        GTEST_SKIP() << "an application already exists in this run";
    {
        CursorSwapper hourglass(crHourGlass);
        EXPECT_EQ(screen_cursor(), crDefault);
    }
    EXPECT_EQ(screen_cursor(), crDefault);
}

TEST(CursorSwapper, ShowsTheHourglassForItsScope)
{
    // ensure_gui is called first so that an application exists and the override cursor takes
    // effect.
    TD::test::ensure_gui();
    ASSERT_EQ(screen_cursor(), crDefault);
    {
        CursorSwapper hourglass(crHourGlass);
        EXPECT_EQ(screen_cursor(), crHourGlass);
        EXPECT_TRUE(shows_hourglass());
    }
    EXPECT_EQ(screen_cursor(), crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(CursorSwapper, NestedDefaultShowsTheNormalCursorThenTheHourglassAgain)
{
    TD::test::ensure_gui();
    {
        CursorSwapper hourglass(crHourGlass);
        {
            // A nested crDefault removes the override entirely instead of stacking a normal
            // cursor, and when it ends the hourglass returns.
            CursorSwapper normal(crDefault);
            EXPECT_EQ(screen_cursor(), crDefault);
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        }
        EXPECT_TRUE(shows_hourglass());
        {
            CursorSwapper again(crHourGlass);
            EXPECT_TRUE(shows_hourglass());
        }
        EXPECT_TRUE(shows_hourglass());
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(CursorSwapper, RestoresWhenAnExceptionLeavesTheScope)
{
    TD::test::ensure_gui();
    try {
        CursorSwapper hourglass(crHourGlass);
        // The throw leaves the scope through stack unwinding, which still runs the swapper's
        // destructor.
        throw std::runtime_error("load failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(screen_cursor(), crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(CursorSwapper, OffTheGuiThreadLeavesTheCursorAlone)
{
    TD::test::ensure_gui();
    // The check inside the worker runs on that thread, where screen_cursor is expected to report
    // crDefault.
    std::thread worker([] {
        CursorSwapper hourglass(crHourGlass);
        EXPECT_EQ(screen_cursor(), crDefault);
    });
    worker.join();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
