/*
 * Exercises the claim on a D-Bus name that keeps Lumeno to one instance, the object that answers
 * org.freedesktop.Application calls, and the client that asks a running instance to act. Owner and
 * caller are separate connections to a private bus within one process, so claims compete and calls
 * travel as they would between programs. An instance must have claimed the name before calls reach
 * it. Its answers come from the test thread's event loop, so calls are sent asynchronously and
 * waited for while the loop runs. The last test leaves that loop idle on purpose, to see what a
 * caller makes of silence.
 */
#include "platform/linux/desktop/ApplicationBusObject.h"
#include "platform/linux/desktop/RunningInstance.h"
#include "platform/linux/desktop/SingleInstance.h"

#include "PrivateBus.h"
#include "WaitUntil.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using lumeno::platform::ActivationRequest;
using lumeno::platform::ApplicationActions;
using lumeno::platform::ApplicationBusObject;
using lumeno::platform::SingleInstance;
using lumeno::testing::PrivateBus;
using lumeno::testing::waitUntil;

constexpr const char* identifier = "org.lumeno.Lumeno";

// A call from another connection, answered while the test's loop runs.
QDBusMessage callApplication(QDBusConnection& caller, const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(QString::fromLatin1(identifier),
                                                          QStringLiteral("/org/lumeno/Lumeno"),
                                                          QStringLiteral("org.freedesktop.Application"), method);
    message.setArguments(arguments);
    // A blocking call would hold up the loop that has to answer it. If no answer comes, the reply
    // is an error after 5000 ms, or an invalid message if the wait ends sooner; neither passes for
    // a ReplyMessage.
    QDBusPendingCall pending = caller.asyncCall(message, 5000);
    waitUntil([&] { return pending.isFinished(); });
    return pending.reply();
}

TEST(SingleInstance, TheFirstClaimWinsAndTheNameIsFreeAgainWhenItGoes)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.running());
    // Held by pointer so that the test can end it while the second is still there.
    auto first = std::make_unique<SingleInstance>(bus.connect("instance-first"), identifier);
    SingleInstance second(bus.connect("instance-second"), identifier);

    EXPECT_EQ(first->claim(), SingleInstance::Claim::primary);
    EXPECT_EQ(second.claim(), SingleInstance::Claim::alreadyRunning);
    EXPECT_EQ(first->runningInstances(identifier), std::vector<lumeno::platform::ProcessID>{::getpid()});
    EXPECT_TRUE(second.runningInstances(identifier).empty());
    EXPECT_TRUE(first->runningInstances("org.example.Other").empty());

    first.reset();
    // A refused instance may claim again: the name went back to the bus with the first.
    EXPECT_EQ(second.claim(), SingleInstance::Claim::primary);
}

TEST(SingleInstance, WithoutABusNothingIsClaimed)
{
    // Qt has no connection of this name, so the object is disconnected. That has to be told from
    // alreadyRunning, where another owner exists.
    SingleInstance instance(QDBusConnection(QStringLiteral("no-such-connection")), identifier);
    EXPECT_EQ(instance.claim(), SingleInstance::Claim::unavailable);
    EXPECT_TRUE(instance.runningInstances(identifier).empty());
}

TEST(SingleInstance, ActivateAndOpenBringItForwardWithTheLaunchersTokens)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.running());
    SingleInstance instance(bus.connect("instance-owner"), identifier);
    ASSERT_EQ(instance.claim(), SingleInstance::Claim::primary);
    std::vector<ActivationRequest> requests;
    instance.setOnActivate([&](const ActivationRequest& request) { requests.push_back(request); });
    QDBusConnection caller = bus.connect("instance-caller");

    QVariantMap tokens{{QStringLiteral("activation-token"), QStringLiteral("wayland-token")},
                       {QStringLiteral("desktop-startup-id"), QStringLiteral("x11-id")}};
    EXPECT_EQ(callApplication(caller, QStringLiteral("Activate"), {tokens}).type(), QDBusMessage::ReplyMessage);
    // No files and no tokens still count as an activation, with both fields empty.
    EXPECT_EQ(callApplication(caller, QStringLiteral("Open"), {QStringList{}, QVariantMap{}}).type(),
              QDBusMessage::ReplyMessage);
    // A token of the wrong type is no token.
    QVariantMap wrongType{{QStringLiteral("activation-token"), 7}};
    EXPECT_EQ(callApplication(caller, QStringLiteral("Activate"), {wrongType}).type(), QDBusMessage::ReplyMessage);

    // Three calls give three requests, the one with the mistyped token included. It must hold
    // before the elements are indexed.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], (ActivationRequest{"wayland-token", "x11-id"}));
    EXPECT_EQ(requests[1], ActivationRequest{});
    EXPECT_EQ(requests[2], ActivationRequest{});
}

TEST(SingleInstance, ActionsAnswerDoneOrTheirReason)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.running());
    SingleInstance instance(bus.connect("actions-owner"), identifier);
    ASSERT_EQ(instance.claim(), SingleInstance::Claim::primary);
    QVariantList received;
    // An empty Outcome becomes a normal reply, a Failure an error reply with its text. Without a
    // parameter, value(0) would give an empty text here and end in the Failure.
    instance.actions().add("step", [&](const QVariantList& parameter) -> ApplicationActions::Outcome {
        received = parameter;
        if (parameter.value(0).toString() == QStringLiteral("up")) {
            return {};
        }
        return lumeno::Failure("Brightness can only step up or down.");
    });
    QDBusConnection caller = bus.connect("actions-caller");

    struct Case {
        const char* action;
        QString parameter;
        const char* errorName; // null: done
        const char* errorText;
    };
    // The second case reaches the handler and gets its text back word for word. The third names an
    // action that was not added, so the handler has no part in the answer.
    const Case cases[] = {
        {"step", QStringLiteral("up"), nullptr, ""},
        {"step", QStringLiteral("sideways"), ApplicationBusObject::actionFailedError,
         "Brightness can only step up or down."},
        {"dance", QStringLiteral("up"), ApplicationBusObject::unknownActionError,
         "Lumeno has no action called \"dance\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // ActivateAction takes the name, a list with the optional parameter and the platform data,
        // hence the list around a single value.
        const QDBusMessage reply = callApplication(
            caller, QStringLiteral("ActivateAction"),
            {QString::fromLatin1(c.action), QVariantList{c.parameter},
             QVariantMap{}});
        if (!c.errorName) {
            EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
            EXPECT_EQ(received.value(0).toString(), c.parameter);
        } else {
            EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
            EXPECT_EQ(reply.errorName(), QString::fromLatin1(c.errorName));
            EXPECT_EQ(reply.errorMessage().toStdString(), c.errorText);
        }
    }
}

// Whatever another program sends that the interface does not describe is
// refused before it reaches Lumeno, and changes nothing.
TEST(SingleInstance, CallsTheInterfaceDoesNotDescribeAreRefused)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.running());
    SingleInstance instance(bus.connect("refusing-owner"), identifier);
    ASSERT_EQ(instance.claim(), SingleInstance::Claim::primary);
    // Counters show that no handler ran: a refusal sent after the handler had run would look the
    // same to the caller.
    int activations = 0;
    instance.setOnActivate([&](const ActivationRequest&) { ++activations; });
    int steps = 0;
    instance.actions().add("step", [&](const QVariantList&) -> ApplicationActions::Outcome {
        ++steps;
        return {};
    });
    QDBusConnection caller = bus.connect("refusing-caller");

    struct Case {
        const char* what;
        const char* method;
        QVariantList arguments;
    };
    // Activate takes a map, Open a list of texts and a map, ActivateAction a text, a list and a
    // map. The first five cases break one of these; the last two name methods outside the
    // interface.
    const Case cases[] = {
        {"activation with a text", "Activate", {QStringLiteral("token")}},
        {"activation without platform data", "Activate", {}},
        {"open without uris", "Open", {QVariantMap{}}},
        {"an action without its parameter", "ActivateAction", {QStringLiteral("step"), QVariantMap{}}},
        {"an action's parameter as a text", "ActivateAction",
         {QStringLiteral("step"), QStringLiteral("up"), QVariantMap{}}},
        {"a method of the object that is not the interface's", "setOnActivate", {}},
        {"a method the interface does not have", "Quit", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QDBusMessage reply = callApplication(caller, QString::fromLatin1(c.method), c.arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        // QtDBus looks a method up by name and signature together, so wrong arguments get the same
        // error as a name that does not exist.
        EXPECT_EQ(reply.errorName(), QDBusError::errorString(QDBusError::UnknownMethod));
    }
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(steps, 0);

    // Refusals alone would also come from an object that exposes nothing; the introspection shows
    // that the interface is there.
    QDBusMessage introspect = QDBusMessage::createMethodCall(
        QString::fromLatin1(identifier), SingleInstance::objectPath(identifier),
        QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    QDBusPendingCall pending = caller.asyncCall(introspect, 5000);
    ASSERT_TRUE(waitUntil([&] { return pending.isFinished(); }));
    const QString xml = pending.reply().arguments().value(0).toString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<interface name=\"org.freedesktop.Application\">"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<method name=\"ActivateAction\">")));
}

} // namespace

// `lumeno keys give-back` does the work itself when the Lumeno it saw
// running has ended by the time it asks, and only then: a Lumeno that is
// there but silent must not have its settings changed behind its back.
TEST(RunningInstance, TellsALumenoThatIsGoneFromOneThatDoesNotAnswer)
{
    using lumeno::platform::RunningInstance;
    using Reason = RunningInstance::CallFailure::Reason;
    using namespace std::chrono_literals;
    PrivateBus bus;
    ASSERT_TRUE(bus.running());
    // The short timeout bounds the second call below, which nobody can answer.
    const RunningInstance lumeno(bus.connect("running-caller"), identifier, 300ms);

    // Has to come before the claim: here the name has no owner.
    const auto gone = lumeno.performAction("give-back-keys");
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().reason, Reason::notRunning);

    // Its object lives on this thread, which the blocking call holds up.
    SingleInstance instance(bus.connect("running-owner"), identifier);
    ASSERT_EQ(instance.claim(), SingleInstance::Claim::primary);
    ASSERT_TRUE(lumeno.isRunning());
    const auto silent = lumeno.performAction("give-back-keys");
    ASSERT_FALSE(silent);
    EXPECT_EQ(silent.error().reason, Reason::noAnswer);
}
