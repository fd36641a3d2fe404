// The date of a document: SOURCE_DATE_EPOCH or the current time.
#include "platform/Clock.h"

#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for the life of the object.
class TScopedVariable {
public:
    // Copies the old value before setenv overwrites it, then calls tzset so later local-time
    // conversions in the process see a changed TZ at once.
    TScopedVariable(const char* Name, const char* Value) : Name_(Name)
    {
        // The pointer from getenv may not outlive the setenv below, so its text is copied into
        // Old_.
        if (const char* Old = std::getenv(Name))
            Old_ = Old;
        setenv(Name, Value, 1);
        tzset();
    }
    // Puts back the old value, or unsets a variable that was unset before, then calls tzset again
    // so the next test's local time uses the restored zone.
    ~TScopedVariable()
    {
        if (Old_)
            setenv(Name_, Old_->c_str(), 1);
        else
            unsetenv(Name_);
        tzset();
    }

private:
    const char* Name_;
    // Empty when the variable was unset; an old empty value is kept as an empty string and set
    // again on restore.
    std::optional<std::string> Old_;
};

} // namespace

TEST(DocumentTime, SourceDateEpochInTheLocalTimeZone)
{
    // The POSIX zone string JST-9 places local time nine hours east of UTC, so the local fields
    // below differ from the UTC ones.
    TScopedVariable Zone("TZ", "JST-9");
    TScopedVariable Epoch("SOURCE_DATE_EPOCH", "1700000000");
    EXPECT_EQ(DocumentTime(), 1700000000);
    const std::tm Local = DocumentLocalTime();
    // 2023-11-14 22:13:20 UTC is 07:13:20 of the next day nine hours east.
    EXPECT_EQ(Local.tm_year + 1900, 2023);
    EXPECT_EQ(Local.tm_mon + 1, 11);
    EXPECT_EQ(Local.tm_mday, 15);
    EXPECT_EQ(Local.tm_hour, 7);
    EXPECT_EQ(Local.tm_min, 13);
    EXPECT_EQ(Local.tm_sec, 20);
}

TEST(DocumentTime, UnsetOrEmptyIsNow)
{
    // A null value stands for an unset variable, an empty string for one that is set but empty;
    // both must give the current time.
    for (const char* Value : {static_cast<const char*>(nullptr), ""}) {
        // Holds a restorer only in the empty-string case; in the null case the variable is simply
        // unset.
        std::optional<TScopedVariable> Epoch;
        if (Value)
            Epoch.emplace("SOURCE_DATE_EPOCH", Value);
        else
            unsetenv("SOURCE_DATE_EPOCH");
        // Reading the clock before and after brackets the result, so the test holds however long
        // DocumentTime takes.
        const std::time_t Before = std::time(nullptr);
        const std::time_t Got = DocumentTime();
        EXPECT_GE(Got, Before);
        EXPECT_LE(Got, std::time(nullptr));
    }
}

TEST(DocumentTime, ValuesThatAreNoSecondsAreRejected)
{
    TScopedVariable Zone("TZ", "UTC0");
    // Letters, an exponent, surrounding spaces, a sign, a bare minus, a fraction, a number past
    // any integer width and a larger value of seconds must all throw.
    for (const char* Value : {"abc", "17e8", "1700000000 ", " 1700000000", "+5", "-", "1.5",
                              "99999999999999999999", "300000000000"}) {
        SCOPED_TRACE(Value);
        TScopedVariable Epoch("SOURCE_DATE_EPOCH", Value);
        EXPECT_THROW(DocumentTime(), Exception);
        EXPECT_THROW(DocumentLocalTime(), Exception);
    }
    // Zero is valid: under UTC0 it is 1970, and tm_year counts from 1900, giving 70.
    TScopedVariable Epoch("SOURCE_DATE_EPOCH", "0");
    EXPECT_EQ(DocumentLocalTime().tm_year, 70);
}
