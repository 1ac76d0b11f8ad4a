#include "platform/linux/desktop/DesktopFacilities.h"

#include "platform/linux/desktop/SingleInstance.h"

#include <csignal>
#include <cstring>

namespace lumeno::platform {

namespace {

constexpr const char* logCategory = "platform";

} // namespace

DesktopFacilities::DesktopFacilities(std::unique_ptr<LogSink> sink, std::string bundleIdentifier,
                                     SingleInstance* instance)
    : logSink(std::move(sink)), log(*logSink, bundleIdentifier, logCategory), qtMessages(*logSink, bundleIdentifier),
      percentFormatter(IcuPercentFormatter::environmentLocale),
      bundle(bundleIdentifier, LinuxBundle::runningExecutable()),
      processes(
          [instance](const std::string& identifier) {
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
        instance->setOnActivate([this](const ActivationRequest& request) { application.reopen(request); });
    }
}

DesktopFacilities::~DesktopFacilities()
{
    mainQueue.dropPendingWork();
    if (instance) {
        instance->setOnActivate([](const ActivationRequest&) {});
    }
}

} // namespace lumeno::platform
