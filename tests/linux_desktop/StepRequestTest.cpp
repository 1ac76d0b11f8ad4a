// `lumeno step`'s client (libdbus) against the running Lumeno's bus object
// (QtDBus): the two sides must agree on the call and on what its errors mean.
#include "platform/linux/program/StepRequest.h"
#include "platform/linux/desktop/SingleInstance.h"

#include "PrivateBus.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using lumeno::platform::SingleInstance;
using lumeno::platform::StepRequest;
using lumeno::testing::PrivateBus;
using lumeno::testing::waitUntil;
using namespace std::chrono_literals;

constexpr const char* identifier = "org.lumeno.Lumeno";

// The request blocks its thread until answered, and the answer comes from
// this thread's event loop: send it from another thread and run the loop.
std::optional<std::string> sendWhileServing(const StepRequest& request)
{
    std::future<std::optional<std::string>> answer = std::async(std::launch::async, [&] { return request.send(); });
    waitUntil([&] { return answer.wait_for(0s) == std::future_status::ready; }, 10s);
    return answer.get();
}

TEST(StepRequest, TheRunningLumenoTakesTheStepOrSaysWhyNot)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.running());
    SingleInstance instance(bus.connect("step-owner"), identifier);
    ASSERT_EQ(instance.claim(), SingleInstance::Claim::primary);
    std::vector<QString> received;
    instance.actions().add("step", [&](const QVariantList& parameter) -> std::optional<std::string> {
        received.push_back(parameter.value(0).toString());
        if (received.back() == QStringLiteral("up")) {
            return std::nullopt;
        }
        return "Lumeno cannot control the displays right now.";
    });

    EXPECT_EQ(sendWhileServing(StepRequest(identifier, "up", bus.address())), std::nullopt);
    EXPECT_EQ(sendWhileServing(StepRequest(identifier, "down", bus.address())),
              "Lumeno cannot control the displays right now.");
    EXPECT_EQ(received, (std::vector<QString>{QStringLiteral("up"), QStringLiteral("down")}));
}

TEST(StepRequest, NoLumenoOrASilentOneIsNamed)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.running());
    EXPECT_EQ(StepRequest(identifier, "up", bus.address()).send(), "Lumeno is not running.");

    // Owned, but this thread never runs its loop while the request waits.
    SingleInstance instance(bus.connect("silent-owner"), identifier);
    ASSERT_EQ(instance.claim(), SingleInstance::Claim::primary);
    EXPECT_EQ(StepRequest(identifier, "up", bus.address(), 200ms).send(), "Lumeno is running but does not answer.");
}

TEST(StepRequest, AnUnreachableBusIsNamed)
{
    const std::optional<std::string> failure =
        StepRequest(identifier, "up", "unix:path=/nonexistent/lumeno-test-bus").send();
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->starts_with("There is no session bus to reach Lumeno on (")) << *failure;
}

} // namespace
