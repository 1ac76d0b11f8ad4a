#pragma once

#include "platform/Logging.h"
#include "platform/Workspace.h"

#include <QTemporaryDir>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumeno::testing {

// Keeps every line logged, for tests that expect exactly one clear line.
class RecordingLogSink final : public platform::LogSink {
public:
    void write(const platform::LogRecord& record) override { lines.emplace_back(record.message); }
    platform::Logger logger() { return platform::Logger(*this, "org.lumeno.Lumeno", "texts"); }

    std::vector<std::string> lines;
};

// Records what the desktop was asked to open.
class RecordingWorkspace final : public platform::Workspace {
public:
    platform::ObserverToken addObserver(platform::WorkspaceNotification, std::function<void()>) override { return {}; }
    void removeObserver(platform::ObserverToken) override {}
    bool openURL(const std::string& url) override
    {
        openedURLs.push_back(url);
        return true;
    }
    std::optional<std::string> urlForApplication(const std::string&) override { return std::nullopt; }
    void openApplication(const std::string& location) override { openedApplications.push_back(location); }
    void revealInFileManager(const std::string&) override {}

    std::vector<std::string> openedURLs;
    std::vector<std::string> openedApplications;
};

// A temporary folder that goes away with the test, however its modes were
// left.
class TemporaryFolder {
public:
    TemporaryFolder() = default;
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    std::filesystem::path path() const { return folder.path().toStdString(); }

private:
    QTemporaryDir folder;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view contents);
// Takes away write permission from a folder (read and enter stay).
void makeReadOnly(const std::filesystem::path& folder);

} // namespace lumeno::testing
