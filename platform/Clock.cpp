/*
 * Gives the moment every document date uses: SOURCE_DATE_EPOCH when it is set, otherwise the
 * current time. DocumentTime checks the variable strictly, and DocumentLocalTime converts the
 * result with the same year check, so a value that passed the first cannot fail in the second.
 */
#include "platform/Clock.h"
#include "platform/Messages.h"

#include "platform/Exceptions.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr const char* kVariable = "SOURCE_DATE_EPOCH";

[[noreturn]] void RejectValue(const char* Value)
{
    throw Exception(Tr("%1=%2: not a number of seconds since 1970-01-01 00:00 UTC", kVariable, Value));
}

// The local time of Time; false when it lies outside the years 1 to 9999,
// which the four-digit year of every date text cannot hold.
bool ToLocalTime(std::time_t Time, std::tm& Local)
{
    if (!localtime_r(&Time, &Local))
        return false;
    const long long Year = static_cast<long long>(Local.tm_year) + 1900;
    return Year >= 1 && Year <= 9999;
}

} // namespace

std::time_t DocumentTime()
{
    const char* Value = std::getenv(kVariable);
    if (!Value || !*Value)
        return std::time(nullptr);
    long long Seconds = 0;
    const char* End = Value + std::strlen(Value);
    // from_chars takes an optional leading minus but no plus sign or spaces, and Rest != End
    // rejects trailing text, so a value such as "12s" is refused as a whole.
    const auto [Rest, Error] = std::from_chars(Value, End, Seconds);
    std::tm Local{};
    if (Error != std::errc() || Rest != End ||
        Seconds > std::numeric_limits<std::time_t>::max() ||
        Seconds < std::numeric_limits<std::time_t>::min() ||
        !ToLocalTime(static_cast<std::time_t>(Seconds), Local))
        RejectValue(Value);
    return static_cast<std::time_t>(Seconds);
}

std::tm DocumentLocalTime()
{
    std::tm Local{};
    if (!ToLocalTime(DocumentTime(), Local))
        throw Exception(Tr("the local date and time cannot be read"));
    return Local;
}
