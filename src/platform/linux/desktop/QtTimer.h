/*
 * Repeats a callback on Qt's event loop from addToMainRunLoop() until invalidate(), which destroys
 * the QTimer and drops the callback for good.
 */
#pragma once

#include "platform/Timers.h"

#include <memory>

class QTimer;

namespace lumeno::platform {

class QtTimer final : public Timer {
public:
    QtTimer(Duration interval, Duration tolerance, std::function<void()> tick);
    ~QtTimer() override;
    QtTimer(const QtTimer&) = delete;
    QtTimer& operator=(const QtTimer&) = delete;

    void addToMainRunLoop() override;
    void invalidate() override;
    bool isValid() const override { return static_cast<bool>(timer); }

    bool isCoarse() const;

private:
    void fire();

    std::function<void()> tick;
    // Null once invalidated, which is what isValid() reports.
    std::unique_ptr<QTimer> timer;
};

} // namespace lumeno::platform
