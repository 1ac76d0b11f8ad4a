#pragma once

// logind's bus names, as systemd documents them (org.freedesktop.login1(5)).
namespace lumeno::platform::logind {

inline constexpr const char* service = "org.freedesktop.login1";
inline constexpr const char* managerPath = "/org/freedesktop/login1";
inline constexpr const char* managerInterface = "org.freedesktop.login1.Manager";
inline constexpr const char* sessionInterface = "org.freedesktop.login1.Session";
inline constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";

} // namespace lumeno::platform::logind
