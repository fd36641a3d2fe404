// Exception kinds of the system. Every failure is reported by throwing one of
// these; messages are UTF-8 so that both front ends can show them as they are.
#pragma once

#include "platform/Messages.h"

#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message_(std::move(message)) {}
    const char* what() const noexcept override { return Message_.c_str(); }
    const std::string& Message() const noexcept { return Message_; }

private:
    std::string Message_;
};

#define QORVA_DECLARE_EXCEPTION(Name)                              \
    class Name : public Exception {                               \
    public:                                                       \
        using Exception::Exception;                               \
    };

QORVA_DECLARE_EXCEPTION(EInvalidOperation)
QORVA_DECLARE_EXCEPTION(EListError)
QORVA_DECLARE_EXCEPTION(EOutOfMemory)

// The message of a conversion that ran out of memory.
inline constexpr const char* kOutOfMemoryText = TrNoop("メモリが不足しています。");
QORVA_DECLARE_EXCEPTION(EInvalidPointer)
QORVA_DECLARE_EXCEPTION(EFCreateError)
QORVA_DECLARE_EXCEPTION(EFOpenError)
QORVA_DECLARE_EXCEPTION(EInOutError)
// Work stopped on request; no fault of its own.
QORVA_DECLARE_EXCEPTION(EAbort)

#undef QORVA_DECLARE_EXCEPTION
