#pragma once

#include "platform/linux/desktop/ActivationRequest.h"
#include "platform/linux/desktop/ApplicationActions.h"

#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class ApplicationAdaptor;

namespace lumeno::platform {

// The running Lumeno as the freedesktop Application interface shows it on
// the session bus (freedesktop's Desktop Entry standard for D-Bus activation, the
// same interface GLib's applications export). The adaptor generated from
// dbus/org.freedesktop.Application.xml answers on the bus and calls the
// methods below by the interface's names; register the object with its
// adaptors (QDBusConnection::ExportAdaptors).
class ApplicationBusObject final : public QObject, protected QDBusContext {
    Q_OBJECT

public:
    static constexpr const char* unknownActionError = "org.lumeno.Lumeno.Error.UnknownAction";
    static constexpr const char* actionFailedError = "org.lumeno.Lumeno.Error.ActionFailed";

    explicit ApplicationBusObject(const ApplicationActions& actions);
    ~ApplicationBusObject() override;
    ApplicationBusObject(const ApplicationBusObject&) = delete;
    ApplicationBusObject& operator=(const ApplicationBusObject&) = delete;

    // A launcher or a second `lumeno` asks the running one to come forward.
    std::function<void(const ActivationRequest&)> onActivate = [](const ActivationRequest&) {};

    static ActivationRequest activationRequest(const QVariantMap& platformData);

    void Activate(const QVariantMap& platformData);
    // Lumeno opens no documents; being asked to is still a request to come
    // forward.
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& actionName, const QVariantList& parameter, const QVariantMap& platformData);

private:
    bool calledBySameUser() const;

    const ApplicationActions& actions;
    std::unique_ptr<ApplicationAdaptor> adaptor;
};

} // namespace lumeno::platform
