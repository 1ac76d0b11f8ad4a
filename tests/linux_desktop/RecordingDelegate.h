/*
 * A delegate that notes each callback as a word, in order of arrival, and lets a test act from
 * inside launch and reopen. The word is written before the hook runs, so whatever the hook sets
 * off comes later in the list.
 */
#pragma once

#include "platform/Application.h"

#include <functional>
#include <string>
#include <vector>

namespace lumeno::testing {

// Writes down every delegate call; `onLaunch` runs inside
// did-finish-launching, `onReopen` inside the reopen.
class RecordingDelegate final : public platform::ApplicationDelegate {
public:
    std::vector<std::string> calls;
    // Does nothing unless replaced; calling an empty std::function would throw.
    std::function<void()> onLaunch = [] {};
    std::function<void()> onReopen = [] {};

    void applicationDidFinishLaunching() override
    {
        calls.emplace_back("launched");
        onLaunch();
    }
    bool applicationShouldTerminateAfterLastWindowClosed() override
    {
        calls.emplace_back("last-window-closed");
        return false;
    }
    bool applicationShouldHandleReopen(bool) override
    {
        calls.emplace_back("reopen");
        onReopen();
        return false;
    }
    void applicationWillTerminate() override { calls.emplace_back("will-terminate"); }
};

} // namespace lumeno::testing
