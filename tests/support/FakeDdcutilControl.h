#pragma once

// The test side of the stand-in libddcutil (FakeDdcutil.cpp): monitors on
// I2C buses, how they behave, and what they received. The library under
// test reaches the same instance through dlopen.

#include <cstdint>

extern "C" {

enum FakeDdcBehaviour {
    fakeDdcAnswers = 0,
    fakeDdcRefuses = 1,      // found and opened, but VCP requests fail
    fakeDdcNoPermission = 2, // opening its /dev/i2c-N is refused
    fakeDdcAbsent = 3,       // detection does not find it
};

void fake_ddc_reset(void);
void fake_ddc_add_monitor(int bus, const std::uint8_t* edid128, int current, int maximum);
void fake_ddc_set_behaviour(int bus, int behaviour);
// Writes after the first `count` fail (-1: never).
void fake_ddc_fail_writes_after(int bus, int count);
// Every write takes this long (the benchmark's monitors).
void fake_ddc_set_write_duration_us(int bus, int microseconds);
// While held, detection and writes wait at a gate the test opens.
void fake_ddc_hold_detection(int hold);
void fake_ddc_hold_writes(int hold);
// Wait (up to the timeout) until a write waits at the gate / `count`
// writes were received. Return 1 when it happened, 0 on timeout.
int fake_ddc_wait_for_held_write(int bus, int timeout_ms);
int fake_ddc_wait_for_writes(int bus, int count, int timeout_ms);
int fake_ddc_wait_for_value(int bus, int value, int timeout_ms);
int fake_ddc_wait_for_detection_started(int timeout_ms);
int fake_ddc_write_count(int bus);
int fake_ddc_value(int bus);
int fake_ddc_detections(void);
int fake_ddc_most_concurrent_detections(void);
int fake_ddc_open_handles(void);
// Calls made from a thread that had not turned libddcutil's output off.
int fake_ddc_unsilenced_calls(void);
}
