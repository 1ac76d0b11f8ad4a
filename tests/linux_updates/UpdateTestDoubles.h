#pragma once

#include "platform/Localization.h"
#include "platform/Logging.h"
#include "platform/Workspace.h"

#include <map>
#include <string>
#include <vector>

namespace lumeno::testing {

// English, unless the test gave a translation.
class TableLocalization final : public platform::Localization {
public:
    std::map<std::string, std::string, std::less<>> translations;

    std::string localized(std::string_view english) const override
    {
        const auto found = translations.find(english);
        return found == translations.end() ? std::string(english) : found->second;
    }
};

// Records the addresses it was asked to open.
class RecordingWorkspace final : public platform::Workspace {
public:
    std::vector<std::string> opened;

    platform::ObserverToken addObserver(platform::WorkspaceNotification, std::function<void()>) override
    {
        return {};
    }
    void removeObserver(platform::ObserverToken) override {}
    bool openURL(const std::string& url) override
    {
        opened.push_back(url);
        return true;
    }
    std::optional<std::string> urlForApplication(const std::string&) override { return std::nullopt; }
    void openApplication(const std::string&) override {}
    void revealInFileManager(const std::string&) override {}
};

class RecordingLog final : public platform::LogSink {
public:
    std::vector<std::string> lines;

    void write(const platform::LogRecord& record) override { lines.emplace_back(record.message); }
};

} // namespace lumeno::testing
