/*
 * Compares and sorts UTF-8 strings with one ICU collator that all callers share. The collator is
 * built on first use from the environment's locale, falls back to the root collation, and is
 * absent only when even that fails, in which case plain byte order is used. Each use holds the
 * collator's mutex. Sorting takes the lock once to compute all sort keys, then sorts indices
 * outside it.
 */
#include "platform/Collation.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <numeric>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

namespace {

// The collator is made once and used under a lock: ICU allows sharing one
// only for const use, and this keeps any caller on any thread safe.
struct SharedCollator {
    std::mutex Lock;
    std::unique_ptr<icu::Collator> Collator;

    SharedCollator()
    {
        std::string name = CollationLocaleFromEnvironment();
        // An empty name, from the C or POSIX locale or an unset environment, selects the root
        // collation.
        icu::Locale locale = name.empty() ? icu::Locale::getRoot() : icu::Locale(name.c_str());
        UErrorCode status = U_ZERO_ERROR;
        Collator.reset(icu::Collator::createInstance(locale, status));
        // If the locale's collator cannot be made, root is tried; if that fails too, Collator
        // stays null and callers use byte order.
        if (U_FAILURE(status) || !Collator) {
            status = U_ZERO_ERROR;
            Collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
            if (U_FAILURE(status))
                Collator.reset();
        }
        if (Collator)
            Collator->setStrength(icu::Collator::SECONDARY);
    }
};

SharedCollator& Shared()
{
    // A function-local static is built once, on the first call from any thread, so the environment
    // is read only then.
    static SharedCollator shared;
    return shared;
}

int ByteOrder(const std::string& a, const std::string& b)
{
    int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::string SortKey(icu::Collator& collator, const std::string& text)
{
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(),
                                                                         static_cast<int32_t>(text.size())));
    // Starts at 64 bytes and grows to whatever length ICU reports. For example, a key of 100 bytes
    // returns 100 on the first call, the buffer becomes 100, and the second call fits. A result of
    // zero or less gives an empty key, so the byte tie-break alone orders that path.
    std::string key(64, '\0');
    for (;;) {
        int32_t need = collator.getSortKey(u, reinterpret_cast<uint8_t*>(key.data()),
                                           static_cast<int32_t>(key.size()));
        if (need <= 0)
            return std::string();
        if (static_cast<size_t>(need) <= key.size()) {
            key.resize(static_cast<size_t>(need));
            return key;
        }
        key.assign(static_cast<size_t>(need), '\0');
    }
}

} // namespace

std::string CollationLocaleFromEnvironment()
{
    std::string name;
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            name = value;
            break;
        }
    }
    // For example, "ja_JP.UTF-8@euro" becomes "ja_JP"; a name with neither character stays whole.
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "C" || name == "POSIX")
        return std::string();
    return name;
}

int CompareCollated(const std::string& A, const std::string& B)
{
    SharedCollator& shared = Shared();
    std::lock_guard<std::mutex> guard(shared.Lock);
    if (!shared.Collator)
        return ByteOrder(A, B);
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult r = shared.Collator->compareUTF8(
        icu::StringPiece(A.data(), static_cast<int32_t>(A.size())),
        icu::StringPiece(B.data(), static_cast<int32_t>(B.size())), status);
    if (U_FAILURE(status))
        return ByteOrder(A, B);
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

void SortByCollation(std::vector<std::string>& List)
{
    // One sort key per path, then a plain sort on the keys.
    std::vector<std::string> keys(List.size());
    {
        SharedCollator& shared = Shared();
        std::lock_guard<std::mutex> guard(shared.Lock);
        // Without a collator every key stays empty, so the sort falls through to byte order.
        if (shared.Collator)
            for (size_t i = 0; i < List.size(); ++i)
                keys[i] = SortKey(*shared.Collator, List[i]);
    }
    std::vector<size_t> order(List.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (int c = keys[a].compare(keys[b]))
            return c < 0;
        // Byte order breaks ties between equal keys, so strings that collate equal land in a fixed
        // order.
        return List[a] < List[b];
    });
    std::vector<std::string> sorted;
    sorted.reserve(List.size());
    for (size_t i : order)
        sorted.push_back(std::move(List[i]));
    List = std::move(sorted);
}
