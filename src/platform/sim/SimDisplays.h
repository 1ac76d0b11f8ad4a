#pragma once

#include "platform/Displays.h"

#include <mutex>
#include <optional>
#include <vector>

namespace lumeno::sim {

// The simulated monitors. Brightness is reached from the brightness queue,
// the rest of the world from the main thread, so the state is guarded.
class SimDisplays final : public platform::Displays {
public:
    struct Display {
        platform::DisplayID id = 0;
        float brightness = 0.5f;
        bool readable = true;  // a read reports failure when false
        bool writable = true;  // a write reports failure when false
        int writes = 0;        // successful writes
    };

    // The world. connect/disconnect/reconfigure deliver the begin and the end
    // callback for that display to every registered callback, synchronously.
    void connect(Display display);
    void disconnect(platform::DisplayID id);
    void reconfigure(platform::DisplayID id);
    void setMainDisplay(platform::DisplayID id);
    void setBrightness(platform::DisplayID id, float value);
    void setReadable(platform::DisplayID id, bool readable);
    void setWritable(platform::DisplayID id, bool writable);
    void setListError(bool failing);
    void setRegistrationFails(bool failing);

    std::optional<Display> display(platform::DisplayID id) const;
    std::vector<Display> displays() const;
    std::size_t reconfigurationCallbackCount() const;

    // What the display-services library does for one display.
    platform::Status readBrightness(platform::DisplayID id, float& value);
    platform::Status writeBrightness(platform::DisplayID id, float value);

    platform::Status activeDisplayList(std::span<platform::DisplayID> ids, std::uint32_t& count) override;
    platform::DisplayID mainDisplayID() override;
    platform::Status registerReconfigurationCallback(platform::DisplayReconfigurationCallback callback,
                                                     void* userInfo) override;
    platform::Status removeReconfigurationCallback(platform::DisplayReconfigurationCallback callback,
                                                   void* userInfo) override;

private:
    struct Registration {
        platform::DisplayReconfigurationCallback callback;
        void* userInfo;
    };

    void notify(platform::DisplayID id);
    Display* find(platform::DisplayID id);

    mutable std::mutex mutex;
    std::vector<Display> active;
    platform::DisplayID mainID = 0;
    bool listFails = false;
    bool registrationFails = false;
    std::vector<Registration> registrations;
};

} // namespace lumeno::sim
