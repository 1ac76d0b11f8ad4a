/*
 * Turns a simulated window into typed references to the setup window's parts by walking its root
 * stack at fixed positions and asking for the expected type at each one. A part that is not found
 * makes the whole result absent, so a caller never gets a half-filled view. The indexes must
 * follow the order in which the window arranges its views; a view inserted there shifts the ones
 * after it.
 */
#include "simulator/SetupWindowView.h"

#include "platform/sim/SimButton.h"
#include "platform/sim/SimLabel.h"
#include "platform/sim/SimStackView.h"
#include "platform/sim/SimWindow.h"

namespace lumeno::simulator {

namespace {

// The root stack, top to bottom.
constexpr std::size_t summaryIndex = 0;
constexpr std::size_t installationIndex = 1;
constexpr std::size_t permissionIndex = 2;
constexpr std::size_t keyIndex = 3;
constexpr std::size_t usageHintIndex = 4;
constexpr std::size_t recoveryButtonIndex = 5;
constexpr std::size_t recoveryIndex = 6;
constexpr std::size_t buttonRowIndex = 7;
// In a section, and in the button row.
constexpr std::size_t statusIndex = 0;
constexpr std::size_t detailIndex = 1;
constexpr std::size_t sectionButtonIndex = 2;
constexpr std::size_t checkAgainIndex = 0;

std::optional<SetupWindowView::Section> section(const sim::SimStackView* stack)
{
    if (stack == nullptr) {
        return std::nullopt;
    }
    const auto* status = stack->arrangedAt<sim::SimLabel>(statusIndex);
    const auto* detail = stack->arrangedAt<sim::SimLabel>(detailIndex);
    if (status == nullptr || detail == nullptr) {
        return std::nullopt;
    }
    // Bound only after the null checks, since the Section's references cannot stand for a missing
    // label.
    return SetupWindowView::Section{*stack, *status, *detail};
}

} // namespace

std::optional<SetupWindowView> SetupWindowView::of(const sim::SimWindow& window)
{
    const sim::SimView* content = window.content();
    // A window without content and one whose content is not a stack both end up as a null root.
    const auto* root = content ? content->as<sim::SimStackView>() : nullptr;
    if (root == nullptr) {
        return std::nullopt;
    }
    const auto* summary = root->arrangedAt<sim::SimLabel>(summaryIndex);
    const auto installation = section(root->arrangedAt<sim::SimStackView>(installationIndex));
    const auto permission = section(root->arrangedAt<sim::SimStackView>(permissionIndex));
    const auto key = section(root->arrangedAt<sim::SimStackView>(keyIndex));
    const auto* usageHint = root->arrangedAt<sim::SimLabel>(usageHintIndex);
    const auto* recoveryButton = root->arrangedAt<sim::SimButton>(recoveryButtonIndex);
    const auto* recovery = root->arrangedAt<sim::SimLabel>(recoveryIndex);
    const auto* buttonRow = root->arrangedAt<sim::SimStackView>(buttonRowIndex);
    // Checked together because the code below dereferences every one of these, the optionals as
    // well as the pointers.
    if (!summary || !installation || !permission || !key || !usageHint || !recoveryButton || !recovery ||
        !buttonRow) {
        return std::nullopt;
    }
    // Only the permission section's button is part of the view. It follows the status and the
    // detail, so it is looked up once the section itself is known to exist.
    const auto* settingsButton = permission->stack.arrangedAt<sim::SimButton>(sectionButtonIndex);
    const auto* checkAgainButton = buttonRow->arrangedAt<sim::SimButton>(checkAgainIndex);
    if (!settingsButton || !checkAgainButton) {
        return std::nullopt;
    }
    return SetupWindowView{window,          *summary,  *installation,   *permission,
                           *key,            *settingsButton, *usageHint, *recoveryButton,
                           *recovery,       *checkAgainButton};
}

} // namespace lumeno::simulator
