// The About panel as a dialog: the program's real credits turned into rich
// text, their links opened through the workspace, one panel at a time.
#include "menu/AboutCredits.h"
#include "platform/linux/widgets/AboutDialogPanel.h"
#include "platform/linux/widgets/CreditsHtml.h"
#include "platform/linux/texts/QtFonts.h"
#include "platform/sim/SimLocalization.h"
#include "platform/sim/SimLog.h"
#include "platform/sim/SimWorkspace.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lumeno;
using Strings = std::vector<std::string>;

// A rich text as the user reads it: its lines, how each is aligned, and the
// address behind each linked stretch in order.
struct ReadText {
    Strings lines;
    std::vector<Qt::Alignment> alignments;
    Strings links;
};

ReadText read(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    ReadText text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        text.lines.push_back(block.text().toStdString());
        text.alignments.push_back(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute);
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isAnchor()) {
                text.links.push_back(format.anchorHref().toStdString());
            }
        }
    }
    return text;
}

class AboutPanelTest : public ::testing::Test {
protected:
    platform::AttributedText credits(const std::optional<std::string>& licensePath)
    {
        return aboutCredits("https://lumeno.app", licensePath, localization, fonts);
    }

    void open(platform::AttributedText text)
    {
        panel.orderFrontStandardAboutPanel(platform::AboutPanelOptions{"Lumeno", std::move(text)});
    }

    const platform::AboutDialog& dialog() { return *panel.dialog(); }

    platform::QtFonts fonts;
    sim::SimLocalization localization;
    sim::SimWorkspace workspace;
    sim::SimLog log;
    platform::AboutDialogPanel panel{workspace, fonts, platform::Logger(log, "org.lumeno.Lumeno", "about"), "9.8.7"};
};

TEST_F(AboutPanelTest, ShowsNameVersionAndTheCreditsLineByLineCentred)
{
    const std::string licensePath = "/usr/share/lumeno/ThirdPartyLicenses/Licenses.txt";
    const struct {
        const char* name;
        std::optional<std::string> licensePath;
        Strings lines;
        Strings links;
    } cases[] = {
        {"without the licence", std::nullopt, {"Verrow", "lumeno.app"}, {"https://lumeno.app"}},
        {"with the licence",
         licensePath,
         {"Verrow", "lumeno.app", "Licenses"},
         {"https://lumeno.app", "file://" + licensePath}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(credits(c.licensePath));
        ASSERT_NE(panel.dialog(), nullptr);
        EXPECT_TRUE(dialog().isVisible());
        EXPECT_EQ(dialog().windowTitle(), QStringLiteral("Lumeno"));

        QStringList labels;
        for (const QLabel* label : dialog().findChildren<QLabel*>()) {
            labels << label->text();
        }
        EXPECT_TRUE(labels.contains(QStringLiteral("Lumeno")));
        EXPECT_TRUE(labels.contains(QStringLiteral("9.8.7")));

        const ReadText text = read(dialog().creditsLabel().text());
        EXPECT_EQ(text.lines, c.lines);
        EXPECT_EQ(text.links, c.links);
        for (const Qt::Alignment alignment : text.alignments) {
            EXPECT_EQ(alignment, Qt::AlignHCenter);
        }
    }
}

TEST_F(AboutPanelTest, OpensOnlyTheCreditsLinksThroughTheWorkspaceAndLogsAFailure)
{
    open(credits("/opt/lumeno/share/Licenses/Update Framework.txt"));
    platform::AboutDialog& shown = *panel.dialog();
    for (const std::string& link : read(shown.creditsLabel().text()).links) {
        shown.activateLink(QString::fromStdString(link));
    }
    shown.activateLink(QStringLiteral("https://elsewhere.example/"));
    EXPECT_EQ(workspace.openedURLs(),
              (Strings{"https://lumeno.app", "file:///opt/lumeno/share/Licenses/Update%20Framework.txt"}));
    EXPECT_TRUE(log.lines().empty());

    workspace.setOpenURLSucceeds(false);
    shown.activateLink(QStringLiteral("https://lumeno.app"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines().front().level, platform::LogLevel::error);
    EXPECT_NE(log.lines().front().message.find("https://lumeno.app"), std::string::npos);
}

TEST_F(AboutPanelTest, MarkupInTextsAndAddressesStaysText)
{
    const std::string address = "https://example.org/?a=1&b=\"2\"><script>x</script>";
    platform::AttributedText text{
        {"<b>R&D</b> \"quoted\"\n", std::nullopt, platform::SemanticColor::secondaryLabel, std::nullopt,
         platform::TextAlignment::left},
        {"<i>link</i>", std::nullopt, std::nullopt, address, platform::TextAlignment::right},
    };
    open(text);
    const ReadText shown = read(dialog().creditsLabel().text());
    EXPECT_EQ(shown.lines, (Strings{"<b>R&D</b> \"quoted\"", "<i>link</i>"}));
    EXPECT_EQ(shown.links, Strings{address});
    EXPECT_EQ(shown.alignments, (std::vector<Qt::Alignment>{Qt::AlignLeft, Qt::AlignRight}));
}

TEST_F(AboutPanelTest, ASecondRequestBringsTheSameDialogWithTheNewCredits)
{
    open(credits(std::nullopt));
    const platform::AboutDialog* first = panel.dialog();
    open(credits("/usr/share/lumeno/ThirdPartyLicenses/Licenses.txt"));
    EXPECT_EQ(panel.dialog(), first);
    int dialogs = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        dialogs += dynamic_cast<platform::AboutDialog*>(widget) != nullptr && widget->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(read(dialog().creditsLabel().text()).lines, (Strings{"Verrow", "lumeno.app", "Licenses"}));

    // Closed by the user, it comes back on the next request.
    panel.dialog()->close();
    EXPECT_FALSE(dialog().isVisible());
    open(credits(std::nullopt));
    EXPECT_TRUE(dialog().isVisible());
}

} // namespace
