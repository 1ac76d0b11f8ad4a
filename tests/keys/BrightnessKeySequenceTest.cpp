/*
 * Drives a key sequence with key-downs, key-ups and resets and checks three things after them:
 * whether the event was swallowed, how often the application was asked, and what the sequence
 * remembers. Scripted handlers stand in for the application, and the remembered state is read
 * straight from consumedKeys. One test walks single transitions from each state, one follows whole
 * presses, and one interleaves both directions on a single sequence.
 */
#include "keys/BrightnessKeySequence.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lumeno {
namespace {

using enum BrightnessDirection;

// Records every question the sequence asks and answers from a script; once
// the script runs out it repeats its last answer.
class ScriptedAnswers {
public:
    explicit ScriptedAnswers(std::vector<bool> answers) : answers(std::move(answers)) {}

    // The returned handler keeps a pointer to this object, so the object must outlive each
    // handleKey call that uses it.
    BrightnessKeySequence::KeyDownHandler handler()
    {
        return [this](BrightnessDirection direction) {
            asked.push_back(direction);
            // The question is recorded first, so size() is at least 1 here. With the script {true,
            // false} the first question gives min(1, 2) - 1 = 0 and the third gives min(3, 2) - 1
            // = 1, the last answer again. The script must hold at least one answer, or the
            // subtraction would wrap around.
            const std::size_t index = std::min(asked.size(), answers.size()) - 1;
            return answers[index];
        };
    }

    std::vector<BrightnessDirection> asked;

private:
    std::vector<bool> answers;
};

enum class State { idle, handled, passed };
enum class Input { keyDown, keyUp, reset };

// Keeps a missing entry apart from an entry holding false: the first means no press is open, the
// second means a press is open that the application refused.
std::optional<bool> entryOf(const BrightnessKeySequence& sequence, BrightnessDirection direction)
{
    const auto found = sequence.consumedKeys.find(direction);
    if (found == sequence.consumedKeys.end()) {
        return std::nullopt;
    }
    return found->second;
}

State stateOf(const BrightnessKeySequence& sequence, BrightnessDirection direction)
{
    const std::optional<bool> entry = entryOf(sequence, direction);
    if (!entry) {
        return State::idle;
    }
    return *entry ? State::handled : State::passed;
}

// One row of the state table: the state before, a single input, and what must be seen afterwards.
struct Transition {
    std::string name;
    State from;
    Input input;
    bool answer;         // what onKeyDown answers for this input
    bool swallowed;      // handleKey's result (false for a reset)
    std::size_t asked;   // onKeyDown calls this input caused
    State to;
};

TEST(BrightnessKeySequenceTest, FollowsTheStateTableForEachState)
{
    const std::vector<Transition> table = {
        {"idle, key-down answered true", State::idle, Input::keyDown, true, true, 1, State::handled},
        {"idle, key-down answered false", State::idle, Input::keyDown, false, false, 1, State::passed},
        {"idle, key-up", State::idle, Input::keyUp, true, false, 0, State::idle},
        {"handled, repeat", State::handled, Input::keyDown, true, true, 1, State::handled},
        {"handled, repeat answered false", State::handled, Input::keyDown, false, true, 1, State::handled},
        {"handled, key-up", State::handled, Input::keyUp, true, true, 0, State::idle},
        {"passed, repeat the application would now take", State::passed, Input::keyDown, true, false, 0,
         State::passed},
        {"passed, key-up", State::passed, Input::keyUp, true, false, 0, State::idle},
        {"idle, reset", State::idle, Input::reset, true, false, 0, State::idle},
        {"handled, reset", State::handled, Input::reset, true, false, 0, State::idle},
        {"passed, reset", State::passed, Input::reset, true, false, 0, State::idle},
    };

    for (const Transition& row : table) {
        for (const BrightnessDirection direction : {up, down}) {
            SCOPED_TRACE(row.name + (direction == up ? " (up)" : " (down)"));
            BrightnessKeySequence sequence;
            // The starting state is reached through handleKey itself: one key-down answered true
            // leaves the sequence handled, one answered false leaves it passed. Idle needs no
            // step, as a new sequence is idle.
            if (row.from != State::idle) {
                ScriptedAnswers setup({row.from == State::handled});
                sequence.handleKey(direction, true, setup.handler());
            }
            ASSERT_EQ(stateOf(sequence, direction), row.from);

            // A second script, so that the question asked while setting up is not counted against
            // the row.
            ScriptedAnswers answers({row.answer});
            bool swallowed = false;
            if (row.input == Input::reset) {
                sequence.reset();
            } else {
                swallowed = sequence.handleKey(direction, row.input == Input::keyDown, answers.handler());
            }

            EXPECT_EQ(swallowed, row.swallowed);
            // Builds row.asked copies of the direction, so 0 expects no question at all and 1
            // expects exactly one, for the right direction.
            EXPECT_EQ(answers.asked, std::vector<BrightnessDirection>(row.asked, direction));
            EXPECT_EQ(stateOf(sequence, direction), row.to);
            EXPECT_LE(sequence.consumedKeys.size(), 1u) << "the other direction was touched";
        }
    }
}

struct Press {
    std::string name;
    std::vector<bool> answers;
    std::vector<bool> swallowed; // key-down, repeat, repeat, key-up
    std::size_t asked;
};

TEST(BrightnessKeySequenceTest, FirstAnswerGovernsTheWholePress)
{
    const std::vector<Press> presses = {
        {"handled: every repeat is one more step", {true}, {true, true, true, true}, 3},
        {"passed: later acceptance is not asked for", {false, true}, {false, false, false, false}, 1},
        {"handled, then refused on a repeat", {true, false}, {true, true, true, true}, 3},
    };

    for (const Press& press : presses) {
        SCOPED_TRACE(press.name);
        BrightnessKeySequence sequence;
        ScriptedAnswers answers(press.answers);
        std::vector<bool> swallowed;
        // Further key-downs without a key-up between them are what the sequence sees as repeats.
        for (const bool isKeyDown : {true, true, true, false}) {
            swallowed.push_back(sequence.handleKey(up, isKeyDown, answers.handler()));
        }
        EXPECT_EQ(swallowed, press.swallowed);
        EXPECT_EQ(answers.asked.size(), press.asked);
        // The key-up must erase the entry whichever way the press was answered, or the next press
        // would be taken for a repeat.
        EXPECT_TRUE(sequence.consumedKeys.empty());
    }
}

TEST(BrightnessKeySequenceTest, TracksTheTwoDirectionsIndependently)
{
    BrightnessKeySequence sequence;
    std::vector<BrightnessDirection> asked;
    // Answers by direction and not by script, so an answer stored under the wrong direction shows
    // up as a wrong result below.
    const auto handlesOnlyUp = [&](BrightnessDirection direction) {
        asked.push_back(direction);
        return direction == up;
    };

    EXPECT_TRUE(sequence.handleKey(up, true, handlesOnlyUp));
    EXPECT_FALSE(sequence.handleKey(down, true, handlesOnlyUp));
    EXPECT_TRUE(sequence.handleKey(up, true, handlesOnlyUp));
    EXPECT_FALSE(sequence.handleKey(down, true, handlesOnlyUp));
    EXPECT_FALSE(sequence.handleKey(down, false, handlesOnlyUp));
    // The key-up of the other direction came just before; this press must still be open and still
    // be asked about.
    EXPECT_TRUE(sequence.handleKey(up, true, handlesOnlyUp));
    EXPECT_TRUE(sequence.handleKey(up, false, handlesOnlyUp));

    // Of the seven events only four ask: the three key-downs for up and the first for down. The
    // repeat for down was already refused, and key-ups never ask.
    EXPECT_EQ(asked, (std::vector<BrightnessDirection>{up, down, up, up}));
    EXPECT_TRUE(sequence.consumedKeys.empty());
}

} // namespace
} // namespace lumeno
