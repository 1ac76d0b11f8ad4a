/*
 * Builds a sysfs-like tree in a temporary folder, which goes away with the fixture object. The add
 * functions create a device's folder and files under devices/ and then link it from class/ or
 * bus/, and return the device folder so that further devices can be placed inside it. The make
 * functions at the end combine them into whole machines: a graphics card first, then its
 * connectors, then backlights and i2c adapters below either.
 */
#include "SysfsFixture.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <sstream>
#include <stdexcept>

namespace lumeno::testing {

namespace fs = std::filesystem;

SysfsFixture::SysfsFixture(const fs::path& parent)
{
    // mkdtemp() replaces the six X's in place, so it needs a writable string; afterwards the
    // string holds the real folder's path.
    std::string pattern = (parent / "lumeno-sysfs-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    rootFolder = pattern;
    // Other users (the privilege-dropped logind tests) read it too.
    fs::permissions(rootFolder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
}

SysfsFixture::~SysfsFixture()
{
    // With an error code remove_all() reports a failure instead of throwing it, as a destructor
    // must not throw.
    std::error_code ignored;
    fs::remove_all(rootFolder, ignored);
}

// Missing parent folders are created, and an existing file's content is replaced as a whole.
void SysfsFixture::write(const fs::path& file, std::string_view content) const
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
}

void SysfsFixture::write(const fs::path& file, const std::vector<std::uint8_t>& content) const
{
    write(file, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

std::string SysfsFixture::read(const fs::path& file) const
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Parsing stops at the first character that is no digit, so "400\n" gives 400. An empty or absent
// file, leading white space or a number too large for int gives no value.
std::optional<int> SysfsFixture::readNumber(const fs::path& file) const
{
    const std::string text = read(file);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end == text.data()) {
        return std::nullopt;
    }
    return value;
}

void SysfsFixture::link(const fs::path& from, const fs::path& to) const
{
    fs::create_directories(from.parent_path());
    // The target is expressed from the folder that holds the link: class/drm/card0 points to
    // ../../devices/pci0000:00/0000:00:02.0/drm/card0.
    fs::create_symlink(to.lexically_relative(from.parent_path()), from);
}

void SysfsFixture::remove(const fs::path& path) const
{
    fs::remove_all(path);
}

fs::path SysfsFixture::addGpu(const std::string& pciAddress)
{
    fs::path gpu = rootFolder / "devices" / "pci0000:00" / pciAddress;
    fs::create_directories(gpu);
    write(gpu / "class", "0x030000\n");
    return gpu;
}

fs::path SysfsFixture::addConnector(const fs::path& gpu, unsigned card, const std::string& name,
                                    const ConnectorSetup& setup)
{
    const std::string cardName = "card" + std::to_string(card);
    const fs::path cardFolder = gpu / "drm" / cardName;
    const fs::path folder = cardFolder / (cardName + "-" + name);
    fs::create_directories(folder);
    write(folder / "status", setup.status + "\n");
    write(folder / "enabled", setup.enabled + "\n");
    // Without an EDID in the setup this leaves an empty file, while connector_id is left out
    // altogether when not set.
    write(folder / "edid", setup.edid);
    if (setup.connectorID) {
        write(folder / "connector_id", std::to_string(*setup.connectorID) + "\n");
    }
    const fs::path classFolder = rootFolder / "class" / "drm";
    // A second connector on the same card finds the card's link already there, and creating it
    // again would throw. symlink_status() looks at the link itself rather than at what it points
    // to.
    if (!fs::exists(fs::symlink_status(classFolder / cardName))) {
        link(classFolder / cardName, cardFolder);
    }
    link(classFolder / folder.filename(), folder);
    return folder;
}

fs::path SysfsFixture::addBacklight(const fs::path& folder, const std::string& type, std::uint32_t actual,
                                    std::uint32_t maximum)
{
    fs::create_directories(folder);
    write(folder / "type", type + "\n");
    write(folder / "max_brightness", std::to_string(maximum) + "\n");
    write(folder / "actual_brightness", std::to_string(actual) + "\n");
    // Both brightness files start out equal; nothing here keeps them in step once one is
    // rewritten.
    write(folder / "brightness", std::to_string(actual) + "\n");
    link(rootFolder / "class" / "backlight" / folder.filename(), folder);
    return folder;
}

fs::path SysfsFixture::addI2cAdapter(const fs::path& parent, unsigned bus, const std::string& name)
{
    const fs::path adapter = parent / ("i2c-" + std::to_string(bus));
    fs::create_directories(adapter);
    write(adapter / "name", name + "\n");
    link(rootFolder / "bus" / "i2c" / "devices" / adapter.filename(), adapter);
    return adapter;
}

std::vector<std::uint8_t> SysfsFixture::makeEdid(std::string_view manufacturer, std::uint16_t product,
                                                 std::uint32_t serial)
{
    std::vector<std::uint8_t> edid(128, 0);
    const std::uint8_t header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::copy(std::begin(header), std::end(header), edid.begin());
    unsigned packed = 0;
    // Each letter takes five bits with A as 1, so only capitals fit. "DEL" is 4, 5, 12, which
    // packs to 4096 + 160 + 12 = 0x10AC and is stored high byte first as 10 AC.
    for (char letter : manufacturer.substr(0, 3)) {
        packed = (packed << 5) | static_cast<unsigned>(letter - 'A' + 1);
    }
    edid[8] = static_cast<std::uint8_t>(packed >> 8);
    edid[9] = static_cast<std::uint8_t>(packed & 0xFF);
    // Unlike the manufacturer, product and serial go low byte first: 0x4123 becomes 23 41.
    edid[10] = static_cast<std::uint8_t>(product & 0xFF);
    edid[11] = static_cast<std::uint8_t>(product >> 8);
    for (int i = 0; i < 4; ++i) {
        edid[12 + i] = static_cast<std::uint8_t>(serial >> (8 * i));
    }
    // EDID version 1, revision 4.
    edid[18] = 1;
    edid[19] = 4;
    // The last byte makes all 128 add up to a multiple of 256. If the others sum to 1000, the
    // remainder is 232 and the checksum 24; the outer modulo turns 256 into 0 when the remainder
    // is already 0.
    const unsigned sum = std::accumulate(edid.begin(), edid.end() - 1, 0u);
    edid[127] = static_cast<std::uint8_t>((256 - sum % 256) % 256);
    return edid;
}

Laptop makeLaptop(SysfsFixture& sysfs)
{
    const fs::path gpu = sysfs.addGpu("0000:00:02.0");
    Laptop laptop;
    laptop.panel = sysfs.addConnector(
        gpu, 0, "eDP-1", ConnectorSetup().withEdid(SysfsFixture::makeEdid("BOE", 0x0a1b, 0)).withConnectorID(95));
    laptop.hdmi = sysfs.addConnector(
        gpu, 0, "HDMI-A-1", ConnectorSetup().withStatus("disconnected").withEnabled("disabled").withConnectorID(103));
    laptop.backlight = sysfs.addBacklight(laptop.panel / "intel_backlight", "raw", 400, 1000);
    return laptop;
}

Desktop makeDesktop(SysfsFixture& sysfs, unsigned card)
{
    const fs::path gpu = sysfs.addGpu("0000:03:00.0");
    Desktop desktop;
    desktop.leftEdid = SysfsFixture::makeEdid("DEL", 0x4123, 1001);
    desktop.rightEdid = SysfsFixture::makeEdid("GSM", 0x5b09, 2002);
    desktop.left = sysfs.addConnector(gpu, card, "DP-1", ConnectorSetup().withEdid(desktop.leftEdid));
    desktop.right = sysfs.addConnector(gpu, card, "DP-2", ConnectorSetup().withEdid(desktop.rightEdid));
    sysfs.addConnector(gpu, card, "HDMI-A-1", ConnectorSetup().withStatus("disconnected").withEnabled("disabled"));
    const fs::path leftAdapter = sysfs.addI2cAdapter(gpu, 5, "AMDGPU DM i2c hw bus 0");
    // The adapter lies directly under the graphics card, so the link reads ../../../i2c-5 from the
    // connector's folder. The right connector gets no such link, as its adapter is inside its own
    // folder.
    sysfs.link(desktop.left / "ddc", leftAdapter);
    sysfs.addI2cAdapter(desktop.right, 6, "AMDGPU DM aux hw bus 1");
    return desktop;
}

HybridLaptop makeHybridLaptop(SysfsFixture& sysfs)
{
    const fs::path integrated = sysfs.addGpu("0000:00:02.0");
    const fs::path discrete = sysfs.addGpu("0000:01:00.0");
    HybridLaptop laptop;
    laptop.panel =
        sysfs.addConnector(integrated, 0, "eDP-1", ConnectorSetup().withEdid(SysfsFixture::makeEdid("AUO", 0x123d, 0)));
    // Nothing is connected to the second card, which leaves the panel as the only connected
    // display.
    sysfs.addConnector(discrete, 1, "HDMI-A-1", ConnectorSetup().withStatus("disconnected").withEnabled("disabled"));
    // The four backlights start at different shares of their maximum, about 39, 60, 50 and 40
    // percent, so a reading tells which device it came from. The last one is in the tree but has
    // no field in the result.
    laptop.raw = sysfs.addBacklight(laptop.panel / "intel_backlight", "raw", 7500, 19393);
    laptop.firmware = sysfs.addBacklight(integrated / "backlight" / "acpi_video0", "firmware", 60, 100);
    laptop.otherGpuRaw = sysfs.addBacklight(discrete / "backlight" / "nvidia_0", "raw", 50, 100);
    sysfs.addBacklight(discrete / "backlight" / "acpi_video1", "firmware", 40, 100);
    return laptop;
}

} // namespace lumeno::testing
