// The moment a document is dated. With SOURCE_DATE_EPOCH set (the
// reproducible-builds convention) every date a document holds is that moment,
// so two runs over the same input give the same bytes.
#pragma once

#include <ctime>

// SOURCE_DATE_EPOCH when it is set and not empty, else the current time.
// Throws Exception when the variable holds anything but a whole number of
// seconds of the years 1 to 9999.
std::time_t DocumentTime();

// DocumentTime() in the local time zone.
std::tm DocumentLocalTime();
