// `lumeno step`'s client (libdbus) against the running Lumeno's bus object
// (QtDBus): the two sides must agree on the call and on what its errors mean.
#include "platform/linux/program/StepRequest.h"
#include "platform/linux/desktop/SingleInstance.h"

#include "PrivateBus.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using lumeno::platform::ApplicationActions;
using lumeno::platform::SingleInstance;
using lumeno::platform::StepRequest;
using lumeno::testing::PrivateBus;
using lumeno::testing::waitUntil;
using namespace std::chrono_literals;

constexpr const char* identifier = "org.lumeno.Lumeno";

// The request blocks its thread until answered, and the answer comes from
// this thread's event loop: send it from another thread and run the loop.
lumeno::Result<void, std::string> sendWhileServing(const StepRequest& request)
{
    std::future<lumeno::Result<void, std::string>> answer = std::async(std::launch::async, [&] { return request.send(); });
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
    instance.actions().add("step", [&](const QVariantList& parameter) -> ApplicationActions::Outcome {
        received.push_back(parameter.value(0).toString());
        if (received.back() == QStringLiteral("up")) {
            return {};
        }
        return lumeno::Failure("Lumeno cannot control the displays right now.");
    });

    EXPECT_TRUE(sendWhileServing(StepRequest(identifier, "up", bus.address())).ok());
    const auto refused = sendWhileServing(StepRequest(identifier, "down", bus.address()));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "Lumeno cannot control the displays right now.");
    EXPECT_EQ(received, (std::vector<QString>{QStringLiteral("up"), QStringLiteral("down")}));
}

TEST(StepRequest, NoLumenoOrASilentOneIsNamed)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.running());
    EXPECT_EQ(StepRequest(identifier, "up", bus.address()).send().error(), "Lumeno is not running.");

    // Owned, but this thread never runs its loop while the request waits.
    SingleInstance instance(bus.connect("silent-owner"), identifier);
    ASSERT_EQ(instance.claim(), SingleInstance::Claim::primary);
    EXPECT_EQ(StepRequest(identifier, "up", bus.address(), 200ms).send().error(),
              "Lumeno is running but does not answer.");
}

TEST(StepRequest, AnUnreachableBusIsNamed)
{
    const auto sent = StepRequest(identifier, "up", "unix:path=/nonexistent/lumeno-test-bus").send();
    ASSERT_FALSE(sent.ok());
    EXPECT_TRUE(sent.error().starts_with("There is no session bus to reach Lumeno on (")) << sent.error();
}

} // namespace
