/*
 * Turns a step request from the bus into a brightness step of the running application. The handler
 * that install() registers passes the parameter to perform(), which parses its one word and either
 * refuses at once or starts the step. The answer function travels along with the step and is
 * called with its result.
 */
#include "platform/linux/program/BrightnessStepAction.h"

#include "platform/linux/program/StepDirection.h"
#include "platform/linux/desktop/QtApplication.h"

#include <QDBusVariant>

namespace lumeno::platform {

namespace {

// ActivateAction's parameter is a list of at most one variant; over the bus
// the value may still be wrapped.
QString wordOf(const QVariantList& parameter)
{
    // An empty list and one with several values both give an empty string, which goes through the
    // parser like any other word.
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
    actions.addDeferred(name, [&application](const QVariantList& parameter, ApplicationActions::Answer answer) {
        perform(application, parameter, std::move(answer));
    });
}

void BrightnessStepAction::perform(QtApplication& application, const QVariantList& parameter,
                                   ApplicationActions::Answer answer)
{
    const std::optional<BrightnessStepRequest> request = parseStepDirection(wordOf(parameter).toStdString());
    if (!request) {
        answer(Failure("A step goes up or down."));
        return;
    }
    application.stepBrightness(*request, [answer = std::move(answer)](std::optional<bool> taken) {
        // No value and false are different refusals, and the empty case has to be ruled out before
        // the optional is dereferenced.
        if (!taken) {
            answer(Failure("Lumeno is starting or quitting and cannot step brightness now."));
        } else if (!*taken) {
            answer(Failure("Lumeno cannot control the displays right now; its setup window tells why."));
        } else {
            answer(ApplicationActions::Outcome());
        }
    });
}

} // namespace lumeno::platform
