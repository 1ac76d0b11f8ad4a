/*
 * Turns fuzz input into D-Bus signatures, names and values and appends them to a libdbus message.
 * A signature is drawn first, with bounded nesting, then walked one complete type at a time: basic
 * types take their value from the input, while containers open a sub-iterator, fill it and close
 * it. A variant draws a new signature while it is being written, so values can nest far deeper
 * than one signature; a depth counter shared by arrays, structs and variants ends that growth.
 */
#include "DBusFuzzValues.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstdint>

namespace lumeno::fuzzing {

namespace {

// Also the source of dict keys, which D-Bus restricts to basic types, so no container code may be
// added here.
constexpr std::string_view basicTypes = "ybnqiuxtdsog";
// Deep enough to pass libdbus's limits of 32 nested arrays, 32 nested
// structs and 64 containers in all, so that the wire's own check is what
// stops the deepest messages.
constexpr int deepestValue = 70;
// One signature stays far below the 32 levels libdbus accepts in a single
// signature (it aborts on more when a container is opened).
constexpr int deepestSignature = 6;
// Far below the 255 bytes of a D-Bus signature, even with a few together.
constexpr std::size_t longestSignature = 64;
constexpr int mostFieldsPerStruct = 4;
constexpr std::size_t mostArrayItems = 8;
constexpr std::size_t longestText = 64;

// Every byte becomes a character: ASCII stays, a NUL (which D-Bus strings
// cannot hold) becomes U+FFFD and the rest U+0080 to U+00FF, so the text is
// valid UTF-8 whatever the input.
std::string validUtf8(std::string_view bytes)
{
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) {
            text += "\xEF\xBF\xBD";
        } else if (byte < 0x80) {
            text += c;
        } else {
            // Two-byte UTF-8: 0xE9 becomes 0xC3 0xA9, which is U+00E9.
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

// Maps a byte to a character that D-Bus names allow, without a digit in first place. Byte 60 gives
// 'h' as the first character (60 % 53 = 7) and '7' later on (60 - 53 = 7).
char nameCharacter(std::uint8_t byte, bool first)
{
    constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
    constexpr std::string_view digits = "0123456789";
    if (first) {
        return letters[byte % letters.size()];
    }
    const std::size_t choice = byte % (letters.size() + digits.size());
    return choice < letters.size() ? letters[choice] : digits[choice - letters.size()];
}

} // namespace

// Expects a valid signature and a position inside it, as nothing here checks for the end of the
// text. For "a{sv}i" from 0, the array passes on to the brace at 1, the loop steps over 's' and
// 'v', and the result is 5, where 'i' starts.
std::size_t completeTypeEnd(std::string_view signature, std::size_t position)
{
    switch (signature[position]) {
    case 'a':
        return completeTypeEnd(signature, position + 1);
    case '(':
    case '{': {
        const char close = signature[position] == '(' ? ')' : '}';
        std::size_t next = position + 1;
        while (signature[next] != close) {
            next = completeTypeEnd(signature, next);
        }
        return next + 1;
    }
    default:
        return position + 1;
    }
}

// The provider is held by reference and must outlive this object. The words and paths are written
// as they stand, so they must already be valid UTF-8 and valid object paths.
DBusFuzzValues::DBusFuzzValues(FuzzedDataProvider& data, std::vector<std::string> words,
                               std::vector<std::string> paths)
    : data(data), words(std::move(words)), paths(std::move(paths))
{
}

std::string DBusFuzzValues::signature()
{
    std::string type = signature(deepestSignature);
    // A signature that is too long is replaced whole, because cutting it could leave a bracket
    // open.
    return type.size() <= longestSignature ? type : "s";
}

std::string DBusFuzzValues::signature(int containersLeft)
{
    enum class Kind { basic, variant, array, dict, structure, kMaxValue = structure };
    // With no levels left only basic types remain, which ends the recursion. The provider returns
    // the lowest value once the input is used up, so that case gives a basic type as well.
    const Kind kind = containersLeft > 0 ? data.ConsumeEnum<Kind>() : Kind::basic;
    switch (kind) {
    case Kind::basic:
        return {basicTypes[data.ConsumeIntegralInRange<std::size_t>(0, basicTypes.size() - 1)]};
    case Kind::variant:
        // The content's type is not part of the signature; it is drawn when the value is written.
        return "v";
    case Kind::array:
        return "a" + signature(containersLeft - 1);
    case Kind::dict: {
        const char key = basicTypes[data.ConsumeIntegralInRange<std::size_t>(0, basicTypes.size() - 1)];
        return std::string("a{") + key + signature(containersLeft - 1) + "}";
    }
    case Kind::structure: {
        std::string fields;
        // At least one field, since D-Bus has no empty structs.
        const int count = data.ConsumeIntegralInRange(1, mostFieldsPerStruct);
        for (int i = 0; i < count; ++i) {
            fields += signature(containersLeft - 1);
        }
        return "(" + fields + ")";
    }
    }
    return "s";
}

std::string DBusFuzzValues::word(const std::vector<std::string>& list)
{
    // The list must not be empty, or size() - 1 wraps around and the index is out of range.
    return list[data.ConsumeIntegralInRange<std::size_t>(0, list.size() - 1)];
}

std::string DBusFuzzValues::text()
{
    if (data.ConsumeBool()) {
        return word(words);
    }
    // The limit counts input bytes; the UTF-8 text can be up to three times as long, when all of
    // them are NUL.
    return validUtf8(data.ConsumeRandomLengthString(longestText));
}

std::string DBusFuzzValues::objectPath()
{
    if (data.ConsumeBool()) {
        return word(paths);
    }
    std::string path;
    const int elements = data.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < elements; ++i) {
        path += '/';
        const int length = data.ConsumeIntegralInRange(1, 8);
        for (int j = 0; j < length; ++j) {
            // Unlike member names, path elements may start with a digit.
            path += nameCharacter(data.ConsumeIntegral<std::uint8_t>(), false);
        }
    }
    // No elements means the root path, the one path that may end in a slash.
    return path.empty() ? "/" : path;
}

std::string DBusFuzzValues::memberName()
{
    std::string name;
    const int length = data.ConsumeIntegralInRange(1, 16);
    for (int i = 0; i < length; ++i) {
        name += nameCharacter(data.ConsumeIntegral<std::uint8_t>(), i == 0);
    }
    return name;
}

void DBusFuzzValues::append(DBusMessageIter& iterator, std::string_view signature)
{
    for (std::size_t position = 0; position < signature.size();) {
        const std::size_t end = completeTypeEnd(signature, position);
        // "sa{sv}i" is written as "s", "a{sv}" and "i", in that order.
        appendOne(iterator, signature.substr(position, end - position));
        position = end;
    }
}

void DBusFuzzValues::appendOne(DBusMessageIter& iterator, std::string_view type)
{
    const auto basic = [&iterator](int code, const auto& value) {
        dbus_message_iter_append_basic(&iterator, code, &value);
    };
    // For string-like types libdbus wants the address of a char pointer, not of the characters.
    const auto string = [&iterator](int code, const std::string& value) {
        const char* pointer = value.c_str();
        dbus_message_iter_append_basic(&iterator, code, &pointer);
    };
    switch (type.front()) {
    case 'y':
        return basic(DBUS_TYPE_BYTE, data.ConsumeIntegral<std::uint8_t>());
    case 'b':
        // libdbus accepts only 0 and 1 for a boolean.
        return basic(DBUS_TYPE_BOOLEAN, dbus_bool_t(data.ConsumeBool() ? 1 : 0));
    case 'n':
        return basic(DBUS_TYPE_INT16, data.ConsumeIntegral<std::int16_t>());
    case 'q':
        return basic(DBUS_TYPE_UINT16, data.ConsumeIntegral<std::uint16_t>());
    case 'i':
        // Mostly near the ids our menu has, so that calls reach its entries.
        return basic(DBUS_TYPE_INT32, data.ConsumeBool() ? data.ConsumeIntegralInRange<std::int32_t>(-1, 8)
                                                         : data.ConsumeIntegral<std::int32_t>());
    case 'u':
        return basic(DBUS_TYPE_UINT32, data.ConsumeIntegral<std::uint32_t>());
    case 'x':
        return basic(DBUS_TYPE_INT64, data.ConsumeIntegral<std::int64_t>());
    case 't':
        return basic(DBUS_TYPE_UINT64, data.ConsumeIntegral<std::uint64_t>());
    case 'd':
        // Any bit pattern: NaNs and infinities travel too.
        return basic(DBUS_TYPE_DOUBLE, std::bit_cast<double>(data.ConsumeIntegral<std::uint64_t>()));
    case 's':
        return string(DBUS_TYPE_STRING, text());
    case 'o':
        return string(DBUS_TYPE_OBJECT_PATH, objectPath());
    case 'g': {
        std::string value;
        const int count = data.ConsumeIntegralInRange(0, 3);
        // Up to three signatures of at most 64 bytes give 192, within the 255 allowed.
        for (int i = 0; i < count; ++i) {
            value += signature();
        }
        return string(DBUS_TYPE_SIGNATURE, value);
    }
    case 'v': {
        ++depth;
        // At the depth limit the variant holds a plain integer, so nothing nests any further
        // through it.
        const std::string inner = depth < deepestValue ? signature() : std::string("i");
        DBusMessageIter sub;
        dbus_message_iter_open_container(&iterator, DBUS_TYPE_VARIANT, inner.c_str(), &sub);
        appendOne(sub, inner);
        dbus_message_iter_close_container(&iterator, &sub);
        --depth;
        return;
    }
    case 'a':
        return appendArray(iterator, type.substr(1));
    case '(': {
        ++depth;
        DBusMessageIter sub;
        dbus_message_iter_open_container(&iterator, DBUS_TYPE_STRUCT, nullptr, &sub);
        // Strips the brackets: "(is)" writes its fields as "is".
        append(sub, type.substr(1, type.size() - 2));
        dbus_message_iter_close_container(&iterator, &sub);
        --depth;
        return;
    }
    default:
        // A dict entry only occurs inside an array, which writes it.
        return;
    }
}

void DBusFuzzValues::appendArray(DBusMessageIter& iterator, std::string_view elementType)
{
    ++depth;
    // The view points into a longer signature and has no NUL at its end, so libdbus needs this
    // copy.
    const std::string element(elementType);
    DBusMessageIter sub;
    dbus_message_iter_open_container(&iterator, DBUS_TYPE_ARRAY, element.c_str(), &sub);
    // At the limit the array stays empty, which is still valid because its element type is already
    // declared.
    const std::size_t count = depth < deepestValue ? data.ConsumeIntegralInRange<std::size_t>(0, mostArrayItems) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (element.front() == '{') {
            DBusMessageIter entry;
            dbus_message_iter_open_container(&sub, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
            // "{sv}" becomes "sv", so the key is written before its value.
            append(entry, std::string_view(element).substr(1, element.size() - 2));
            dbus_message_iter_close_container(&sub, &entry);
        } else {
            appendOne(sub, element);
        }
    }
    dbus_message_iter_close_container(&iterator, &sub);
    --depth;
}

} // namespace lumeno::fuzzing
