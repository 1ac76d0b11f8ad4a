/*
 * Registers the "step" action and turns a call to it into a brightness step: the parameter is
 * unwrapped to a word, parsed into a request and handed to the application. A stage that fails
 * returns its own sentence as the failure, and an absent failure means the step was taken.
 */
#include "platform/linux/app/BrightnessStepAction.h"

#include "platform/linux/app/StepDirection.h"
#include "platform/linux/desktop/QtApplication.h"

#include <QDBusVariant>

namespace lumeno::platform {

namespace {

// ActivateAction's parameter is a list of at most one variant; over the bus
// the value may still be wrapped.
QString wordOf(const QVariantList& parameter)
{
    if (parameter.size() != 1) {
        return {};
    }
    const QVariant& value = parameter.front();
    if (value.canConvert<QDBusVariant>()) {
        return value.value<QDBusVariant>().variant().toString();
    }
    return value.toString();
}

} // namespace

void BrightnessStepAction::install(ApplicationActions& actions, QtApplication& application)
{
    actions.add(name, [&application](const QVariantList& parameter) { return perform(application, parameter); });
}

ApplicationActions::Failure BrightnessStepAction::perform(QtApplication& application, const QVariantList& parameter)
{
    const std::optional<BrightnessStepRequest> request = parseStepDirection(wordOf(parameter).toStdString());
    if (!request) {
        return "A step goes up or down.";
    }
    // Two answers in one: absent means the application is in no state to step, false that the step
    // was not taken.
    const std::optional<bool> taken = application.stepBrightness(*request);
    if (!taken) {
        return "Lumeno is starting or quitting and cannot step brightness now.";
    }
    if (!*taken) {
        return "Lumeno cannot control the displays right now; its setup window tells why.";
    }
    return std::nullopt;
}

} // namespace lumeno::platform
