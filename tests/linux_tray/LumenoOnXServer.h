#pragma once

#include "LumenoEnvironment.h"
#include "PrivateBus.h"
#include "SysfsFixture.h"
#include "WaitUntil.h"
#include "XvfbServer.h"

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace lumeno::testing {

// The whole lumeno program on an X server of the test's own (Xvfb), with
// private buses, a home of its own and a fixture laptop; a test starts the
// panel or tray it is about beside it and reads the screen back.
class LumenoOnXServer : public ::testing::Test {
protected:
    // Sanitizer builds start slowly.
    static constexpr std::chrono::seconds launchDeadline{30};

    void SetUp() override
    {
        ASSERT_TRUE(xvfb.running());
        ASSERT_TRUE(sessionBus.running());
        ASSERT_TRUE(systemBus.running());
        ASSERT_TRUE(home.isValid());
        makeLaptop(sysfs);
    }

    void TearDown() override
    {
        if (lumeno.state() != QProcess::NotRunning) {
            lumeno.terminate();
            waitUntil([this] { return lumeno.state() == QProcess::NotRunning; }, launchDeadline);
        }
    }

    // Starts lumeno on `bus` with Qt's `platform` ("xcb" for its windows
    // and tray icon on the X server, "offscreen" for none).
    void launch(const PrivateBus& bus, const QString& platform)
    {
        QProcessEnvironment environment = lumenoEnvironment(bus, systemBus, home, sysfs);
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(xvfb.displayName()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        lumeno.setProcessEnvironment(environment);
        lumeno.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        lumeno.start(QStringLiteral(LUMENO_TEST_EXECUTABLE), QStringList());
        ASSERT_TRUE(lumeno.waitForStarted());
    }

    // Part of the screen as it is shown now, through ImageMagick's import.
    std::optional<QImage> picture(const QRect& area) const
    {
        ChildProcess import({"/usr/bin/import", "-window", "root", "png:-"}, {{"DISPLAY", xvfb.displayName()}});
        std::string png;
        if (import.waitForExit(png, std::chrono::seconds(10)) != 0) {
            return std::nullopt;
        }
        const QImage screen = QImage::fromData(QByteArray::fromStdString(png));
        if (screen.isNull()) {
            return std::nullopt;
        }
        return screen.copy(area).convertToFormat(QImage::Format_RGB32);
    }

    XvfbServer xvfb;
    PrivateBus sessionBus{PrivateBus::Kind::session};
    PrivateBus systemBus{PrivateBus::Kind::system};
    QTemporaryDir home;
    SysfsFixture sysfs;
    QProcess lumeno;
};

} // namespace lumeno::testing
