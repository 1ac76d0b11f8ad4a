/*
 * Builds the process-wide services and ties outside events to the application. Termination signals
 * end in application.terminate(), activation requests from the single instance in
 * application.reopen(), and a renewed claim to the bus name in reclaimed(). These callbacks hold
 * `this`, so the destructor replaces the ones left with the instance, which outlives this object.
 */
#include "platform/linux/desktop/DesktopFacilities.h"

#include "platform/linux/desktop/SingleInstance.h"

#include <csignal>
#include <cstring>

namespace lumeno::platform {

namespace {

constexpr const char* logCategory = "platform";

} // namespace

// The log and the Qt message log are built from the logSink member, so it must stay declared ahead
// of them; the `sink` parameter has been moved from by then.
DesktopFacilities::DesktopFacilities(std::unique_ptr<LogSink> sink, std::string bundleIdentifier,
                                     SingleInstance* instance)
    : logSink(std::move(sink)), log(*logSink, bundleIdentifier, logCategory), qtMessages(*logSink, bundleIdentifier),
      percentFormatter(IcuPercentFormatter::environmentLocale),
      bundle(bundleIdentifier, LinuxBundle::runningExecutable()),
      processes(
          [instance](const std::string& identifier) {
              // Without an instance there is nobody to ask, so no running Lumeno is reported.
              return instance ? instance->runningInstances(identifier) : std::vector<ProcessID>{};
          },
          LinuxProcesses::userHomeDirectory()),
      instance(instance), terminationSignals(TerminationSignals::install())
{
    if (bundle.location().empty()) {
        log.error("Cannot tell where the lumeno executable lies; the installation check and the bundle's resources "
                  "are unavailable.");
    }
    if (terminationSignals) {
        terminationSignals->onSignal = [this](int signal) {
            log.notice(std::string("Quitting on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + ".");
            application.terminate();
        };
    } else {
        log.error("Cannot watch SIGTERM and SIGINT; they will end Lumeno without its clean-up.");
    }
    if (instance) {
        // A request that comes in before launch is not lost: reopen() keeps the latest one and
        // answers it when launching is done.
        instance->setOnActivate([this](const ActivationRequest& request) { application.reopen(request); });
        instance->onReclaimed = [this](SingleInstance::Claim claim) { reclaimed(claim); };
    }
}

DesktopFacilities::~DesktopFacilities()
{
    // Pending work is dropped first, while the members it may use still exist.
    mainQueue.dropPendingWork();
    if (instance) {
        // Functions that do nothing, rather than empty ones, keep the instance able to call them
        // after this object is gone.
        instance->setOnActivate([](const ActivationRequest&) {});
        instance->onReclaimed = [](SingleInstance::Claim) {};
    }
}

void DesktopFacilities::reclaimed(SingleInstance::Claim claim)
{
    const std::string identifier = bundle.identifier();
    switch (claim) {
    case SingleInstance::Claim::primary:
        break;
    case SingleInstance::Claim::alreadyRunning:
        // As a second launch would: two of them would fight over the keys.
        log.notice("Another Lumeno took " + identifier + " while the session bus was away; this one quits.");
        application.terminate();
        break;
    case SingleInstance::Claim::unavailable:
        log.error("Cannot register " + identifier + " on the session bus again; a second launch will not find "
                  "this one.");
        break;
    }
}

} // namespace lumeno::platform
