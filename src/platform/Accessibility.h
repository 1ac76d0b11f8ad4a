#pragma once

namespace lumeno::platform {

// Whether the user has let this process observe and filter input (the
// Accessibility permission). The system decides; the program can only ask.
class Accessibility {
public:
    virtual ~Accessibility() = default;

    virtual bool isProcessTrusted() const = 0;

    // The same question, but when access is missing the system also shows the
    // user its own request to grant it. Returns the answer at the moment of
    // asking; the grant, if any, comes later.
    virtual bool isProcessTrustedWithPrompt() = 0;
};

} // namespace lumeno::platform
