/*
 * Runs an update check from the request to the closing of its last window. checkForUpdates()
 * starts the fetch and shows a checking window; feedFetched() turns the answer into either an
 * offer or a message, which takes that window's place. The `checking` flag spans all of this and
 * is cleared where the person ends it: in cancelCheck(), in answered() or when the message box
 * finishes. A new way out of a check must clear it too, or no further check can begin.
 */
#include "LinuxUpdaterController.h"

#include "UpdateChoice.h"
#include "UpdateFailureText.h"

#include <QMessageBox>

namespace lumeno::platform {

namespace {

// The English text is the key for the translation, so it goes through localized() wherever it is
// shown.
const char* const windowTitle = "Software Update";

} // namespace

// hide() emits neither finished nor rejected on a dialog, so replacing or dropping a window is not
// mistaken for the person's answer.
void LinuxUpdaterController::WidgetDeleter::operator()(QWidget* widget) const
{
    // The window is let go from within its own button's signal.
    widget->hide();
    widget->deleteLater();
}

// The parameters are moved from, so later initializers read the members through `this`. They run
// in the order the header declares them: settings and logger must stay ahead of what is built from
// them, and network ahead of fetcher, so that the fetcher is destroyed first and lets go of its
// reply while the manager still exists.
LinuxUpdaterController::LinuxUpdaterController(UpdateCheckSettings settings, const Localization& localization,
                                               Workspace& workspace, Logger logger)
    : settings(std::move(settings)),
      localization(localization),
      workspace(workspace),
      logger(std::move(logger)),
      runningVersion(AppcastVersion::parse(this->settings.runningVersion.toStdString())),
      preferences(this->settings.preferencesPath, this->logger),
      fetcher(network, this->settings.limits, this->settings.tls)
{
    // Nothing from the network is kept between checks.
    network.setCookieJar(nullptr);
    if (!runningVersion) {
        this->logger.error(QStringLiteral("The running version \"%1\" is not a release version; update checks are off")
                               .arg(this->settings.runningVersion)
                               .toStdString());
    }
}

void LinuxUpdaterController::setAutomaticallyChecksForUpdates(bool value)
{
    preferences.setAutomaticallyChecks(value);
}

void LinuxUpdaterController::setAutomaticallyDownloadsUpdates(bool value)
{
    preferences.setAutomaticallyDownloads(value);
}

// Only opens the gate for canCheckForUpdates(); no request is sent.
void LinuxUpdaterController::startUpdater()
{
    started = true;
}

// Because a check needs a parsed running version, feedFetched() can dereference it without asking
// again.
bool LinuxUpdaterController::canCheckForUpdates() const
{
    return started && runningVersion && !checking;
}

void LinuxUpdaterController::checkForUpdates()
{
    if (!canCheckForUpdates()) {
        return;
    }
    checking = true;
    logger.notice(QStringLiteral("Checking for updates at %1").arg(settings.feed.toDisplayString()).toStdString());
    // fetch() does not call back from within itself, so the checking window below is in place
    // before feedFetched() can replace it. In the other order it would cover the result.
    fetcher.fetch(settings.feed, [this](FeedFetcher::Result result) { feedFetched(std::move(result)); });
    // At once, not after a delay: a fast answer simply replaces it.
    showChecking();
}

void LinuxUpdaterController::showChecking()
{
    const UpdateCheckingDialog::Texts texts{
        localized(windowTitle),
        localized("Checking for Updates…"),
        localized("Cancel"),
    };
    auto dialog = std::unique_ptr<UpdateCheckingDialog, WidgetDeleter>(new UpdateCheckingDialog(texts));
    QObject::connect(dialog.get(), &UpdateCheckingDialog::cancelRequested, dialog.get(), [this] { cancelCheck(); });
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    window.reset(dialog.release());
}

// The fetch is cancelled first, which drops its callback, so no result window can follow. This
// runs inside the dialog's own signal and relies on the deferred deletion.
void LinuxUpdaterController::cancelCheck()
{
    logger.notice("Update check cancelled");
    fetcher.cancel();
    window.reset();
    checking = false;
}

// Leaves `checking` set on every path, since each of them opens a window that the person has yet
// to close.
void LinuxUpdaterController::feedFetched(FeedFetcher::Result result)
{
    const QString failedHeading = localized("Lumeno could not check for updates.");
    if (const auto* failure = std::get_if<FeedFailure>(&result)) {
        logger.error(QStringLiteral("Update check failed: %1").arg(failure->detail).toStdString());
        tell(failedHeading, updateFailureText(*failure, localization), true);
        return;
    }
    auto read = AppcastReader::read(std::get<QByteArray>(result));
    if (const auto* problem = std::get_if<AppcastProblem>(&read)) {
        logger.error(QStringLiteral("Update check failed: the feed is not an appcast: %1")
                         .arg(problem->reason)
                         .toStdString());
        tell(failedHeading, notAFeedText(localization), true);
        return;
    }
    const Appcast& appcast = std::get<Appcast>(read);
    // Bad items go to the log only; the good ones are still considered.
    for (const QString& reason : appcast.passedOver) {
        logger.notice(QStringLiteral("Update feed item passed over: %1").arg(reason).toStdString());
    }
    // The skipped version is read afresh here, so a choice made in an earlier check counts.
    if (const std::optional<AppcastItem> release =
            newestUpdate(appcast.releases, *runningVersion, preferences.skippedVersion())) {
        offer(*release);
        return;
    }
    tell(localized("You’re up to date."),
         localized("Lumeno %1 is the newest version available.").arg(settings.runningVersion), false);
}

void LinuxUpdaterController::offer(const AppcastItem& release)
{
    // The entries follow the field order of Texts; swapping two would compile and mislabel the
    // window.
    const UpdateAvailableDialog::Texts texts{
        localized(windowTitle),
        localized("A new version of Lumeno is available."),
        localized("Lumeno %1 is out. You have version %2.").arg(release.shortVersion, settings.runningVersion),
        localized("Release Notes"),
        localized("Download…"),
        localized("Skip This Version"),
        localized("Remind Me Later"),
    };
    auto dialog = std::unique_ptr<UpdateAvailableDialog, WidgetDeleter>(
        new UpdateAvailableDialog(texts, release.releaseNotes));
    QObject::connect(dialog.get(), &UpdateAvailableDialog::releaseNotesRequested, dialog.get(),
                     [this](const QUrl& address) { open(address); });
    // The release is captured by copy: the caller's local is gone by the time the person decides.
    // The release notes link above leaves the window open and the check running.
    QObject::connect(dialog.get(), &UpdateAvailableDialog::decided, dialog.get(),
                     [this, release](UpdateAvailableDialog::Answer answer) { answered(answer, release); });
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // The new window is already showing when the checking window is let go.
    window.reset(dialog.release());
}

void LinuxUpdaterController::answered(UpdateAvailableDialog::Answer answer, const AppcastItem& release)
{
    switch (answer) {
    case UpdateAvailableDialog::Answer::download:
        open(release.downloadPage);
        break;
    // Remembered for later checks, whereas putting it off stores nothing and the same release can
    // be offered again.
    case UpdateAvailableDialog::Answer::skip:
        preferences.setSkippedVersion(release.version);
        break;
    case UpdateAvailableDialog::Answer::remindLater:
        break;
    }
    window.reset();
    checking = false;
}

// Shows the box without blocking and returns at once; the check ends later, in the finished
// handler.
void LinuxUpdaterController::tell(const QString& heading, const QString& details, bool failed)
{
    auto box = std::unique_ptr<QMessageBox, WidgetDeleter>(new QMessageBox(
        failed ? QMessageBox::Warning : QMessageBox::Information, localized(windowTitle), heading));
    box->setObjectName(QStringLiteral("updateResultDialog"));
    // QMessageBox would otherwise guess from the text whether it is markup.
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(details);
    box->setStandardButtons(QMessageBox::NoButton);
    // As the only button it also serves as the escape button, so Escape and the close box work
    // without further setup.
    box->addButton(localized("OK"), QMessageBox::AcceptRole);
    // finished comes for the button, Escape and closing the window alike.
    QObject::connect(box.get(), &QDialog::finished, box.get(), [this] {
        window.reset();
        checking = false;
    });
    box->show();
    box->raise();
    box->activateWindow();
    window.reset(box.release());
}

void LinuxUpdaterController::open(const QUrl& address)
{
    // The full encoding gives the workspace a plain ASCII address, while the log gets the readable
    // form. A failure is only logged, and after "Download…" the window closes all the same.
    if (!workspace.openURL(address.toString(QUrl::FullyEncoded).toStdString())) {
        logger.error(QStringLiteral("Could not open %1").arg(address.toDisplayString()).toStdString());
    }
}

QString LinuxUpdaterController::localized(const char* english) const
{
    // The keys hold characters such as "…" and "’"; fromStdString() reads the result as UTF-8, so
    // they survive.
    return QString::fromStdString(localization.localized(english));
}

} // namespace lumeno::platform
