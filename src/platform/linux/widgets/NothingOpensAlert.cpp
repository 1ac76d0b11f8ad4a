/*
 * Turns an address that could not be opened into a modal alert in two steps: post() only queues
 * the work, and show() later picks the wording for a local or any other address, builds the alert
 * and stays in runModal() until it ends.
 */
#include "platform/linux/widgets/NothingOpensAlert.h"

#include "platform/Alert.h"
#include "platform/Localization.h"

#include <QMetaObject>

namespace lumeno::platform {

NothingOpensAlert::NothingOpensAlert(Alerts& alerts, const Localization& localization)
    : alerts(alerts), localization(localization)
{
}

void NothingOpensAlert::post(const QUrl& address)
{
    // The lambda holds its own copy of `address`, as the caller's may be gone by the time the
    // event loop runs it. This object is the context, so Qt drops the queued call if the object is
    // destroyed first.
    QMetaObject::invokeMethod(this, [this, address] { show(address); }, Qt::QueuedConnection);
}

void NothingOpensAlert::show(const QUrl& address)
{
    // A file or folder is shown as the path a person types, an address as
    // written, without any password it may carry.
    const bool local = address.isLocalFile();
    // RemoveUserInfo drops the user name along with the password.
    const QString shown = local ? address.toLocalFile() : address.toDisplayString(QUrl::RemoveUserInfo);
    const char* message = local ? "Couldn’t Open the Location" : "Couldn’t Open the Address";
    const char* explanation = local ? "No application on this desktop opens it. Copy the path to open it yourself:"
                                    : "No application on this desktop opens it. Copy the address to open it "
                                      "elsewhere:";

    std::unique_ptr<Alert> alert = alerts.makeAlert();
    alert->setMessageText(localization.localized(message));
    alert->setInformativeText(localization.localized(explanation) + "\n\n" + shown.toStdString());
    alert->addButton(localization.localized("Close"));
    alert->runModal();
}

} // namespace lumeno::platform
