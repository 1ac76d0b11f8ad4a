#pragma once

#include "platform/Displays.h"
#include "platform/shared/ReconfigurationCallbacks.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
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
        int reads = 0;         // read attempts, failed ones included
        // What the library says of this display while it cannot be read; empty
        // for a library that says nothing.
        std::string fault = {};
    };

    // One call the program made, as the display hardware saw it. Count
    // queries show only when they end the query (an error or no displays);
    // the fill shows the ids it handed out.
    struct IoEvent {
        enum class Kind { list, read, write };
        Kind kind = Kind::list;
        bool ok = true;
        platform::DisplayID display = 0;     // read, write
        float value = 0.0f;                  // read (when ok), write
        std::vector<platform::DisplayID> ids = {}; // list (when ok)
    };
    // Called for every such call, on the thread that made it.
    void setIoObserver(std::function<void(const IoEvent&)> observer);

    // The world. connect/disconnect/reconfigure deliver the begin and the end
    // callback for that display to every registered callback, synchronously
    // on the calling thread (the simulated main thread).
    void connect(Display display);
    void disconnect(platform::DisplayID id);
    void reconfigure(platform::DisplayID id);
    // One reconfiguration callback alone, e.g. a begin without its end.
    void deliverReconfiguration(platform::DisplayID id, bool beginConfiguration);
    void setMainDisplay(platform::DisplayID id);
    void setBrightness(platform::DisplayID id, float value);
    void setReadable(platform::DisplayID id, bool readable);
    void setWritable(platform::DisplayID id, bool writable);
    void setFault(platform::DisplayID id, std::string fault);
    void setListError(bool failing);
    void setRegistrationFails(bool failing);

    std::optional<Display> display(platform::DisplayID id) const;
    std::vector<Display> displays() const;
    std::size_t reconfigurationCallbackCount() const;

    // What the display-services library does for one display.
    platform::Status readBrightness(platform::DisplayID id, float& value);
    platform::Status writeBrightness(platform::DisplayID id, float value);
    // The faults of the active displays that cannot be read, one per line.
    std::string faults() const;

    platform::Status activeDisplayList(std::span<platform::DisplayID> ids, std::uint32_t& count) override;
    platform::DisplayID mainDisplayID() override;
    platform::Status registerReconfigurationCallback(platform::DisplayReconfigurationCallback callback,
                                                     void* userInfo) override;
    platform::Status removeReconfigurationCallback(platform::DisplayReconfigurationCallback callback,
                                                   void* userInfo) override;

private:
    void notify(platform::DisplayID id);
    void report(const IoEvent& event);
    Display* find(platform::DisplayID id);

    mutable std::mutex mutex;
    std::vector<Display> active;
    platform::DisplayID mainID = 0;
    bool listFails = false;
    bool registrationFails = false;
    platform::ReconfigurationCallbacks callbacks;
    std::function<void(const IoEvent&)> ioObserver;
};

} // namespace lumeno::sim
