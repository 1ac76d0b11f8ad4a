/*
 * Checks the text of the About panel, both as the status item orders it and as aboutCredits and
 * fileAddress return it. The fixture tests open the panel through the menu entry or showAbout,
 * then compare the options recorded by the simulated panel with runs built by the helpers here.
 * The licence file is switched on or off in the simulated bundle before showAbout, because each
 * call looks for it again. The plain tests need no status item.
 */
#include "MenuWorld.h"

#include "menu/AboutCredits.h"
#include "platform/BuildSettings.h"

namespace lumeno::testing {
namespace {

const platform::Font systemFont{platform::Font::Family::system, sim::SimFonts::standardSize,
                                platform::Font::Weight::regular};
constexpr auto centered = platform::TextAlignment::center;
constexpr const char* licenseResource = "ThirdPartyLicenses/Licenses.txt";

// The line break belongs to this run, so the web site starts on a line of its own.
platform::TextRun makerRun()
{
    return {"Verrow\n", systemFont, platform::SemanticColor::label, std::nullopt, centered};
}

platform::TextRun websiteRun()
{
    // Taken from the build setting, so the expected run follows whatever address the program is
    // built with.
    const std::string address = platform::build::makerWebsite;
    return {std::string(webAddressHost(address)), systemFont, std::nullopt, address, centered};
}

TEST_F(StatusItemTest, AboutWithoutTheLicenceFileShowsTheMakerAndTheWebSite)
{
    ASSERT_TRUE(world.menu().choose(aboutEntry));

    ASSERT_EQ(world.aboutPanel.ordered().size(), 1u);
    const platform::AboutPanelOptions& options = world.aboutPanel.ordered()[0];
    EXPECT_EQ(options.applicationName, "Lumeno");
    EXPECT_EQ(options.credits, (platform::AttributedText{makerRun(), websiteRun()}));
    EXPECT_EQ(world.application.activationCount(), 1);
}

TEST_F(StatusItemTest, AboutWithTheLicenceFileAddsALineLinkingToIt)
{
    // The space in the folder name is deliberate: it must come out as %20 in the expected link.
    world.bundle.setLocation("/Users/someone/My Apps/Lumeno.app");
    world.bundle.setResource(licenseResource, true);
    world.localization.addTranslation("Licenses", "Lizenzen");

    statusItem->showAbout();

    // A separate run without font, colour, link or alignment, which is why the file adds two runs
    // and the credits grow from 2 to 4.
    const platform::TextRun newline{"\n", std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    const platform::TextRun licence{
        "Lizenzen", systemFont, std::nullopt,
        "file:///Users/someone/My%20Apps/Lumeno.app/Contents/Resources/ThirdPartyLicenses/Licenses.txt",
        centered};
    EXPECT_EQ(world.aboutPanel.ordered().back().credits,
              (platform::AttributedText{makerRun(), websiteRun(), newline, licence}));
}

TEST_F(StatusItemTest, AboutIsRebuiltAndBroughtToTheFrontOnEveryChoice)
{
    statusItem->showAbout();
    world.bundle.setResource(licenseResource, true);
    statusItem->showAbout();
    world.bundle.setResource(licenseResource, false);
    statusItem->showAbout();

    ASSERT_EQ(world.aboutPanel.ordered().size(), 3u);
    EXPECT_EQ(world.aboutPanel.ordered()[0].credits->size(), 2u);
    EXPECT_EQ(world.aboutPanel.ordered()[1].credits->size(), 4u);
    EXPECT_EQ(world.aboutPanel.ordered()[2].credits->size(), 2u);
    EXPECT_EQ(world.application.activationCount(), 3);
}

TEST(AboutCredits, TheWebSiteRunShowsTheHostAndLinksTheFullAddress)
{
    struct Case {
        const char* address;
        const char* host;
    };
    // Scheme, user, port, path, query and fragment must all go from the shown text. In the last
    // case the brackets stay, and the colons inside them must not be taken for the start of a
    // port.
    const Case cases[] = {
        {"https://lumeno.app", "lumeno.app"},
        {"https://www.example.org/products/lumeno?ref=about#top", "www.example.org"},
        {"http://example.org:8080/", "example.org"},
        {"https://someone@example.org/", "example.org"},
        {"https://[2001:db8::1]:443/x", "[2001:db8::1]"},
    };
    sim::SimLocalization localization;
    sim::SimFonts fonts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const platform::AttributedText credits = aboutCredits(c.address, std::nullopt, localization, fonts);
        ASSERT_EQ(credits.size(), 2u);
        EXPECT_EQ(credits[1].text, c.host);
        EXPECT_EQ(credits[1].link, c.address);
    }
}

TEST(AboutCredits, FileAddressesEncodeWhatAPathMayHoldButAnAddressMayNot)
{
    EXPECT_EQ(fileAddress("/Applications/Lumeno.app/x.txt"), "file:///Applications/Lumeno.app/x.txt");
    EXPECT_EQ(fileAddress("/Users/a b/100%/#1?/\u00fc"), "file:///Users/a%20b/100%25/%231%3F/%C3%BC");
}

} // namespace
} // namespace lumeno::testing
