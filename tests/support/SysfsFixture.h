#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno::testing {

// A sysfs tree in a temporary folder, laid out as the kernel lays out its
// own: devices under devices/, links to them under class/ and bus/.
class SysfsFixture {
public:
    // In a new folder under `parent` (the system's temporary folder).
    explicit SysfsFixture(const std::filesystem::path& parent = std::filesystem::temp_directory_path());
    ~SysfsFixture();
    SysfsFixture(const SysfsFixture&) = delete;
    SysfsFixture& operator=(const SysfsFixture&) = delete;

    const std::filesystem::path& root() const { return rootFolder; }

    struct ConnectorSetup {
        std::string status = "connected";
        std::string enabled = "enabled";
        std::vector<std::uint8_t> edid;
        std::optional<std::uint64_t> connectorID;

        ConnectorSetup& withStatus(std::string value) { status = std::move(value); return *this; }
        ConnectorSetup& withEnabled(std::string value) { enabled = std::move(value); return *this; }
        ConnectorSetup& withEdid(std::vector<std::uint8_t> value) { edid = std::move(value); return *this; }
        ConnectorSetup& withConnectorID(std::uint64_t value) { connectorID = value; return *this; }
    };

    // A graphics card at a PCI address ("0000:00:02.0"); returns its folder.
    std::filesystem::path addGpu(const std::string& pciAddress);
    // card<N>-<name> under the card's drm folder, linked from class/drm.
    std::filesystem::path addConnector(const std::filesystem::path& gpu, unsigned card, const std::string& name,
                                       const ConnectorSetup& setup);
    // A backlight device at `folder`, linked from class/backlight.
    std::filesystem::path addBacklight(const std::filesystem::path& folder, const std::string& type,
                                       std::uint32_t actual, std::uint32_t maximum);
    // i2c-<bus> under `parent`, linked from bus/i2c/devices.
    std::filesystem::path addI2cAdapter(const std::filesystem::path& parent, unsigned bus, const std::string& name);

    void write(const std::filesystem::path& file, std::string_view content) const;
    void write(const std::filesystem::path& file, const std::vector<std::uint8_t>& content) const;
    std::string read(const std::filesystem::path& file) const;
    // A file of one number, as a backlight's brightness. A program under test
    // rewrites such a file by truncating and then writing it, so a read may
    // land in between: absent then, as "not yet".
    std::optional<int> readNumber(const std::filesystem::path& file) const;
    // A relative link, as sysfs uses.
    void link(const std::filesystem::path& from, const std::filesystem::path& to) const;
    void remove(const std::filesystem::path& path) const;

    // A valid 128-byte EDID.
    static std::vector<std::uint8_t> makeEdid(std::string_view manufacturer, std::uint16_t product, std::uint32_t serial);

private:
    std::filesystem::path rootFolder;
};

using ConnectorSetup = SysfsFixture::ConnectorSetup;

// The machines the tests run on.
struct Laptop {
    std::filesystem::path panel;     // card0-eDP-1
    std::filesystem::path backlight; // intel_backlight, inside the panel's folder
    std::filesystem::path hdmi;      // card0-HDMI-A-1, nothing plugged in
};
Laptop makeLaptop(SysfsFixture& sysfs);

struct Desktop {
    std::filesystem::path left;  // card<N>-DP-1, DDC on i2c-5 through its "ddc" link
    std::filesystem::path right; // card<N>-DP-2, DDC on i2c-6 inside its folder
    std::vector<std::uint8_t> leftEdid;
    std::vector<std::uint8_t> rightEdid;
};
// On card `card` of its own graphics card (another than a laptop's card0,
// when both share one tree).
Desktop makeDesktop(SysfsFixture& sysfs, unsigned card = 0);

struct HybridLaptop {
    std::filesystem::path panel;       // card0-eDP-1 on the integrated GPU
    std::filesystem::path firmware;    // acpi_video0 on the integrated GPU
    std::filesystem::path raw;         // intel_backlight inside the panel's folder
    std::filesystem::path otherGpuRaw; // nvidia_0 on the discrete GPU
};
HybridLaptop makeHybridLaptop(SysfsFixture& sysfs);

} // namespace lumeno::testing
