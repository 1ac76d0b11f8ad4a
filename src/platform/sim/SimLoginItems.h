#pragma once

#include "platform/LoginItems.h"
#include "platform/sim/SimOutwardAction.h"

#include <optional>
#include <string>

namespace lumeno::sim {

// The system's login-item service, with its status and failures set by the
// simulation.
class SimLoginItems final : public platform::LoginItems {
public:
    // A failure of the next register or unregister calls (until cleared),
    // optionally leaving the status at `statusAfterwards`.
    struct Failure {
        std::string description;
        std::optional<platform::LoginItemStatus> statusAfterwards;
    };

    void setStatus(platform::LoginItemStatus value) { current = value; }
    // The status a successful registration leaves: enabled, or
    // requiresApproval when the system wants the user's approval first.
    void setStatusAfterRegistration(platform::LoginItemStatus value) { afterRegistration = value; }
    void setRegisterFailure(std::optional<Failure> value) { registerFailure = std::move(value); }
    void setUnregisterFailure(std::optional<Failure> value) { unregisterFailure = std::move(value); }

    // Hears every opening of the Login Items settings.
    SimOutwardActionObserver onOutwardAction = [](const SimOutwardAction&) {};

    int registerCount() const { return registers; }
    int unregisterCount() const { return unregisters; }
    int statusReadCount() const { return statusReads; }
    int settingsOpenCount() const { return settingsOpened; }

    platform::LoginItemStatus status() const override
    {
        ++statusReads;
        return current;
    }
    Result<void, platform::LoginItemError> registerMainApp() override
    {
        ++registers;
        return change(registerFailure, afterRegistration);
    }
    Result<void, platform::LoginItemError> unregisterMainApp() override
    {
        ++unregisters;
        return change(unregisterFailure, platform::LoginItemStatus::notRegistered);
    }
    void openLoginItemsSettings() override
    {
        ++settingsOpened;
        onOutwardAction({SimOutwardAction::Kind::openLoginItemsSettings});
    }

private:
    Result<void, platform::LoginItemError> change(const std::optional<Failure>& failure,
                                                  platform::LoginItemStatus onSuccess)
    {
        if (failure) {
            current = failure->statusAfterwards.value_or(current);
            return lumeno::Failure(platform::LoginItemError{failure->description});
        }
        current = onSuccess;
        return {};
    }

    platform::LoginItemStatus current = platform::LoginItemStatus::notRegistered;
    platform::LoginItemStatus afterRegistration = platform::LoginItemStatus::enabled;
    std::optional<Failure> registerFailure;
    std::optional<Failure> unregisterFailure;
    int registers = 0;
    int unregisters = 0;
    mutable int statusReads = 0;
    int settingsOpened = 0;
};

} // namespace lumeno::sim
