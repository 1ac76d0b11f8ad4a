// A stand-in for logind on a private bus: it owns org.freedesktop.login1,
// serves Session.SetBrightness on session/auto, appends every call to a log
// file and answers as told, after a delay when asked to stand for a slow
// write. Prints "ready" once it owns its name.
//
//   lumeno-fake-logind ADDRESS LOG_FILE [--refuse] [--delay-ms=N]

#include <systemd/sd-bus.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

namespace {

struct Options {
    std::string log;
    bool refuse = false;
    std::chrono::milliseconds delay{0};
};

int setBrightness(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    const auto* options = static_cast<const Options*>(userdata);
    const char* subsystem = nullptr;
    const char* name = nullptr;
    std::uint32_t value = 0;
    if (int r = sd_bus_message_read(message, "ssu", &subsystem, &name, &value); r < 0) {
        return r;
    }
    // A panel whose driver takes its time, as the caller sees it: the answer
    // comes once the "write" is done.
    std::this_thread::sleep_for(options->delay);
    if (FILE* log = std::fopen(options->log.c_str(), "a")) {
        std::fprintf(log, "%s %s %u\n", subsystem, name, value);
        std::fclose(log);
    }
    if (options->refuse) {
        return sd_bus_error_set(error, "org.freedesktop.DBus.Error.AccessDenied", "Not in the active session");
    }
    return sd_bus_reply_method_return(message, "");
}

const sd_bus_vtable sessionVTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("SetBrightness", "ssu", "", setBrightness, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ADDRESS LOG_FILE [--refuse] [--delay-ms=N]\n", argv[0]);
        return 2;
    }
    Options options{argv[2]};
    for (int i = 3; i < argc; ++i) {
        const std::string_view argument = argv[i];
        constexpr std::string_view delayOption = "--delay-ms=";
        if (argument == "--refuse") {
            options.refuse = true;
        } else if (argument.starts_with(delayOption)) {
            options.delay = std::chrono::milliseconds(std::stoi(std::string(argument.substr(delayOption.size()))));
        }
    }
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0 || sd_bus_set_address(bus, argv[1]) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
        sd_bus_start(bus) < 0) {
        std::fprintf(stderr, "cannot connect to %s\n", argv[1]);
        return 1;
    }
    if (sd_bus_add_object_vtable(bus, nullptr, "/org/freedesktop/login1/session/auto", "org.freedesktop.login1.Session",
                                 sessionVTable, &options) < 0 ||
        sd_bus_request_name(bus, "org.freedesktop.login1", 0) < 0) {
        std::fprintf(stderr, "cannot serve org.freedesktop.login1\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    while (true) {
        const int processed = sd_bus_process(bus, nullptr);
        if (processed < 0) {
            break;
        }
        if (processed == 0 && sd_bus_wait(bus, UINT64_MAX) < 0) {
            break;
        }
    }
    sd_bus_flush_close_unref(bus);
    return 0;
}
