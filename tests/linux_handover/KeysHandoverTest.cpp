// Taking the brightness keys over from a desktop and giving them back,
// against the desktops' own tools: what the person had must come back
// exactly, and nothing may stay half changed.
#include "ChildProcess.h"
#include "PrivateBus.h"
#include "RecordingLog.h"
#include "WaitUntil.h"

#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/linux/handover/DesktopKeysAssistance.h"
#include "platform/linux/handover/GSettingsKey.h"
#include "platform/linux/handover/KeysHandover.h"
#include "platform/linux/handover/SettingsTool.h"
#include "platform/linux/texts/KeyFileUserDefaults.h"

#include <QClipboard>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace lumeno::platform::handover {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string mediaKeys = "org.gnome.settings-daemon.plugins.media-keys";
// A schema without a fixed path is addressed as schema:path, so one of the shortcut paths is
// appended after the colon.
const std::string customBinding = mediaKeys + ".custom-keybinding:";

// Sets variables for the tools the code under test starts, and puts the
// test process's own back afterwards.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const std::map<std::string, std::string>& values)
    {
        for (const auto& [name, value] : values) {
            // The old value is copied before setenv, which may invalidate the pointer getenv
            // returned. A variable that was not set is kept as nullopt, so that the destructor
            // removes it again instead of leaving it set.
            const char* old = std::getenv(name.c_str());
            previous.emplace(name, old ? std::optional<std::string>(old) : std::nullopt);
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    // An inner ScopedEnvironment must end before the outer one. Scopes do this by themselves: one
    // in a test body goes before the fixture's and puts back the fixture's values, not the
    // process's.
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : previous) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::map<std::string, std::optional<std::string>> previous;
};

std::string readFile(const fs::path& path)
{
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// GNOME's real media-keys schema in a schema folder of the test's own, with
// gsettings' keyfile backend writing into the test's config folder.
class GnomeHandover : public ::testing::Test {
protected:
    // gsettings reads the compiled form of a schema folder, not the XML, so the copied schema has
    // to be compiled before a key can be read.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        fs::create_directories(schemas());
        fs::copy_file(LUMENO_TEST_GNOME_MEDIA_KEYS_SCHEMA, schemas() / fs::path(LUMENO_TEST_GNOME_MEDIA_KEYS_SCHEMA).filename());
        ASSERT_TRUE(SettingsTool("glib-compile-schemas").run({schemas().string()}).succeeded);
    }

    fs::path root() const { return folder.path().toStdString(); }
    fs::path schemas() const { return root() / "schemas"; }
    // Where GLib's keyfile backend stores values, below XDG_CONFIG_HOME. A key left at its default
    // is not in it, which is how the tests tell a default from a value that equals it.
    fs::path keyfile() const { return root() / "config" / "glib-2.0" / "settings" / "keyfile"; }
    // Values are compared in the text form gsettings prints: a string keeps its quotes, as in
    // 'XF86MonBrightnessUp'. A failed read gives a text that matches no expected value.
    std::string get(const std::string& schema, const std::string& key) const
    {
        return GSettingsKey(schema, key).read().value_or("(unreadable)");
    }
    void set(const std::string& schema, const std::string& key, const std::string& value)
    {
        ASSERT_TRUE(GSettingsKey(schema, key).write(value));
    }
    // Makes a new object on the same file with each call, as another launch of Lumeno would.
    KeyFileUserDefaults preferences()
    {
        return KeyFileUserDefaults::inConfigFolder(root() / "config", "org.lumeno.Lumeno", log.logger());
    }

    // Declared before environment, whose values are built from its path. Destruction runs the
    // other way, so the variables are back before the folder is removed.
    QTemporaryDir folder;
    ScopedEnvironment environment{{
        {"GSETTINGS_SCHEMA_DIR", (fs::path(folder.path().toStdString()) / "schemas").string()},
        {"GSETTINGS_BACKEND", "keyfile"},
        {"XDG_CONFIG_HOME", (fs::path(folder.path().toStdString()) / "config").string()},
    }};
    testing::RecordingLog log;
};

TEST_F(GnomeHandover, WaylandHandOverFreesTheKeysAddsTwoStepShortcutsAndGiveBackRestoresEverything)
{
    // The person's own: a custom shortcut, and a changed brightness-down key.
    const std::string theirShortcut = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/";
    set(mediaKeys, "custom-keybindings", "['" + theirShortcut + "']");
    set(mediaKeys, "screen-brightness-down-static", "['<Ctrl>F5']");
    const std::string before = readFile(keyfile());
    // Gives the later check on this key its meaning: had the key been written here, finding it in
    // the file after the give-back would be right.
    ASSERT_EQ(before.find("screen-brightness-up-static"), std::string::npos) << "left at GNOME's default";

    // The desktop comes as a colon-separated list, true stands for Wayland, and the launcher is
    // already quoted for a shell because its path contains a space.
    std::optional<KeysHandover> handover = KeysHandover::forDesktop("ubuntu:GNOME", true, "'/opt/my apps/lumeno'");
    ASSERT_TRUE(handover);
    {
        // Gone before the preferences are opened again below, so that the give-back depends on
        // what reached the file.
        KeyFileUserDefaults kept = preferences();
        ASSERT_TRUE(handover->handOver(kept));
        EXPECT_TRUE(handover->isHandedOver(kept));
    }
    // GVariant's text form of an empty list of strings. The type has to be spelled out because
    // there is no element to tell it.
    EXPECT_EQ(get(mediaKeys, "screen-brightness-up-static"), "@as []");
    EXPECT_EQ(get(mediaKeys, "screen-brightness-down-static"), "@as []");
    EXPECT_EQ(get(mediaKeys, "custom-keybindings"),
              "['" + theirShortcut + "', '" + KeysHandover::stepShortcutPaths[0] + "', '" +
                  KeysHandover::stepShortcutPaths[1] + "']");
    const std::string up = customBinding + KeysHandover::stepShortcutPaths[0];
    const std::string down = customBinding + KeysHandover::stepShortcutPaths[1];
    EXPECT_EQ(get(up, "binding"), "'XF86MonBrightnessUp'");
    // The single quotes are the shell's and part of the value; the double ones are added by
    // GVariant, which uses them when a string contains single quotes.
    EXPECT_EQ(get(up, "command"), "\"'/opt/my apps/lumeno' step up\"");
    EXPECT_EQ(get(down, "binding"), "'XF86MonBrightnessDown'");
    EXPECT_EQ(get(down, "command"), "\"'/opt/my apps/lumeno' step down\"");

    // Another launch gives them back, from the preferences alone.
    KeyFileUserDefaults kept = preferences();
    // Not tied to a desktop, a launcher or a session type: what to restore comes from the
    // preferences.
    KeysHandover everything = KeysHandover::everything();
    ASSERT_TRUE(everything.isHandedOver(kept));
    EXPECT_TRUE(everything.giveBack(kept));
    EXPECT_FALSE(everything.isHandedOver(kept));
    EXPECT_EQ(get(mediaKeys, "custom-keybindings"), "['" + theirShortcut + "']");
    EXPECT_EQ(get(mediaKeys, "screen-brightness-down-static"), "['<Ctrl>F5']");
    // Reads the same whether the key was reset or written with the default value; the search in
    // the keyfile below tells the two apart.
    EXPECT_EQ(get(mediaKeys, "screen-brightness-up-static"), "['XF86MonBrightnessUp']");
    EXPECT_EQ(get(up, "command"), "''");
    const std::string after = readFile(keyfile());
    EXPECT_EQ(after.find("screen-brightness-up-static"), std::string::npos)
        << "a default came back as a value of the person's own:\n"
        << after;
    // The keyfile backend keeps an emptied group's header; no value may stay.
    EXPECT_EQ(after.find("step up"), std::string::npos) << after;
    EXPECT_EQ(after.find("binding="), std::string::npos) << after;
    // The record of the hand-over has to go too, or a later give-back could overwrite what the
    // person has set since.
    EXPECT_EQ(readFile(root() / "config" / "org.lumeno.Lumeno" / "defaults.conf").find("keysHandedOver"),
              std::string::npos);
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(GnomeHandover, GiveBackFromTheCommandLineNeedsNothingButThePreferences)
{
    set(mediaKeys, "screen-brightness-down-static", "['<Ctrl>F5']");
    {
        KeyFileUserDefaults kept = preferences();
        ASSERT_TRUE(KeysHandover::forDesktop("GNOME", false, "lumeno")->handOver(kept));
    }
    // Puts success and failure into one text, so that a failed comparison shows the tool's own
    // error.
    const auto giveBack = [] {
        SettingsTool::Outcome outcome = SettingsTool(LUMENO_EXECUTABLE).run({"keys", "give-back"});
        return outcome.succeeded ? outcome.output : "(failed) " + outcome.errors;
    };
    // No display, no session bus: a terminal after Lumeno was removed.
    const ScopedEnvironment terminal{{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}};
    EXPECT_EQ(giveBack(), "The desktop’s brightness-key settings are back as they were.");
    EXPECT_EQ(get(mediaKeys, "screen-brightness-down-static"), "['<Ctrl>F5']");
    EXPECT_EQ(get(mediaKeys, "screen-brightness-up-static"), "['XF86MonBrightnessUp']");
    EXPECT_EQ(giveBack(), "Lumeno holds no desktop settings of the brightness keys; nothing to give back.");
}

TEST_F(GnomeHandover, GiveBackFromTheCommandLineWhileLumenoRunsIsDoneByTheRunningLumeno)
{
    set(mediaKeys, "screen-brightness-down-static", "['<Ctrl>F5']");
    {
        // A hand-over of an earlier run, which the running Lumeno reads.
        KeyFileUserDefaults kept = preferences();
        ASSERT_TRUE(KeysHandover::forDesktop("GNOME", false, "lumeno")->handOver(kept));
        kept.setBool("hasSeenSetup", true);
    }
    testing::PrivateBus bus;
    ASSERT_TRUE(bus.running());
    fs::create_directories(root() / "runtime");
    fs::permissions(root() / "runtime", fs::perms::owner_all);
    // The running Lumeno and the commands started later inherit the same bus address, and this is
    // how the commands find it.
    const ScopedEnvironment session{{{"DBUS_SESSION_BUS_ADDRESS", bus.address()},
                                     {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (root() / "no-bus").string()},
                                     {"HOME", root().string()},
                                     {"XDG_RUNTIME_DIR", (root() / "runtime").string()},
                                     {"LUMENO_SYSFS_ROOT", (root() / "no-sysfs").string()}}};

    // A GNOME session on Wayland without the global-shortcuts portal (the
    // private bus has none): there the first `lumeno step` makes the running
    // Lumeno save its preferences, which is how the test sees what it keeps
    // in memory.
    QProcess lumeno;
    // Taken after the scoped variables are set, so it carries them. The changes below go to this
    // process and not to the commands run later.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Draws nowhere, so no compositor is needed although the variables below describe a Wayland
    // session.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-lumeno-test"));
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    environment.remove(QStringLiteral("DISPLAY"));
    lumeno.setProcessEnvironment(environment);
    lumeno.start(QStringLiteral(LUMENO_EXECUTABLE), QStringList());
    QDBusConnection observer = bus.connect(QStringLiteral("give-back-observer"));
    // Before the name is claimed, the command would find no running Lumeno and do the work itself,
    // and the test would check the wrong path.
    ASSERT_TRUE(testing::waitUntil(
        [&] { return observer.interface()->isServiceRegistered(QStringLiteral("org.lumeno.Lumeno")).value(); }, 20s))
        << "lumeno never claimed its name";

    const SettingsTool::Outcome gaveBack = SettingsTool(LUMENO_EXECUTABLE).run({"keys", "give-back"});
    EXPECT_TRUE(gaveBack.succeeded) << gaveBack.errors;
    EXPECT_EQ(gaveBack.output, "The desktop’s brightness-key settings are back as they were.");
    EXPECT_EQ(get(mediaKeys, "screen-brightness-down-static"), "['<Ctrl>F5']");

    const fs::path kept = root() / "config" / "org.lumeno.Lumeno" / "defaults.conf";
    ASSERT_TRUE(testing::waitUntil(
        [&] {
            SettingsTool(LUMENO_EXECUTABLE).run({"step", "up"});
            return readFile(kept).find("stepBindingSession") != std::string::npos;
        },
        20s))
        << "the running Lumeno never saved its preferences: " << readFile(kept);
    // The entry must be gone from memory as well as from the file. Had the command changed the
    // file behind the running Lumeno, this save would have written the old record back.
    EXPECT_EQ(readFile(kept).find("keysHandedOver"), std::string::npos) << readFile(kept);
    EXPECT_EQ(get(mediaKeys, "screen-brightness-down-static"), "['<Ctrl>F5']");
    EXPECT_EQ(get(mediaKeys, "screen-brightness-up-static"), "['XF86MonBrightnessUp']");
    // A second time there is nothing left to give.
    const SettingsTool::Outcome again = SettingsTool(LUMENO_EXECUTABLE).run({"keys", "give-back"});
    EXPECT_EQ(again.output, "Lumeno holds no desktop settings of the brightness keys; nothing to give back.");
    lumeno.terminate();
    EXPECT_TRUE(lumeno.waitForFinished(20000));
}

TEST_F(GnomeHandover, OnX11OnlyTheStaticKeysChangeAndASecondHandOverKeepsTheFirstValues)
{
    // False stands for a session that is not Wayland: no step shortcuts are added, and the custom
    // list below stays at its empty default.
    std::optional<KeysHandover> handover = KeysHandover::forDesktop("GNOME", false, "lumeno");
    ASSERT_TRUE(handover);
    KeyFileUserDefaults kept = preferences();
    ASSERT_TRUE(handover->handOver(kept));
    // The person put a key back by hand; a second hand-over must not take
    // Lumeno's own change for what the person had.
    ASSERT_TRUE(handover->handOver(kept));
    EXPECT_EQ(get(mediaKeys, "custom-keybindings"), "@as []");
    EXPECT_EQ(get(mediaKeys, "screen-brightness-up-static"), "@as []");
    // Had the second call recorded what it found, both lists would have been kept as empty, and
    // the keys would come back as @as [].
    ASSERT_TRUE(handover->giveBack(kept));
    EXPECT_EQ(get(mediaKeys, "screen-brightness-up-static"), "['XF86MonBrightnessUp']");
    EXPECT_EQ(get(mediaKeys, "screen-brightness-down-static"), "['XF86MonBrightnessDown']");
}

TEST_F(GnomeHandover, ADesktopWhoseSchemaIsMissingIsLeftAloneAndNothingIsKept)
{
    // Cinnamon's schema is not in the folder: gsettings refuses.
    std::optional<KeysHandover> handover = KeysHandover::forDesktop("X-Cinnamon", false, "lumeno");
    ASSERT_TRUE(handover);
    KeyFileUserDefaults kept = preferences();
    EXPECT_FALSE(handover->handOver(kept));
    // A record without a change would make a later give-back restore settings that Lumeno did not
    // touch.
    EXPECT_FALSE(handover->isHandedOver(kept));
}

// The person's answer to the confirmation, and what it said.
class AnsweringAlerts final : public Alerts {
public:
    // Writes into its owner and not into itself, because the alert belongs to the code that asked
    // for it and may be gone when the test looks.
    class Recorded final : public Alert {
    public:
        explicit Recorded(AnsweringAlerts& owner) : owner(owner) {}
        void setMessageText(std::string text) override { owner.messages.push_back(std::move(text)); }
        void setInformativeText(std::string text) override { owner.details.push_back(std::move(text)); }
        void addButton(std::string) override {}
        // Returns at once with the answer set beforehand, so no dialog opens and no event loop is
        // entered.
        int runModal() override { return owner.answer; }

    private:
        AnsweringAlerts& owner;
    };

    std::unique_ptr<Alert> makeAlert() override { return std::make_unique<Recorded>(*this); }

    // Buttons count up from alertFirstButtonReturn: in the confirmation the first one agrees, and
    // one more is Cancel.
    int answer = alertFirstButtonReturn;
    std::vector<std::string> messages;
    std::vector<std::string> details;
};

class EnglishTexts final : public Localization {
public:
    std::string localized(std::string_view english) const override { return std::string(english); }
};

bool offers(const KeysAssistance::Offer& offer, std::string_view title)
{
    return std::ranges::any_of(offer.actions, [&](const KeysAssistance::Action& action) { return action.title == title; });
}

TEST_F(GnomeHandover, NothingChangesWithoutTheConfirmationThatNamesEverySettingAndTheUndo)
{
    AnsweringAlerts alerts;
    EnglishTexts texts;
    KeyFileUserDefaults kept = preferences();
    // The session has an X11 display and no Wayland one, so the confirmation has just the two
    // static keys to name.
    DesktopKeysAssistance assistance({.session = {.display = ":0", .currentDesktop = "GNOME"},
                                      .launcherPath = "/usr/bin/lumeno",
                                      .lacksGlobalShortcuts = [] { return false; }},
                                     texts, alerts, kept, log.logger());
    int changes = 0;
    assistance.onOfferChanged = [&] { ++changes; };

    EXPECT_TRUE(assistance.offer(true).empty()) << "the keys already reach Lumeno: nothing to take over";
    KeysAssistance::Offer offer = assistance.offer(false);
    ASSERT_TRUE(offers(offer, "Use Brightness Keys with Lumeno"));

    alerts.answer = alertFirstButtonReturn + 1; // Cancel
    // Runs the confirmation and, in the same call, acts on the answer, so the settings can be
    // checked right after it.
    offer.actions.front().perform();
    EXPECT_EQ(get(mediaKeys, "screen-brightness-up-static"), "['XF86MonBrightnessUp']");
    EXPECT_FALSE(KeysHandover::everything().isHandedOver(kept));
    ASSERT_EQ(alerts.details.size(), 1u);
    for (const char* named : {"screen-brightness-up-static", "screen-brightness-down-static", "lumeno keys give-back",
                              "Give Brightness Keys Back"}) {
        EXPECT_NE(alerts.details.front().find(named), std::string::npos) << named << " in " << alerts.details.front();
    }

    alerts.answer = alertFirstButtonReturn;
    assistance.offer(false).actions.front().perform();
    EXPECT_EQ(get(mediaKeys, "screen-brightness-up-static"), "@as []");
    EXPECT_EQ(changes, 1) << "only the change that happened is news";
    // Taken over, the keys reach Lumeno; the way back stays offered.
    offer = assistance.offer(true);
    ASSERT_TRUE(offers(offer, "Give Brightness Keys Back"));
    offer.actions.front().perform();
    EXPECT_EQ(get(mediaKeys, "screen-brightness-up-static"), "['XF86MonBrightnessUp']");
    EXPECT_TRUE(assistance.offer(true).empty());
    // One message for the cancelled attempt and one for the confirmed one; giving back asks
    // nothing.
    EXPECT_EQ(alerts.messages.size(), 2u) << "no alert beyond the two confirmations";
}

TEST(SwayBindingLines, ShowAndCopyTheLinesThatRunThisLumenoUntilTheKeysArrive)
{
    AnsweringAlerts alerts;
    EnglishTexts texts;
    testing::RecordingLog log;
    QTemporaryDir folder;
    KeyFileUserDefaults kept(fs::path(folder.path().toStdString()) / "defaults.conf", log.logger());
    bool portalMissing = true;
    DesktopKeysAssistance assistance(
        {.session = {.waylandDisplay = "wayland-1", .sessionType = "wayland", .currentDesktop = "sway"},
         .launcherPath = "/home/someone/my apps/lumeno",
         .lacksGlobalShortcuts = [&] { return portalMissing; }},
        texts, alerts, kept, log.logger());
    // The path has a space, so it must stand in quotes: sway passes the command to a shell, which
    // would otherwise try to run /home/someone/my.
    const std::string lines = "bindsym XF86MonBrightnessUp exec '/home/someone/my apps/lumeno' step up\n"
                              "bindsym XF86MonBrightnessDown exec '/home/someone/my apps/lumeno' step down";
    EXPECT_EQ(assistance.bindingLines(), lines);

    const KeysAssistance::Offer offer = assistance.offer(false);
    EXPECT_NE(offer.text.find("~/.config/sway/config"), std::string::npos) << offer.text;
    EXPECT_TRUE(offer.text.ends_with(lines)) << offer.text;
    ASSERT_TRUE(offers(offer, "Copy Lines"));
    offer.actions.front().perform();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), lines);

    EXPECT_TRUE(assistance.offer(true).empty()) << "the bindings work: nothing more to say";
    portalMissing = false;
    EXPECT_TRUE(assistance.offer(false).text.empty()) << "a portal's shortcuts are bound through its dialog";
}

TEST(KeysHandoverPlans, OnlyDesktopsWithADocumentedSettingAreOffered)
{
    // Names are matched as whole entries of the colon-separated list: ubuntu:GNOME has the entry
    // GNOME, while GNOME-Flashback:Unity has GNOME-Flashback and Unity, and neither is GNOME.
    const struct {
        const char* desktop;
        std::optional<KeysHandover::Holder> holder;
    } cases[] = {
        {"GNOME", KeysHandover::Holder::gnome},
        {"ubuntu:GNOME", KeysHandover::Holder::gnome},
        {"X-Cinnamon", KeysHandover::Holder::cinnamon},
        {"XFCE", KeysHandover::Holder::xfcePowerManager},
        {"KDE", std::nullopt},
        {"MATE", std::nullopt},
        {"sway", std::nullopt},
        {"GNOME-Flashback:Unity", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<KeysHandover> handover = KeysHandover::forDesktop(c.desktop, false, "lumeno");
        EXPECT_EQ(handover ? std::optional(handover->holder()) : std::nullopt, c.holder) << c.desktop;
    }
}

TEST(KeysHandoverPlans, GnomesListGainsTheShortcutsWhateverItHeld)
{
    // The list is edited as text. An empty one gets its first entry without a comma, a filled one
    // keeps its order and gains the new ones at the end, and an @as prefix stays where it was.
    const struct {
        const char* list;
        const char* expected;
    } cases[] = {
        {"@as []", "@as ['a', 'b']"},
        {"[]", "['a', 'b']"},
        {"['x']", "['x', 'a', 'b']"},
        {"['x', 'y']", "['x', 'y', 'a', 'b']"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(appendToStringList(c.list, {"a", "b"}), c.expected) << c.list;
    }
}

// Xfce's power manager setting in a real xfconfd on a private bus.
class XfceHandover : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.running()); }

    // Separate from SetUp because one test needs the service to be missing. The process inherits
    // the private bus address, and the wait ends with a first answer, be it a value or (absent).
    void startXfconfd()
    {
        xfconfd = std::make_unique<testing::ChildProcess>(std::vector<std::string>{LUMENO_TEST_XFCONFD});
        ASSERT_TRUE(xfconfd->started());
        ASSERT_TRUE(testing::waitUntil([] { return property().has_value(); }, 10s)) << "xfconfd never answered";
    }

    // Three results: the value, (absent) when the service answers that the property does not
    // exist, and nullopt for other failures, such as a service that is not there. The middle one
    // depends on the wording of xfconf-query's message.
    static std::optional<std::string> property()
    {
        const SettingsTool::Outcome outcome =
            SettingsTool("xfconf-query").run({"-c", "xfce4-power-manager", "-p", "/xfce4-power-manager/handle-brightness-keys"});
        if (outcome.succeeded) {
            return outcome.output;
        }
        if (outcome.errors.find("does not exist") != std::string::npos) {
            return "(absent)";
        }
        return std::nullopt;
    }

    KeyFileUserDefaults preferences()
    {
        return KeyFileUserDefaults::inConfigFolder(fs::path(folder.path().toStdString()) / "config",
                                                   "org.lumeno.Lumeno", log.logger());
    }

    QTemporaryDir folder;
    // Declared before environment, which takes its address, and before xfconfd, so that the
    // service's process object goes before the bus it is connected to.
    testing::PrivateBus bus;
    ScopedEnvironment environment{{
        {"DBUS_SESSION_BUS_ADDRESS", bus.address()},
        {"XDG_CONFIG_HOME", (fs::path(folder.path().toStdString()) / "config").string()},
    }};
    std::unique_ptr<testing::ChildProcess> xfconfd;
    testing::RecordingLog log;
};

TEST_F(XfceHandover, ThePowerManagerLetsGoAndGetsBackWhatItHad)
{
    // A failed assertion inside the helper returns only from the helper; this makes it end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(startXfconfd());
    // The order matters: the cases share one service, and the first needs a property that no case
    // has set yet.
    const struct {
        const char* name;
        std::optional<const char*> before; // absent: never set
    } cases[] = {
        {"never set", std::nullopt},
        {"set on", "true"},
        {"set off by the person", "false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) {
            // -n creates the property if it is missing, and -t gives the type it then needs.
            ASSERT_TRUE(SettingsTool("xfconf-query")
                            .run({"-c", "xfce4-power-manager", "-p", "/xfce4-power-manager/handle-brightness-keys",
                                  "-n", "-t", "bool", "-s", *c.before})
                            .succeeded);
        }
        std::optional<KeysHandover> handover = KeysHandover::forDesktop("XFCE", false, "lumeno");
        ASSERT_TRUE(handover);
        KeyFileUserDefaults kept = preferences();
        ASSERT_TRUE(handover->handOver(kept));
        EXPECT_EQ(property(), "false");
        ASSERT_TRUE(KeysHandover::everything().giveBack(kept));
        // In the third case the value is false before, during and after. What is checked there is
        // that the give-back leaves it set and does not remove it.
        EXPECT_EQ(property(), c.before ? std::string(*c.before) : "(absent)");
        EXPECT_FALSE(handover->isHandedOver(kept));
    }
}

TEST_F(XfceHandover, WithoutItsSettingsServiceNothingChangesAndNothingIsKept)
{
    std::optional<KeysHandover> handover = KeysHandover::forDesktop("XFCE", false, "lumeno");
    ASSERT_TRUE(handover);
    KeyFileUserDefaults kept = preferences();
    // The bus runs but the settings service does not, so the present value cannot be read and
    // there would be nothing to restore from.
    EXPECT_FALSE(handover->handOver(kept));
    EXPECT_FALSE(handover->isHandedOver(kept));
}

} // namespace
} // namespace lumeno::platform::handover
