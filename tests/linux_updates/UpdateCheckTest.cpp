/*
 * Drives the Linux updater from request to window against a local TLS feed server. Each test sets
 * routes on the server, launches a controller with launch(), asks for a check and then reads or
 * clicks the window that appears, which the helpers find by object name among the application's
 * top-level widgets. The server and the windows share one event loop, so waiting is done with
 * waitUntil() rather than by blocking. Doubles record opened pages, and a temporary folder holds
 * the preferences, so side effects can be checked too.
 */
#include "FeedServer.h"
#include "LinuxUpdaterController.h"
#include "TestAuthority.h"
#include "UpdateTestDoubles.h"
#include "WaitUntil.h"
#include "app/AppUpdater.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lumeno::testing {
namespace {

using platform::FeedFetchLimits;
using platform::LinuxUpdaterController;
using platform::UpdateCheckSettings;

// The feeds are built around this version: 1.3 is older, 1.4.2 is the same, and 1.5 and above are
// newer.
constexpr const char* runningVersion = "1.4.2";

struct Release {
    QByteArray version;
    QByteArray shortVersion;
};

// Puts the version into both links, so a test can predict them: release 1.5 has its notes under
// /notes/1.5 and its download page under /get/1.5.
QByteArray feedOf(const std::vector<Release>& releases)
{
    QByteArray items;
    for (const Release& release : releases) {
        items += "<item><title>Lumeno " + release.shortVersion + "</title>"
                 "<sparkle:version>" + release.version + "</sparkle:version>"
                 "<sparkle:shortVersionString>" + release.shortVersion + "</sparkle:shortVersionString>"
                 "<sparkle:releaseNotesLink>https://example.org/notes/" + release.version +
                 "</sparkle:releaseNotesLink><link>https://example.org/get/" + release.version + "</link></item>";
    }
    return "<?xml version=\"1.0\"?><rss version=\"2.0\" "
           "xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>" +
           items + "</channel></rss>";
}

// The window the check shows, if one is on screen.
QWidget* shownWindow()
{
    // Visibility matters because a closed window can stay in this list until its deferred deletion
    // runs. The window shown while checking is left out on purpose; checkingWindow() looks for
    // that one.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && (widget->objectName() == QLatin1String("updateAvailableDialog") ||
                                    widget->objectName() == QLatin1String("updateResultDialog"))) {
            return widget;
        }
    }
    return nullptr;
}

// The small window that says a check is under way, if one is on screen.
QWidget* checkingWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() == QLatin1String("updateCheckingDialog")) {
            return widget;
        }
    }
    return nullptr;
}

// What the window says: the offered version's details, or the result's two
// texts.
std::string shownText()
{
    QWidget* window = shownWindow();
    if (!window) {
        return "(no window)";
    }
    // Results such as "up to date" or an error come in a message box; an offered update comes in a
    // dialog of its own with a details label.
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        return (box->text() + QLatin1Char(' ') + box->informativeText()).toStdString();
    }
    return window->findChild<QLabel*>(QStringLiteral("details"))->text().toStdString();
}

void click(const char* button)
{
    QWidget* window = shownWindow();
    ASSERT_NE(window, nullptr);
    // For a message box the name is ignored and its first button is pressed. A caller can
    // therefore pass "remindLater" without knowing which of the two windows came up.
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        box->buttons().front()->click();
        return;
    }
    auto* found = window->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(found, nullptr) << button;
    found->click();
}

class UpdateCheckTest : public ::testing::Test {
public:
    // The authority is shared by the whole suite, since making it runs openssl three times.
    // Server, controller and preferences are new for each test.
    static void SetUpTestSuite() { authority = TestAuthority::make(); }
    static void TearDownTestSuite() { authority.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(authority) << "the test certificate authority could not be made";
        server = std::make_unique<FeedServer>(*authority);
        ASSERT_TRUE(server->listening());
        // Ten seconds is long enough that only a test which shortens it sees a timeout. A test
        // must change the limits before it calls settings() or launch(), because settings() copies
        // them.
        limits.timeout = std::chrono::seconds(10);
        limits.maximumBytes = 64 * 1024;
    }

    void TearDown() override
    {
        // The controller goes while the server, the doubles and the log it was given still exist.
        controller.reset();
        // Windows go with deleteLater; let them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    UpdateCheckSettings settings(const QUrl& feed, bool trustTheTestAuthority = true) const
    {
        UpdateCheckSettings made;
        made.feed = feed;
        made.runningVersion = QString::fromLatin1(runningVersion);
        // Lies in the test's own temporary folder, so a stored choice survives a second launch()
        // within one test but does not reach the next test.
        made.preferencesPath = configuration.path() + QStringLiteral("/org.lumeno.Lumeno/updates.conf");
        made.limits = limits;
        // Without this the TLS settings stay unset, and the server's certificate has no known
        // issuer for the updater.
        if (trustTheTestAuthority) {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setCaCertificates({authority->authority});
            made.tls = tls;
        }
        return made;
    }

    LinuxUpdaterController& launch(UpdateCheckSettings made)
    {
        // The old controller is destroyed before the new one is built, so calling launch() again
        // acts like quitting and restarting the application with the same preferences.
        controller.reset();
        controller = std::make_unique<LinuxUpdaterController>(std::move(made), localization, workspace,
                                                              platform::Logger(log, "org.lumeno.Lumeno", "updates"));
        // With automatic checks off before the updater starts, the server sees only the requests a
        // test asks for, and the exact request counts hold.
        controller->setAutomaticallyChecksForUpdates(false);
        controller->setAutomaticallyDownloadsUpdates(false);
        controller->startUpdater();
        return *controller;
    }

    LinuxUpdaterController& launch() { return launch(settings(server->address("/feed"))); }

    // Asks for a check and waits for its window.
    std::string check()
    {
        controller->checkForUpdates();
        // If no window comes, the returned text matches none of the expected ones, so the caller's
        // comparison fails instead of reading a missing window.
        if (!waitUntil([] { return shownWindow() != nullptr; })) {
            return "(no window)";
        }
        return shownText();
    }

    bool preferencesStored() const
    {
        return QFile::exists(configuration.path() + QStringLiteral("/org.lumeno.Lumeno/updates.conf"));
    }

    static inline std::optional<TestAuthority> authority;
    std::unique_ptr<FeedServer> server;
    FeedFetchLimits limits;
    QTemporaryDir configuration;
    TableLocalization localization;
    RecordingWorkspace workspace;
    RecordingLog log;
    std::unique_ptr<LinuxUpdaterController> controller;
};

TEST_F(UpdateCheckTest, TellsWhatTheFeedOffersOrWhyTheCheckFailed)
{
    using Route = FeedServer::Route;
    // 200 KiB of spaces against a limit of 64 KiB. The feed stays well-formed and offers 2.0, so
    // its size is the only reason to refuse it.
    const QByteArray huge = feedOf({{"2.0", "2.0"}}).replace("<channel>", "<channel>" + QByteArray(200 * 1024, ' '));
    const QByteArray valid = feedOf({{"2.0", "2.0"}});
    // `expected` needs to be only a part of the window's text.
    struct Case {
        const char* name;
        std::vector<std::pair<QByteArray, Route>> routes;
        const char* expected;
    };
    // A huge feed with a length can be refused from its header; without one, the excess shows only
    // as the body comes in. In the redirect loop both paths point at each other with different
    // status codes. An item with an empty version counts as nothing to offer, not as an error.
    const std::vector<Case> cases = {
        {"a newer version", {{"/feed", Route::answer(200, feedOf({{"1.5", "1.5"}}))}}, "Lumeno 1.5 is out. You have version 1.4.2."},
        {"the same version", {{"/feed", Route::answer(200, feedOf({{"1.4.2", "1.4.2"}}))}}, "You’re up to date."},
        {"an older version", {{"/feed", Route::answer(200, feedOf({{"1.3", "1.3"}}))}}, "You’re up to date."},
        {"several out of order",
         {{"/feed", Route::answer(200, feedOf({{"1.9", "1.9"}, {"1.10", "1.10"}, {"1.2", "1.2"}}))}},
         "Lumeno 1.10 is out."},
        {"items without versions", {{"/feed", Route::answer(200, feedOf({{"", "2.0"}}))}}, "You’re up to date."},
        {"a version with letters next to a release",
         {{"/feed", Route::answer(200, feedOf({{"2.0-beta", "2.0 beta"}, {"1.6", "1.6"}}))}},
         "Lumeno 1.6 is out."},
        {"after a redirect", {{"/feed", Route::redirect(301, "/moved")}, {"/moved", Route::answer(200, feedOf({{"1.5", "1.5"}}))}}, "Lumeno 1.5 is out."},
        {"a server error", {{"/feed", Route::answer(503, "busy")}}, "HTTP status 503"},
        {"a missing feed", {{"/feed", Route::answer(404, "not here")}}, "HTTP status 404"},
        {"a page that is not XML", {{"/feed", Route::answer(200, "<h1>Welcome")}}, "not an update feed"},
        {"a truncated feed", {{"/feed", Route::answer(200, valid.left(valid.size() - 20))}}, "not an update feed"},
        {"an entity bomb",
         {{"/feed", Route::answer(200, "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a \"aaaaaaaaaa\">"
                          "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><rss><channel><title>&b;</title>"
                          "</channel></rss>")}},
         "not an update feed"},
        {"a huge feed", {{"/feed", Route::answer(200, huge)}}, "far more than an update feed"},
        {"a huge feed without a length", {{"/feed", Route::answer(200, huge).withoutLength()}}, "far more than an update feed"},
        {"a redirect loop",
         {{"/feed", Route::redirect(302, "/elsewhere")}, {"/elsewhere", Route::redirect(307, "/feed")}},
         "too many times"},
        {"a redirect to plain http",
         {{"/feed", Route::redirect(302, server->address("/plain", "http").toEncoded())}},
         "not secure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Routes from earlier cases stay on the server. This is harmless because every case sets
        // /feed again, along with any other path it is meant to reach.
        for (const auto& [path, route] : c.routes) {
            server->route(path, route);
        }
        launch();
        EXPECT_NE(check().find(c.expected), std::string::npos) << shownText();
        click("remindLater");
        // The check lasts until its window is closed, so the next case waits for it to be over.
        EXPECT_TRUE(waitUntil([&] { return controller->canCheckForUpdates(); }));
    }
    // Covers all the cases at once: neither an offer put off nor an error opened a page or wrote
    // preferences.
    EXPECT_TRUE(workspace.opened.empty());
    EXPECT_FALSE(preferencesStored());
}

TEST_F(UpdateCheckTest, AServerWithAnUntrustedCertificateIsRefused)
{
    server->route("/feed", FeedServer::Route::answer(200, feedOf({{"1.5", "1.5"}})));
    // The same server and feed as in the passing cases; only the authority is left out of the
    // updater's TLS settings, so the refusal can come from nothing else.
    launch(settings(server->address("/feed"), false));

    EXPECT_NE(check().find("certificate was refused"), std::string::npos) << shownText();
}

TEST_F(UpdateCheckTest, AServerThatCannotBeReachedIsSaidToBeOffline)
{
    // Listening and closing again yields a port that was free a moment ago and now has no
    // listener, so the connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    launch(settings(QUrl(QStringLiteral("https://127.0.0.1:%1/feed").arg(port))));

    EXPECT_NE(check().find("could not be reached"), std::string::npos) << shownText();
}

TEST_F(UpdateCheckTest, AServerThatNeverAnswersTimesOutWhileTheLoopRuns)
{
    // Set before launch(), which copies the limits into the controller's settings.
    limits.timeout = std::chrono::milliseconds(300);
    server->route("/feed", FeedServer::Route::answer(200, feedOf({{"1.5", "1.5"}})).heldBack());
    launch();

    // check() itself runs the loop; a blocked loop would never show the window.
    EXPECT_NE(check().find("did not answer in time"), std::string::npos) << shownText();
    // One request: a timeout is reported to the person, not quietly retried.
    EXPECT_EQ(server->requestCount("/feed"), 1);
}

TEST_F(UpdateCheckTest, SaysItIsCheckingAtOnceAndPutsTheResultInItsPlace)
{
    // Holding the answer keeps the check under way for as long as the test needs to look at the
    // window.
    server->route("/feed", FeedServer::Route::answer(200, feedOf({{"1.5", "1.5"}})).heldBack());
    launch();

    controller->checkForUpdates();
    // Shown before the loop ran once: well within half a second.
    QWidget* checking = checkingWindow();
    ASSERT_NE(checking, nullptr);
    EXPECT_EQ(checking->findChild<QLabel*>(QStringLiteral("heading"))->text(), QStringLiteral("Checking for Updates…"));
    EXPECT_NE(checking->findChild<QPushButton*>(QStringLiteral("cancel")), nullptr);
    EXPECT_EQ(shownWindow(), nullptr);

    // The server counts a held request on arrival, so this waits until the request is there and
    // still unanswered.
    ASSERT_TRUE(waitUntil([this] { return server->requestCount("/feed") == 1; }));
    server->release("/feed");
    ASSERT_TRUE(waitUntil([] { return shownWindow() != nullptr; }));
    EXPECT_EQ(checkingWindow(), nullptr) << "the result takes the checking window's place";
    EXPECT_NE(shownText().find("Lumeno 1.5 is out."), std::string::npos) << shownText();
}

TEST_F(UpdateCheckTest, CancelAbortsTheRequestAndShowsNothingMore)
{
    // The button and the dialog's own rejection must both abort the check, not merely hide the
    // window.
    const std::vector<std::pair<const char*, std::function<void(QWidget&)>>> ways = {
        {"Cancel", [](QWidget& window) { window.findChild<QPushButton*>(QStringLiteral("cancel"))->click(); }},
        {"Escape or the close box", [](QWidget& window) { qobject_cast<QDialog*>(&window)->reject(); }},
    };
    // One controller serves both passes, which also shows that a cancelled check leaves it fit for
    // further ones.
    launch();
    int requests = 0;
    for (const auto& [way, cancel] : ways) {
        SCOPED_TRACE(way);
        // A server that never answers.
        server->route("/feed", FeedServer::Route::answer(200, feedOf({{"1.5", "1.5"}})).heldBack());
        controller->checkForUpdates();
        // Each pass makes two requests, the cancelled one and the one after it, so the count
        // expected goes 1, 2 and then 3, 4.
        ++requests;
        ASSERT_TRUE(waitUntil([this, requests] { return server->requestCount("/feed") == requests; }));
        ASSERT_NE(checkingWindow(), nullptr);

        cancel(*checkingWindow());
        // Checked without running the event loop in between: cancelling closes the window and
        // frees the menu entry at once.
        EXPECT_EQ(checkingWindow(), nullptr);
        EXPECT_TRUE(controller->canCheckForUpdates());
        EXPECT_EQ(shownWindow(), nullptr);

        // Were the request still alive, this answer would reach it long
        // before the next check's, which needs a connection of its own.
        server->release("/feed");
        // The new feed offers 1.6 while the cancelled request was answered with 1.5, so the text
        // in the window tells which of the two answers got through.
        server->route("/feed", FeedServer::Route::answer(200, feedOf({{"1.6", "1.6"}})));
        EXPECT_NE(check().find("Lumeno 1.6 is out."), std::string::npos) << shownText();
        ++requests;
        EXPECT_EQ(server->requestCount("/feed"), requests);
        click("remindLater");
    }
}

TEST_F(UpdateCheckTest, OneCheckAtATimeAndTheMenuEntryIsOffMeanwhile)
{
    // Lets AppUpdater build the real controller by itself, with the fixture's server and doubles.
    // launch() is not used here, because the test needs the time before start() as well.
    class Framework final : public platform::UpdateFramework {
    public:
        explicit Framework(UpdateCheckTest& test) : test(test) {}
        std::unique_ptr<platform::UpdaterController> makeController() override
        {
            return std::make_unique<LinuxUpdaterController>(
                test.settings(test.server->address("/feed")), test.localization, test.workspace,
                platform::Logger(test.log, "org.lumeno.Lumeno", "updates"));
        }
        UpdateCheckTest& test;
    };
    server->route("/feed", FeedServer::Route::answer(200, feedOf({{"1.5", "1.5"}})).heldBack());
    Framework framework(*this);
    AppUpdater updater(framework);

    // Nothing has been started yet, so this call must do nothing. The request count at the end
    // would show it if it did.
    updater.checkForUpdates();
    EXPECT_FALSE(updater.canCheckForUpdates());
    updater.start();
    ASSERT_TRUE(updater.canCheckForUpdates());

    updater.checkForUpdates();
    ASSERT_TRUE(waitUntil([&] { return server->requestCount("/feed") == 1; }));
    EXPECT_FALSE(updater.canCheckForUpdates());
    // Asked again while the first request is held; this must not send a second one.
    updater.checkForUpdates();

    server->release("/feed");
    ASSERT_TRUE(waitUntil([] { return shownWindow() != nullptr; }));
    // The window is part of the check: no second window while it is open.
    EXPECT_FALSE(updater.canCheckForUpdates());
    click("remindLater");
    EXPECT_TRUE(updater.canCheckForUpdates());
    // checkForUpdates() was called three times, before the start, once in earnest and once during
    // the check, and one request came of it.
    EXPECT_EQ(server->requestCount("/feed"), 1);
    EXPECT_FALSE(preferencesStored());
}

TEST_F(UpdateCheckTest, DownloadOpensTheReleasePageAndTheNotesLinkItsNotes)
{
    server->route("/feed", FeedServer::Route::answer(200, feedOf({{"1.5", "1.5"}})));
    launch();
    check();

    QLabel* notes = shownWindow()->findChild<QLabel*>(QStringLiteral("releaseNotes"));
    ASSERT_NE(notes, nullptr);
    // Emits the label's signal directly, which stands for a click on the link without having to
    // find its place in the drawn text.
    emit notes->linkActivated(QStringLiteral("https://example.org/notes/1.5"));
    click("download");

    // The notes opened first and left the window up, since the download button could still be
    // clicked. The second page is the item's link from the feed.
    EXPECT_EQ(workspace.opened,
              (std::vector<std::string>{"https://example.org/notes/1.5", "https://example.org/get/1.5"}));
    EXPECT_EQ(shownWindow(), nullptr);
    EXPECT_TRUE(controller->canCheckForUpdates());
    EXPECT_FALSE(preferencesStored());
}

TEST_F(UpdateCheckTest, ASkippedVersionIsRememberedAcrossLaunchesUntilANewerOneComes)
{
    server->route("/feed", FeedServer::Route::answer(200, feedOf({{"1.5", "1.5"}})));
    launch();
    check();
    click("skip");
    // Skipping is the one choice in these tests that writes the preferences file.
    ASSERT_TRUE(preferencesStored());

    // The new controller can know of the skipped 1.5 only from that file, so the same feed now
    // counts as up to date.
    launch();
    EXPECT_NE(check().find("You’re up to date."), std::string::npos);
    click("ok");

    // No relaunch is needed: the next check reads the feed afresh, and 1.6 is newer than the
    // skipped 1.5.
    server->route("/feed", FeedServer::Route::answer(200, feedOf({{"1.5", "1.5"}, {"1.6", "1.6"}})));
    EXPECT_NE(check().find("Lumeno 1.6 is out."), std::string::npos);
    EXPECT_TRUE(workspace.opened.empty());
}

TEST_F(UpdateCheckTest, RemindMeLaterStoresNothingAndOffersTheVersionAgain)
{
    server->route("/feed", FeedServer::Route::answer(200, feedOf({{"1.5", "1.5"}})));
    launch();
    check();
    click("remindLater");

    // The counterpart to skipping: after a restart the same 1.5 is offered again, because putting
    // it off left no trace on disk.
    launch();
    EXPECT_NE(check().find("Lumeno 1.5 is out."), std::string::npos);
    EXPECT_FALSE(preferencesStored());
}

TEST_F(UpdateCheckTest, TheWindowSpeaksThePersonsLanguage)
{
    // Translations are looked up by the English text. The version numbers are filled in after the
    // lookup, so the translated sentence has to keep %1 for the offered version and %2 for the
    // running one.
    localization.translations = {{"Skip This Version", "Diese Version überspringen"},
                                 {"Lumeno %1 is out. You have version %2.", "Lumeno %1 ist da. Sie haben %2."}};
    server->route("/feed", FeedServer::Route::answer(200, feedOf({{"1.5", "1.5"}})));
    launch();

    // Compares the whole text rather than a part, so a leftover placeholder or an untranslated
    // remainder would fail.
    EXPECT_EQ(check(), "Lumeno 1.5 ist da. Sie haben 1.4.2.");
    EXPECT_EQ(shownWindow()->findChild<QPushButton*>(QStringLiteral("skip"))->text(),
              QStringLiteral("Diese Version überspringen"));
}

} // namespace
} // namespace lumeno::testing
