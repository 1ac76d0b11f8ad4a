/*
 * Runs the setup window, which leads the user through installation, permission and working
 * brightness keys. The constructor builds all views once; after that render() only changes texts,
 * titles and hidden flags to match a SetupState, then fits the window's height. The last state is
 * kept, so a changed keys offer or a new showing can draw it again without a new one. Button
 * clicks go to small handlers that forward to callbacks or the workspace, or change the window
 * itself. Entry points and handlers require the main thread.
 */
#include "setup/SetupWindowController.h"

#include "common/ActivateApplication.h"
#include "platform/Bundle.h"
#include "platform/Font.h"
#include "platform/Localization.h"
#include "platform/MainQueue.h"
#include "platform/Widgets.h"
#include "platform/Workspace.h"

#include <algorithm>

namespace lumeno {

namespace {

using Displays = SetupState::Displays;

// The width never changes; fitToContent() passes it again with every new height.
constexpr double contentWidth = 560.0;
// The height is only a starting value, replaced at the first render.
constexpr platform::Size initialContentSize{contentWidth, 640.0};
constexpr double contentMargin = 24.0;
constexpr double rootSpacing = 20.0;
constexpr double sectionSpacing = 8.0;
constexpr double buttonRowSpacing = 8.0;
constexpr double summaryPointSize = 20.0;

// These English texts are passed through localized() wherever they are used.
constexpr std::string_view permissionHelpTitle = "Permission Help";
constexpr std::string_view hideHelpTitle = "Hide Help";
// Used twice: as the usage hint, and as the detail of the key section once a display is available.
constexpr std::string_view usageText = "Press a brightness key to adjust your displays. Lumeno runs in the menu bar.";

} // namespace

// Labels and buttons made with empty braces get their text or action later, from buildContent() or
// render(). Inside this constructor `facilities` means the parameter, not the member.
SetupWindowController::SetupWindowController(Facilities facilities)
    : installationStatus(facilities.widgets.makeLabel({})),
      permissionStatus(facilities.widgets.makeLabel({})),
      keyStatus(facilities.widgets.makeLabel({})),
      summary(facilities.widgets.makeLabel({})),
      installationDetail(facilities.widgets.makeWrappingLabel({})),
      permissionDetail(facilities.widgets.makeWrappingLabel(
          facilities.localization.localized("Allow access to control display brightness with your keyboard."))),
      keyDetail(facilities.widgets.makeWrappingLabel({})),
      displayFindings(facilities.widgets.makeWrappingLabel({})),
      settingsButton(facilities.widgets.makeButton({}, {})),
      recovery(facilities.widgets.makeWrappingLabel(facilities.localization.localized(
          "Remove Lumeno from the permission list. Add it again from Applications, then turn it on."))),
      recoveryButton(facilities.widgets.makeButton({}, {})),
      usageHint(facilities.widgets.makeWrappingLabel(facilities.localization.localized(usageText))),
      checkAgainButton(facilities.widgets.makeButton({}, {})),
      facilities(facilities),
      managedWindow(facilities.widgets.makeWindow(
          initialContentSize, platform::WindowStyle{.titled = true, .closable = true, .miniaturizable = true}))
{
    platform::requireMainThread(facilities.mainQueue, "SetupWindowController::SetupWindowController");
    managedWindow->setTitle(localized("Lumeno Setup"));
    // The window keeps a callback to this object, so the controller must stay where it is for as
    // long as the window can close.
    managedWindow->setOnWillClose([this] { windowWillClose(); });
    buildContent();
    // Only here: a window the user moved stays where they put it.
    managedWindow->center();
}

// The assistance is not owned and may live on with a callback that captures this object. It gets a
// function that does nothing, not an empty one, so it can still call it. An assistance once
// offered must therefore still exist when the controller is destroyed.
SetupWindowController::~SetupWindowController()
{
    if (keysAssistance) {
        keysAssistance->onOfferChanged = [] {};
    }
}

// Called once, from the constructor, before any render. The order of the addArrangedView calls on
// the root is the order on screen: summary, installation, permission, keys, usage hint, help
// button, help text, button row. The views are passed by reference and stay owned by this
// controller's members.
void SetupWindowController::buildContent()
{
    rootStack = facilities.widgets.makeStack(platform::StackOrientation::vertical);
    rootStack->setAlignment(platform::StackAlignment::leading);
    rootStack->setSpacing(rootSpacing);
    // What is in order disappears without leaving a gap.
    rootStack->setDetachesHiddenViews(true);
    managedWindow->setContent(*rootStack, contentMargin);

    summary->setFont(platform::Font{platform::Font::Family::system, summaryPointSize, platform::Font::Weight::semibold});
    rootStack->addArrangedView(*summary);

    showInFinderButton = makeButton("Show in Finder", &SetupWindowController::showInFinder);
    installationSection = makeSection(*installationStatus, *installationDetail, showInFinderButton.get());
    rootStack->addArrangedView(*installationSection);

    settingsButton->setTitle(localized("Open System Settings"));
    settingsButton->setBezelStyle(platform::BezelStyle::push);
    // The constructor made this button without title or action; both are set here.
    settingsButton->setAction([this] { openSettings(); });
    permissionSection = makeSection(*permissionStatus, *permissionDetail, settingsButton.get());
    rootStack->addArrangedView(*permissionSection);

    // No button of its own: its actions come from the platform's offer, in the row added below.
    keySection = makeSection(*keyStatus, *keyDetail, nullptr);
    // The platform's help, when it has some: hidden until it does.
    keySection->setDetachesHiddenViews(true);
    displayFindings->setTextColor(platform::SemanticColor::secondaryLabel);
    displayFindings->setHidden(true);
    keySection->addArrangedView(*displayFindings);
    keySection->matchWidth(*displayFindings);
    keyOffer = facilities.widgets.makeWrappingLabel({});
    keyOffer->setHidden(true);
    keySection->addArrangedView(*keyOffer);
    keySection->matchWidth(*keyOffer);
    keyActionRow = facilities.widgets.makeStack(platform::StackOrientation::horizontal);
    keyActionRow->setSpacing(buttonRowSpacing);
    keyActionRow->setHidden(true);
    // The buttons are made once, as many as the array holds, and each remembers only its index.
    // What a click does is looked up at that moment, so an offer can change without new buttons.
    for (std::size_t index = 0; index < keyActionButtons.size(); ++index) {
        keyActionButtons[index] = facilities.widgets.makeButton({}, [this, index] { performKeyAction(index); });
        keyActionButtons[index]->setBezelStyle(platform::BezelStyle::push);
        keyActionRow->addArrangedView(*keyActionButtons[index]);
    }
    keySection->addArrangedView(*keyActionRow);
    rootStack->addArrangedView(*keySection);

    usageHint->setTextColor(platform::SemanticColor::secondaryLabel);
    usageHint->setHidden(true);
    rootStack->addArrangedView(*usageHint);

    recoveryButton->setTitle(localized(permissionHelpTitle));
    recoveryButton->setBezelStyle(platform::BezelStyle::recessed);
    recoveryButton->setAction([this] { toggleRecovery(); });
    rootStack->addArrangedView(*recoveryButton);

    recovery->setFont(platform::Font{platform::Font::Family::system, facilities.fonts.smallSystemFontSize(),
                                     platform::Font::Weight::regular});
    recovery->setTextColor(platform::SemanticColor::secondaryLabel);
    recovery->setHidden(true);
    rootStack->addArrangedView(*recovery);

    checkAgainButton->setTitle(localized("Check Again"));
    checkAgainButton->setBezelStyle(platform::BezelStyle::push);
    checkAgainButton->setAction([this] { checkAgain(); });
    closeButton = makeButton("Close", &SetupWindowController::closeSetup);
    buttonRow = facilities.widgets.makeStack(platform::StackOrientation::horizontal);
    buttonRow->addArrangedView(*checkAgainButton);
    buttonRow->addArrangedView(*closeButton);
    buttonRow->setSpacing(buttonRowSpacing);
    rootStack->addArrangedView(*buttonRow);

    // Gives every direct child of the root its full width, so that the wrapping texts break at the
    // same edge.
    platform::View* const fullWidth[] = {
        summary.get(),   installationSection.get(), permissionSection.get(), keySection.get(),
        usageHint.get(), recoveryButton.get(),      recovery.get(),           buttonRow.get(),
    };
    for (platform::View* view : fullWidth) {
        rootStack->matchWidth(*view);
    }
}

// Stacks a bold status line, a secondary detail text and, unless `button` is null, a button. The
// section refers to views that the caller owns, so they are not created or kept here. It also sets
// their fonts and colours, which is why the callers don't.
std::unique_ptr<platform::StackView> SetupWindowController::makeSection(platform::Label& status,
                                                                        platform::Label& detail,
                                                                        platform::Button* button)
{
    status.setFont(platform::Font{platform::Font::Family::system, facilities.fonts.systemFontSize(),
                                  platform::Font::Weight::semibold});
    detail.setTextColor(platform::SemanticColor::secondaryLabel);

    auto section = facilities.widgets.makeStack(platform::StackOrientation::vertical);
    section->addArrangedView(status);
    section->addArrangedView(detail);
    if (button != nullptr) {
        section->addArrangedView(*button);
    }
    section->setAlignment(platform::StackAlignment::leading);
    section->setSpacing(sectionSpacing);
    // The texts wrap at the section's width; the button keeps its own.
    section->matchWidth(status);
    section->matchWidth(detail);
    return section;
}

// Binds a member function to a click. The title is translated once, here, so this suits buttons
// whose title stays the same.
std::unique_ptr<platform::Button> SetupWindowController::makeButton(std::string_view title,
                                                                    void (SetupWindowController::*action)())
{
    return facilities.widgets.makeButton(localized(title), [this, action] { (this->*action)(); });
}

// Draws the whole window from `state`, the usage-hint flag and the platform's offer. Whether the
// help text is open is the one thing it leaves to the user, as long as the help button stays. It
// may be called any number of times with the same state.
void SetupWindowController::render(const SetupState& state)
{
    platform::requireMainThread(facilities.mainQueue, "SetupWindowController::render");
    // Kept for offerKeysAssistance() and show(), which pass this stored state back in.
    lastState = state;

    const bool installed = state.installed;
    const bool trusted = state.accessibilityTrusted;
    const bool tapActive = state.keyTapActive;
    const bool serviceUnavailable = state.displays == Displays::serviceUnavailable;
    const bool ready = state.isReady();

    summary->setText(ready ? state.title(facilities.localization) : localized("Set Up Lumeno"));

    if (installationSection) {
        installationSection->setHidden(installed);
    }
    if (permissionSection) {
        // Trust alone does not hide the section: while the key tap is inactive it stays, with its
        // status line and the settings button, but without the detail text.
        permissionSection->setHidden(trusted && tapActive);
    }
    // Without the display service, or from a copy about to move, the keys
    // can do nothing either way.
    const platform::KeysAssistance::Offer offer = keysAssistance && installed && !serviceUnavailable
                                                      ? keysAssistance->offer(trusted && tapActive)
                                                      : platform::KeysAssistance::Offer{};
    if (keySection) {
        // Two silent cases besides a missing installation: permission is still awaited, which the
        // permission section already says, or all is well. Trusted with an active tap but displays
        // still being checked is neither, so the section shows. So is a missing display service,
        // even without permission.
        const bool nothingToSay = !installed || (!trusted && !serviceUnavailable) ||
                                  (trusted && tapActive && state.displays == Displays::available);
        // What the platform offers is how the keys come to work at all, or
        // how to undo what it did for them: shown whenever there is some.
        keySection->setHidden(nothingToSay && offer.empty());
    }
    showKeysOffer(offer);
    // Both are needed: a finished setup, and a showing that asked for the hint.
    usageHint->setHidden(!(ready && showsUsageHint));
    // Checking again is of no use before the app is installed or once everything is ready.
    checkAgainButton->setHidden(!installed || ready);
    // The help is about permission, so it is offered only when the app is installed, the display
    // service works, and either trust or the key tap is still missing.
    const bool recoveryButtonHidden = !installed || (trusted && tapActive) || serviceUnavailable;
    recoveryButton->setHidden(recoveryButtonHidden);

    // The help belongs to its button: it goes with it, and comes back only on
    // request. While the button stays, the help stays as the user left it.
    if (recoveryButtonHidden) {
        recovery->setHidden(true);
        recoveryButton->setTitle(localized(permissionHelpTitle));
    }

    installationStatus->setText(localized(installed ? "Installed in Applications" : "Install Lumeno"));
    installationDetail->setText(
        localized(installed ? "Keep Lumeno in Applications." : "Move Lumeno to Applications, then quit and reopen it."));

    permissionStatus->setText(localized(trusted ? "Accessibility Access Allowed" : "Allow Accessibility Access"));
    permissionDetail->setHidden(trusted);

    // A permission granted now would belong to a copy that is about to move.
    settingsButton->setEnabled(installed);

    // Sets the key section's texts even when that section is hidden, so they are right whenever it
    // appears.
    setKeyTexts(state);
    // Must come last: the height depends on all the texts and hidden flags set above.
    fitToContent();
}

// Picks the texts by the first case that applies: service unavailable, permission missing, key tap
// active, and otherwise keys not ready. The order matters: with no display service and no
// permission, the user reads that brightness control is unavailable, not that a permission is
// awaited.
void SetupWindowController::setKeyTexts(const SetupState& state)
{
    std::string status;
    // A view is enough, since it only ever points at constant text. It stays English until it is
    // translated once, below.
    std::string_view detail;
    std::string findings;
    if (state.displays == Displays::serviceUnavailable) {
        status = localized("Brightness Control Unavailable");
        detail = "Brightness control isn\u2019t available. Check for updates from the menu bar.";
    } else if (!state.accessibilityTrusted) {
        status = localized("Waiting for Permission");
        detail = "Turn on Lumeno in System Settings.";
    } else if (state.keyTapActive) {
        status = state.title(facilities.localization);
        switch (state.displays) {
        case Displays::checking:
            detail = "Checking connected displays\u2026";
            break;
        case Displays::available:
            detail = usageText;
            break;
        case Displays::unavailable:
        case Displays::serviceUnavailable: // taken by the first row
            detail = "Connect and wake a supported display, then click Check Again.";
            // Faults are listed only here, where the keys work but no display can be used.
            findings = describeFindings(state.displayFaults);
            break;
        }
    } else {
        status = localized("Brightness Keys Not Ready");
        detail = "Quit and reopen Lumeno. If needed, follow Permission Help below.";
    }
    keyStatus->setText(std::move(status));
    keyDetail->setText(localized(detail));
    // The test must come before the next line, which moves the text away.
    displayFindings->setHidden(findings.empty());
    displayFindings->setText(std::move(findings));
}

// Joins the faults under a translated heading, one per line: "a" and "b" give the heading, then a,
// then b. No faults give an empty text, which the caller takes as the sign to hide the label.
std::string SetupWindowController::describeFindings(const std::vector<std::string>& faults) const
{
    if (faults.empty()) {
        return {};
    }
    // The service's own lines name devices and files: they stay as it wrote
    // them, the same as in the log, where a person searching for help finds
    // them again.
    std::string text = localized("What Lumeno found:");
    for (const std::string& fault : faults) {
        text += "\n" + fault;
    }
    return text;
}

void SetupWindowController::showKeysOffer(const platform::KeysAssistance::Offer& offer)
{
    keyOffer->setText(offer.text);
    keyOffer->setHidden(offer.text.empty());
    // Copied, because the offer belongs to the render in progress while a click comes later.
    keyActions = offer.actions;
    // Cuts the list to the buttons there are and never lengthens it. With two buttons, an offer of
    // three actions would keep the first two.
    keyActions.resize(std::min(keyActions.size(), keyActionButtons.size()));
    for (std::size_t index = 0; index < keyActionButtons.size(); ++index) {
        const bool shown = index < keyActions.size();
        keyActionButtons[index]->setHidden(!shown);
        // A spare button loses its old title as well as being hidden.
        keyActionButtons[index]->setTitle(shown ? keyActions[index].title : std::string());
    }
    keyActionRow->setHidden(keyActions.empty());
}

void SetupWindowController::performKeyAction(std::size_t index)
{
    platform::requireMainThread(facilities.mainQueue, "SetupWindowController::performKeyAction");
    // A button without a matching action in the current offer does nothing.
    if (index >= keyActions.size()) {
        return;
    }
    // A copy: the action may change the offer, and with it this list.
    const std::function<void()> perform = keyActions[index].perform;
    if (perform) {
        perform();
    }
}

// Connects the platform's help with the keys. From here on a changed offer draws the last state
// again. If no state has arrived yet, nothing is drawn, and the first render asks for the offer by
// itself. The assistance is kept by pointer and its onOfferChanged is taken over.
void SetupWindowController::offerKeysAssistance(platform::KeysAssistance& assistance)
{
    platform::requireMainThread(facilities.mainQueue, "SetupWindowController::offerKeysAssistance");
    keysAssistance = &assistance;
    assistance.onOfferChanged = [this] {
        if (lastState) {
            render(*lastState);
        }
    };
    if (lastState) {
        render(*lastState);
    }
}

// To be called after a change of text or visibility, as render() and toggleRecovery() do; the
// window does not follow its content by itself.
void SetupWindowController::fitToContent()
{
    // Only the height follows the content; text wraps at the fixed width.
    managedWindow->setContentSize(platform::Size{contentWidth, managedWindow->fittingContentHeight()});
}

// Draws first, so that the window appears with its final texts and height. Then it is put on
// screen, the application is activated and the window takes the keyboard focus. It is not centred
// again.
void SetupWindowController::show(bool showsUsageHint)
{
    platform::requireMainThread(facilities.mainQueue, "SetupWindowController::show");
    this->showsUsageHint = showsUsageHint;
    // Rendered again so that the usage hint follows the new flag.
    if (lastState) {
        render(*lastState);
    }
    managedWindow->show();
    activateApplication(facilities.application);
    managedWindow->makeKeyAndOrderFront();
}

void SetupWindowController::showInFinder()
{
    platform::requireMainThread(facilities.mainQueue, "SetupWindowController::showInFinder");
    // Reveals the running copy itself, the one the user is asked to move to Applications.
    facilities.workspace.revealInFileManager(facilities.bundle.location());
}

void SetupWindowController::openSettings()
{
    platform::requireMainThread(facilities.mainQueue, "SetupWindowController::openSettings");
    // Only forwards the click; whoever set the callback decides what happens.
    onOpenSettings();
}

void SetupWindowController::toggleRecovery()
{
    platform::requireMainThread(facilities.mainQueue, "SetupWindowController::toggleRecovery");
    // The label's hidden flag is the only record of whether the help is open. It is read before it
    // changes: a hidden text is shown and the button then says "Hide Help"; a shown one is hidden
    // and the button says "Permission Help".
    const bool showsHelp = recovery->isHidden();
    recovery->setHidden(!showsHelp);
    recoveryButton->setTitle(localized(showsHelp ? hideHelpTitle : permissionHelpTitle));
    fitToContent();
}

void SetupWindowController::checkAgain()
{
    platform::requireMainThread(facilities.mainQueue, "SetupWindowController::checkAgain");
    // Changes nothing on screen itself; a new result shows only when render() is called with it.
    onCheckAgain();
}

void SetupWindowController::closeSetup()
{
    platform::requireMainThread(facilities.mainQueue, "SetupWindowController::closeSetup");
    // Goes through the window, so this button ends in windowWillClose() just as the frame's close
    // button does.
    managedWindow->close();
}

void SetupWindowController::windowWillClose()
{
    platform::requireMainThread(facilities.mainQueue, "SetupWindowController::windowWillClose");
    // The hint belongs to the first showing only; a later one never brings
    // it back.
    showsUsageHint = false;
    // The height is not fitted here: the next show() draws the last state again and fits it then.
    usageHint->setHidden(true);
    // Called last, when the hint is already gone, so a handler that renders does not bring it
    // back.
    onClose();
}

std::string SetupWindowController::localized(std::string_view english) const
{
    return facilities.localization.localized(english);
}

} // namespace lumeno
