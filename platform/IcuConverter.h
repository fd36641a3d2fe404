// ICU converters as detection and decoding open and hold them.
#pragma once

#include <cstddef>
#include <memory>
#include <unicode/ucnv.h>

// UTF-16 units converted at a time: the pivot between a source and a target
// converter, or the scratch of a check.
inline constexpr size_t kPivotSize = 4096;

struct TConverterCloser {
    void operator()(UConverter* Converter) const { ucnv_close(Converter); }
};
using TConverterPtr = std::unique_ptr<UConverter, TConverterCloser>;

// The ICU converter of the encoding Name; throws when ICU has none.
TConverterPtr OpenConverter(const char* Name);
