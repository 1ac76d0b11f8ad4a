// What the setup window tells a person on a Wayland session, from the
// catalogs Lumeno ships: it follows where the portal's shortcuts stand, and
// names the setting that frees the keys on the desktop they run.
#include "RecordingLog.h"

#include "platform/linux/portal/ShortcutsLocalization.h"
#include "platform/linux/texts/CatalogLocalization.h"

#include <gtest/gtest.h>

namespace lumeno::platform::portal {
namespace {

using State = ShortcutsState;

// Builds the text from the shipped catalog for one desktop and language, with the state held fixed
// by the lambda. It also expects an empty log, so a catalog that loads with a complaint fails
// every test that comes through here.
std::string waitingText(State state, const char* desktop, const char* language = "en_US")
{
    testing::RecordingLog log;
    const CatalogLocalization catalog(LUMENO_TEST_SHIPPED_CATALOGS, QLocale(QString::fromLatin1(language)), {desktop},
                                      log.logger());
    const ShortcutsLocalization texts(catalog, [state] { return state; });
    EXPECT_TRUE(log.messages.empty());
    return texts.localized(ShortcutsLocalization::waitingDetail);
}

// The state is fixed at unbound, the case in which the desktop has kept the keys, so that only the
// desktop varies between calls.
std::string helpText(const char* desktop)
{
    testing::RecordingLog log;
    const CatalogLocalization catalog(LUMENO_TEST_SHIPPED_CATALOGS, QLocale(QStringLiteral("en_US")), {desktop},
                                      log.logger());
    const ShortcutsLocalization texts(catalog, [] { return State::unbound; });
    return texts.localized(ShortcutsLocalization::permissionHelp);
}

// Each row gives a fragment that must occur somewhere in the text for that state, so the wording
// around it can change freely. A closed session is expected to give the same advice as one not yet
// approved, since the person has to do the same thing.
TEST(ShortcutsTexts, TheWaitingTextSaysWhatToDoWhereThePortalStands)
{
    const struct {
        State state;
        const char* says;
    } cases[] = {
        {State::searching, "If it shows none, bind the brightness keys to “lumeno step up”"},
        {State::notApproved, "Click “Open Keyboard Settings” and approve"},
        {State::asking, "Approve Lumeno’s brightness shortcuts in the dialog"},
        {State::declined, "You declined Lumeno’s brightness shortcuts"},
        {State::failed, "could not bind Lumeno’s brightness shortcuts"},
        {State::unbound, "kept the brightness keys for itself. Follow Keyboard Help below."},
        {State::noPortal, "bindsym XF86MonBrightnessUp exec lumeno step up"},
        {State::closed, "Click “Open Keyboard Settings” and approve"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.state));
        // The text is built a second time for the failure message only.
        EXPECT_NE(waitingText(c.state, "sway").find(c.says), std::string::npos) << waitingText(c.state, "sway");
    }
    // One translated text shows that the choice by state also works outside English.
    EXPECT_NE(waitingText(State::declined, "GNOME", "de_DE").find("abgelehnt"), std::string::npos);
}

// GNOME has two rows because its help must name two settings, one for each key; both fragments are
// looked for in the same text.
TEST(ShortcutsTexts, KeyboardHelpNamesTheDesktopsOwnBindingOfTheKeys)
{
    const struct {
        const char* desktop;
        const char* says;
    } cases[] = {
        {"GNOME", "org.gnome.settings-daemon.plugins.media-keys screen-brightness-up-static '[]'"},
        {"GNOME", "screen-brightness-down-static"},
        {"KDE", "Power Management and remove the shortcuts of “Increase Screen Brightness” and “Decrease Screen "
                "Brightness”"},
        {"Hyprland", "remove it in its keyboard shortcut settings"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(helpText(c.desktop).find(c.says), std::string::npos) << c.desktop << ": " << helpText(c.desktop);
    }
}

// Guards the pass-through: even in a state with a text of its own, other strings must come out as
// the catalog has them.
TEST(ShortcutsTexts, EveryOtherTextIsTheCatalogsOwn)
{
    testing::RecordingLog log;
    const CatalogLocalization catalog(LUMENO_TEST_SHIPPED_CATALOGS, QLocale(QStringLiteral("en_US")), {"GNOME"},
                                      log.logger());
    const ShortcutsLocalization texts(catalog, [] { return State::declined; });
    // The second entry is one string, joined by the compiler from two literals; it serves as the
    // lookup key.
    for (const std::string_view english : {"Open System Settings", "Quit and reopen Lumeno. If needed, follow "
                                                                   "Permission Help below."}) {
        // Compared with the catalog's answer and not with fixed words, so a changed translation
        // does not break the test.
        EXPECT_EQ(texts.localized(english), catalog.localized(english));
    }
}

} // namespace
} // namespace lumeno::platform::portal
