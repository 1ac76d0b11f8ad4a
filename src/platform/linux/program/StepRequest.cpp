/*
 * Sends one brightness step to the running program over D-Bus and turns the outcome into success
 * or one line of text. send() opens a private connection, builds the ActivateAction call, blocks
 * for the reply and sorts errors by their D-Bus name. Small owners release the connection, the
 * messages and the error strings on every return path, and nothing is kept between calls.
 */
#include "platform/linux/program/StepRequest.h"

#include "platform/linux/desktop/ApplicationObjectPath.h"

#include <dbus/dbus.h>

#include <memory>
#include <string_view>

namespace lumeno::platform {

namespace {

struct ConnectionRelease {
    void operator()(DBusConnection* connection) const
    {
        // A private connection must be closed before its last reference goes.
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
};
using Connection = std::unique_ptr<DBusConnection, ConnectionRelease>;

struct MessageRelease {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, MessageRelease>;

// Owns the strings libdbus puts into the DBusError. Copying is deleted because two copies would
// free the same strings.
class Error {
public:
    Error() { dbus_error_init(&error); }
    ~Error() { dbus_error_free(&error); }
    Error(const Error&) = delete;
    Error& operator=(const Error&) = delete;

    DBusError* get() { return &error; }
    bool isSet() const { return dbus_error_is_set(&error) != 0; }
    bool is(const char* name) const { return dbus_error_has_name(&error, name) != 0; }
    std::string message() const
    {
        // Falls back from the message to the error's name and then to a fixed phrase, since both
        // pointers are null while no error is set and a std::string must not be built from null.
        if (error.message) {
            return error.message;
        }
        return error.name ? error.name : "no reason given";
    }

private:
    DBusError error{};
};

constexpr const char* applicationInterface = "org.freedesktop.Application";

// ActivateAction(s action_name, av parameter, a{sv} platform_data), with the
// direction as the parameter's one string.
bool appendArguments(DBusMessage* call, const std::string& direction)
{
    const char* action = "step";
    // libdbus takes a string argument as the address of a char pointer, hence the named variables.
    const char* word = direction.c_str();
    DBusMessageIter arguments;
    dbus_message_iter_init_append(call, &arguments);
    if (!dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &action)) {
        return false;
    }
    DBusMessageIter parameter;
    DBusMessageIter variant;
    // For "up" this appends an array with one variant that holds the string "up". The chain stops
    // at the first failure and may leave containers open; such a message cannot be sent, and
    // send() drops it.
    if (!dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "v", &parameter) ||
        !dbus_message_iter_open_container(&parameter, DBUS_TYPE_VARIANT, "s", &variant) ||
        !dbus_message_iter_append_basic(&variant, DBUS_TYPE_STRING, &word) ||
        !dbus_message_iter_close_container(&parameter, &variant) ||
        !dbus_message_iter_close_container(&arguments, &parameter)) {
        return false;
    }
    // The dictionary stays empty but is still opened and closed, because its type must appear in
    // the call's signature.
    DBusMessageIter platformData;
    return dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "{sv}", &platformData) &&
           dbus_message_iter_close_container(&arguments, &platformData);
}

// Private, so that libdbus's shared connection (and its exit-on-disconnect
// default) never enters the picture.
Connection connect(const std::optional<std::string>& address, Error& error)
{
    // dbus_bus_get_private() also registers with the bus. A connection opened by address has to be
    // registered separately below, and if that fails the owner closes it on return.
    if (!address) {
        return Connection(dbus_bus_get_private(DBUS_BUS_SESSION, error.get()));
    }
    Connection bus(dbus_connection_open_private(address->c_str(), error.get()));
    if (bus && !dbus_bus_register(bus.get(), error.get())) {
        return {};
    }
    return bus;
}

} // namespace

StepRequest::StepRequest(std::string identifier, std::string direction, std::optional<std::string> busAddress,
                         std::chrono::milliseconds timeout)
    : identifier(std::move(identifier)), direction(std::move(direction)), busAddress(std::move(busAddress)),
      timeout(timeout)
{
}

Result<void, std::string> StepRequest::send() const
{
    Error connectError;
    const Connection bus = connect(busAddress, connectError);
    if (!bus) {
        return Failure("There is no session bus to reach Lumeno on (" + connectError.message() + ").");
    }
    // With exit-on-disconnect set, losing the bus during the wait would end the process before
    // send() could report anything.
    dbus_connection_set_exit_on_disconnect(bus.get(), false);

    const std::string path = applicationObjectPath(identifier);
    const Message call(dbus_message_new_method_call(identifier.c_str(), path.c_str(), applicationInterface,
                                                    "ActivateAction"));
    if (!call || !appendArguments(call.get(), direction)) {
        return Failure("Out of memory.");
    }
    // A step must never start a Lumeno, only reach the one that runs.
    dbus_message_set_auto_start(call.get(), false);

    Error callError;
    // Blocks for up to the timeout, 5000 ms by default. An error reply also comes back as null
    // with callError filled in, so a non-null reply means the action was accepted.
    const Message reply(dbus_connection_send_with_reply_and_block(bus.get(), call.get(),
                                                                  static_cast<int>(timeout.count()), callError.get()));
    if (reply) {
        return {};
    }
    // With auto-start off, a name that nobody owns ends in an error instead of a launch.
    if (callError.is(DBUS_ERROR_SERVICE_UNKNOWN) || callError.is(DBUS_ERROR_NAME_HAS_NO_OWNER)) {
        return Failure("Lumeno is not running.");
    }
    if (callError.is(DBUS_ERROR_NO_REPLY) || callError.is(DBUS_ERROR_TIMEOUT) || callError.is(DBUS_ERROR_TIMED_OUT)) {
        return Failure("Lumeno is running but does not answer.");
    }
    return Failure(callError.message());
}

} // namespace lumeno::platform
