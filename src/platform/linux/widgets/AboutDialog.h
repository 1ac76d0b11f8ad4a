#pragma once

#include "platform/AboutPanel.h"

#include <QDialog>
#include <QIcon>
#include <QLabel>

#include <functional>
#include <string>
#include <vector>

namespace lumeno::platform {

class QtFonts;

// What the About dialog shows.
struct AboutContents {
    QString applicationName;
    QString version;
    QIcon icon;
    AttributedText credits;
};

// The About dialog: the application's icon, name and version above the
// credits. A click on a link of the credits hands its address to `openLink`;
// only addresses the credits carry are ever opened.
class AboutDialog final : public QDialog {
public:
    AboutDialog(const QtFonts& fonts, std::function<void(const std::string&)> openLink);

    void setContents(const AboutContents& contents);

    const QLabel& creditsLabel() const { return credits; }
    // What a click on the credits link to `address` does.
    void activateLink(const QString& address);

private:
    const QtFonts& fonts;
    std::function<void(const std::string&)> openLink;
    std::vector<std::string> links;
    QLabel icon;
    QLabel name;
    QLabel version;
    QLabel credits;
};

} // namespace lumeno::platform
