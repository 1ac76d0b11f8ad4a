#pragma once

#include <dbus/dbus.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class FuzzedDataProvider;

namespace lumeno::fuzzing {

// Writes D-Bus values that the fuzz input chooses into a libdbus message,
// the way a hostile peer could put them on the wire: any type but unix file
// descriptors, structs and dicts nested through arrays and variants, empty
// arrays of any element type. Everything written is valid for libdbus to
// send (it aborts on invalid UTF-8 or names); whether the message as a whole
// is nested too deeply is left to the wire's own validation.
class DBusFuzzValues {
public:
    // Strings and object paths are often taken from `words` and `paths`:
    // the names our objects compare against, which the fuzzer cannot see
    // through Qt's uninstrumented comparisons.
    DBusFuzzValues(FuzzedDataProvider& data, std::vector<std::string> words, std::vector<std::string> paths);

    // A single complete type, chosen by the input.
    std::string signature();
    // Appends one value of each complete type in `signature` (which must be
    // valid).
    void append(DBusMessageIter& iterator, std::string_view signature);

    std::string text();
    std::string objectPath();
    std::string memberName();

private:
    std::string signature(int containersLeft);
    void appendOne(DBusMessageIter& iterator, std::string_view type);
    void appendArray(DBusMessageIter& iterator, std::string_view elementType);
    std::string word(const std::vector<std::string>& list);

    FuzzedDataProvider& data;
    std::vector<std::string> words;
    std::vector<std::string> paths;
    // Containers open around the value being written, variants included.
    int depth = 0;
};

// Where the single complete type that starts at `position` ends.
std::size_t completeTypeEnd(std::string_view signature, std::size_t position);

} // namespace lumeno::fuzzing
