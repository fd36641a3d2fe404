// Opening ICU converters.
#include "platform/IcuConverter.h"
#include "platform/Messages.h"

#include "platform/Exceptions.h"

// Only an error code throws: ICU warnings, such as an ambiguous alias, lie below U_ZERO_ERROR and
// pass U_FAILURE.
TConverterPtr OpenConverter(const char* Name)
{
    UErrorCode Error = U_ZERO_ERROR;
    TConverterPtr Converter(ucnv_open(Name, &Error));
    if (U_FAILURE(Error))
        throw Exception(Tr("no converter for %1: %2", Name, u_errorName(Error)));
    return Converter;
}
