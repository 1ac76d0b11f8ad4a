// The whole lumeno program in GNOME Shell's top bar through Debian's
// AppIndicator extension, the tray most GNOME users have: real GNOME Shell
// 43, headless, read back through its own screenshots. One shell serves
// every case here; it is slow to start.
#include "GnomeShellSession.h"
#include "LumenoEnvironment.h"
#include "SysfsFixture.h"
#include "WaitUntil.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <utility>
#include <memory>

namespace lumeno::testing {
namespace {

using namespace std::chrono_literals;

// Sanitizer builds start slowly.
constexpr auto launchDeadline = 30s;
// The extension decides about an item about a second after it registered
// (it reads the item's Id and Menu again then, and drops it when that
// fails); watching this long after the icon shows covers that decision.
constexpr auto extensionDecision = 1500ms;
// The right half of the top bar, where status icons go; the clock in the
// middle changes by itself.
const QRect trayArea(720, 0, 560, 28);

class LumenoOnGnome : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shell = std::make_unique<GnomeShellSession>(); }
    static void TearDownTestSuite() { shell.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(shell->running()) << "GNOME Shell did not start:\n" << shell->log();
        ASSERT_TRUE(home.isValid());
        makeLaptop(sysfs);
        ASSERT_TRUE(waitUntil([] { return shell->registeredItems().isEmpty(); }, launchDeadline));
        ASSERT_TRUE(topBar()) << "the shell refused the screenshot:\n" << shell->log();
        const std::optional<QImage> bare = waitForSettledTopBar(drawnBar);
        ASSERT_TRUE(bare) << "the shell never drew its top bar";
        withoutLumeno = *bare;
    }

    void TearDown() override { quit(); }

    void launch()
    {
        lumeno.setProcessEnvironment(environment());
        lumeno.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        lumeno.start(QStringLiteral(LUMENO_TEST_EXECUTABLE), QStringList());
        ASSERT_TRUE(lumeno.waitForStarted());
    }

    // Ends lumeno and waits until the top bar is as it was before.
    void quit()
    {
        if (lumeno.state() != QProcess::NotRunning) {
            lumeno.terminate();
            waitUntil([this] { return lumeno.state() == QProcess::NotRunning; }, launchDeadline);
        }
        waitUntil([] { return shell->registeredItems().isEmpty(); }, launchDeadline);
    }

    QProcessEnvironment environment() const
    {
        return lumenoEnvironment(shell->sessionBus(), shell->systemBus(), home, sysfs);
    }

    static std::optional<QImage> topBar()
    {
        const std::optional<QImage> screen = shell->screenshot();
        if (!screen) {
            return std::nullopt;
        }
        return screen->copy(trayArea).convertToFormat(QImage::Format_RGB32);
    }

    // Where two pictures of the top bar differ: how many pixel columns,
    // and how many rows from the first to the last that differs.
    struct Difference {
        int columns = 0;
        int rows = 0;
    };

    static Difference difference(const QImage& a, const QImage& b)
    {
        Difference found;
        int top = a.height();
        int bottom = -1;
        for (int x = 0; x < a.width(); ++x) {
            bool column = false;
            for (int y = 0; y < a.height(); ++y) {
                const QColor p = a.pixelColor(x, y);
                const QColor q = b.pixelColor(x, y);
                if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 60) {
                    column = true;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
            found.columns += column ? 1 : 0;
        }
        found.rows = bottom < top ? 0 : bottom - top + 1;
        return found;
    }

    // Waits until the top bar, against `before`, passes `test`; the
    // picture then.
    std::optional<QImage> waitForTopBar(const QImage& before, const std::function<bool(Difference)>& test,
                                        std::chrono::milliseconds deadline)
    {
        std::optional<QImage> now;
        const bool seen = waitUntil(
            [&] {
                now = topBar();
                return now && test(difference(*now, before));
            },
            deadline);
        return seen ? now : std::nullopt;
    }

    // Our icon against the bar without it: a whole symbol, as tall as wide,
    // where the extension's placeholder for an icon it has not loaded
    // ("…") is a row of dots a few pixels high.
    static bool iconDrawn(Difference change) { return change.columns >= 10 && change.rows >= 10; }
    static bool same(Difference change) { return change.columns == 0; }

    // Waits until the top bar shows what `wanted` accepts and stays the same
    // from one picture to the next (the shell draws its bar for a moment
    // after it starts; the item changes its icon while Lumeno starts).
    static std::optional<QImage> waitForSettledTopBar(const std::function<bool(const QImage&)>& wanted)
    {
        std::optional<QImage> last;
        std::optional<QImage> now;
        const bool settled = waitUntil(
            [&] {
                last = std::exchange(now, topBar());
                return last && now && wanted(*now) && same(difference(*now, *last));
            },
            launchDeadline);
        return settled ? now : std::nullopt;
    }

    // Drawn at all: the shell's own icons at the right are light.
    static bool drawnBar(const QImage& bar)
    {
        for (int y = 0; y < bar.height(); ++y) {
            for (int x = 0; x < bar.width(); ++x) {
                if (bar.pixelColor(x, y).lightness() > 160) {
                    return true;
                }
            }
        }
        return false;
    }

    static std::unique_ptr<GnomeShellSession> shell;
    QTemporaryDir home;
    SysfsFixture sysfs;
    QProcess lumeno;
    QImage withoutLumeno;
};

std::unique_ptr<GnomeShellSession> LumenoOnGnome::shell;

TEST_F(LumenoOnGnome, ShowsTheItemOnEveryLaunch)
{
    constexpr int launches = 20;
    int shown = 0;
    for (int run = 1; run <= launches; ++run) {
        SCOPED_TRACE(run);
        ASSERT_NO_FATAL_FAILURE(launch());
        const bool listed =
            waitUntil([] { return shell->registeredItems().size() == 1; }, launchDeadline);
        const bool drawn = listed && waitForTopBar(withoutLumeno, iconDrawn, launchDeadline).has_value();
        // Still there once the extension has made up its mind.
        const bool dropped = drawn && waitUntil([] { return shell->registeredItems().isEmpty(); }, extensionDecision);
        const bool stillDrawn = drawn && !dropped && waitForTopBar(withoutLumeno, iconDrawn, launchDeadline);
        EXPECT_TRUE(stillDrawn) << "listed " << listed << ", drawn " << drawn << ", dropped " << dropped;
        shown += stillDrawn ? 1 : 0;
        quit();
        ASSERT_TRUE(waitForTopBar(withoutLumeno, same, launchDeadline)) << "the icon stayed after lumeno ended";
    }
    EXPECT_EQ(shown, launches) << shell->log();
}

TEST_F(LumenoOnGnome, ShowsThePercentageBesideTheIconForAMoment)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([] { return shell->registeredItems().size() == 1; }, launchDeadline));
    const std::optional<QImage> iconOnly =
        waitForSettledTopBar([this](const QImage& bar) { return iconDrawn(difference(bar, withoutLumeno)); });
    ASSERT_TRUE(iconOnly) << "the icon never settled";

    QProcess step;
    step.setProcessEnvironment(environment());
    step.setProcessChannelMode(QProcess::ForwardedChannels);
    step.start(QStringLiteral(LUMENO_TEST_EXECUTABLE), {QStringLiteral("step"), QStringLiteral("up")});
    ASSERT_TRUE(step.waitForFinished(30000));
    ASSERT_EQ(step.exitCode(), 0);
    QElapsedTimer shownFor;
    shownFor.start();

    // "NN%" beside the icon: some digits' width more than the icon alone.
    EXPECT_TRUE(waitForTopBar(*iconOnly, [](Difference change) { return change.columns >= 12; }, 5s))
        << "no label beside the icon";
    EXPECT_TRUE(waitForTopBar(*iconOnly, same, 10s)) << "the label stayed";
    EXPECT_GE(shownFor.elapsed(), 1000);
    EXPECT_LE(shownFor.elapsed(), 4000);
}

} // namespace
} // namespace lumeno::testing
