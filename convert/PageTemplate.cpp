// Expanding header and footer templates.
#include "convert/PageTemplate.h"

#include "convert/DecoratePage.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <ctime>

namespace {

// Walks Template, handing literal text to OnText and each {name} or
// {name:argument} to OnVariable, which answers false for a name it does not
// know (the variable then stays as written).
template <class TText, class TVariable>
void ScanTemplate(std::string_view Template, TText&& OnText, TVariable&& OnVariable)
{
    // Each pass takes a doubled brace, a whole variable or a run of literal text. For "{{x}}" the
    // calls are OnText("{"), OnText("x") and OnText("}"), giving "{x}".
    size_t I = 0;
    while (I < Template.size()) {
        const char C = Template[I];
        if ((C == '{' || C == '}') && I + 1 < Template.size() && Template[I + 1] == C) {
            OnText(Template.substr(I, 1));
            I += 2;
            continue;
        }
        // Only '{' opens a variable, and it closes at the first '}' after it, with no nesting:
        // "{a{b}" gives the name "a{b". A lone '}' goes to the literal path below.
        const size_t Close = C == '{' ? Template.find('}', I) : std::string_view::npos;
        if (Close != std::string_view::npos) {
            const std::string_view Inside = Template.substr(I + 1, Close - I - 1);
            const size_t Colon = Inside.find(':');
            const std::string_view Name = Inside.substr(0, Colon);
            const std::string_view Argument =
                Colon == std::string_view::npos ? std::string_view() : Inside.substr(Colon + 1);
            if (OnVariable(Name, Argument, Colon != std::string_view::npos)) {
                I = Close + 1;
                continue;
            }
        }
        // Literal text up to the next brace that starts a character (a
        // double-byte character's second byte may be a brace).
        size_t End = I;
        do {
            End += AnsiCharLength(Template, End);
        } while (End < Template.size() && Template[End] != '{' && Template[End] != '}');
        OnText(Template.substr(I, End - I));
        I = End;
    }
}

// The document's date and time in a strftime pattern, in ANSI.
std::string FormatDate(std::string_view Pattern)
{
    if (Pattern.empty())
        return {};
    const std::tm Local = DocumentLocalTime();
    const std::string Format(Pattern);
    char Buffer[512];
    // strftime returns 0 when the result and its terminating zero do not fit in 512 bytes, so such
    // a pattern, like one that expands to nothing, gives an empty text.
    const size_t Length = std::strftime(Buffer, sizeof Buffer, Format.c_str(), &Local);
    return AnsiFromNative(std::string_view(Buffer, Length));
}

} // namespace

// Collects the dc bits of the variables whose counts are known only later: "{page} of {pages}"
// gives dcFilePages (1), and "{pages} {docpages}" gives 3. A variable with an argument, such as
// "{pages:x}", adds nothing.
uint8_t DeferredCounts(std::string_view Template)
{
    uint8_t Counts = dcNone;
    ScanTemplate(
        Template, [](std::string_view) {},
        [&](std::string_view Name, std::string_view, bool HasArgument) {
            if (HasArgument)
                return false;
            if (Name == "pages")
                Counts |= dcFilePages;
            else if (Name == "docpages")
                Counts |= dcDocumentPages;
            return true;
        });
    return Counts;
}

std::string ExpandTemplate(std::string_view Template, const TPageValues& Values)
{
    std::string Out;
    ScanTemplate(
        Template, [&](std::string_view Text) { Out.append(Text); },
        [&](std::string_view Name, std::string_view Argument, bool HasArgument) {
            // date is checked first because it is the only variable that takes an argument;
            // "{date:}" reaches FormatDate with an empty pattern and prints nothing.
            if (Name == "date") {
                Out += HasArgument ? FormatDate(Argument) : FormatDateTime();
                return true;
            }
            if (HasArgument)
                return false;
            const std::pair<std::string_view, const std::string*> Texts[] = {
                {"file", &Values.FileName}, {"path", &Values.Path},   {"relpath", &Values.RelPath},
                {"folder", &Values.Folder}, {"header", &Values.Header}, {"title", &Values.Title},
            };
            for (const auto& [Key, Text] : Texts)
                if (Name == Key) {
                    Out += *Text;
                    return true;
                }
            const std::pair<std::string_view, int64_t> Numbers[] = {
                {"page", Values.Page},
                {"pages", Values.Pages},
                {"docpage", Values.DocPage},
                {"docpages", Values.DocPages},
            };
            for (const auto& [Key, Number] : Numbers)
                if (Name == Key) {
                    Out += std::to_string(Number);
                    return true;
                }
            // An unknown name returns false; ScanTemplate then prints "{pgae" as one text run and
            // the lone "}" as another, so "{pgae}" appears unchanged.
            return false;
        });
    return Out;
}

// ScanTemplate hands over text already unescaped, so this rebuilds a template: literal runs and
// replaced names go through Literal, and every other group is rewritten in its braces.
std::string WithFileNames(std::string_view Template, const TPageValues& Values)
{
    // Text that the template prints as it is: each brace doubled.
    const auto Literal = [](std::string_view Text) {
        std::string Out;
        for (size_t I = 0; I < Text.size();) {
            const size_t Length = std::max<size_t>(1, AnsiCharLength(Text, I));
            // Only a single-byte brace is doubled; a brace that is the second byte of a
            // double-byte character is copied as it is. "a{b" becomes "a{{b".
            if (Length == 1 && (Text[I] == '{' || Text[I] == '}'))
                Out += Text[I];
            Out.append(Text.substr(I, Length));
            I += Length;
        }
        return Out;
    };
    std::string Out;
    ScanTemplate(
        Template, [&](std::string_view Text) { Out += Literal(Text); },
        [&](std::string_view Name, std::string_view Argument, bool HasArgument) {
            const std::pair<std::string_view, const std::string*> Names[] = {
                {"file", &Values.FileName}, {"path", &Values.Path},
                {"relpath", &Values.RelPath}, {"folder", &Values.Folder}};
            for (const auto& [Key, Text] : Names)
                if (!HasArgument && Name == Key) {
                    Out += Literal(*Text);
                    return true;
                }
            Out.append("{").append(Name);
            if (HasArgument)
                Out.append(":").append(Argument);
            Out += '}';
            // Returning true for every group keeps it off the literal path, which would double its
            // braces: "{page}" must stay "{page}", not become "{{page}}".
            return true;
        });
    return Out;
}

std::string UnknownTemplateVariable(std::string_view Template)
{
    std::string Unknown;
    ScanTemplate(
        // A "{name}" that no variable has is printed as written by the
        // conversion, but most likely a mistyped variable.
        Template, [](std::string_view) {},
        [&](std::string_view Name, std::string_view, bool HasArgument) {
            static constexpr std::string_view Known[] = {"file",  "path",   "relpath", "folder",
                                                         "header", "title", "page",    "pages",
                                                         "docpage", "docpages"};
            // date is known with or without an argument, every other name only without one, so
            // "{page:3}" counts as unknown. An empty "{}" has the empty name and is reported as
            // "{}".
            const bool IsKnown = Name == "date" ||
                                 (!HasArgument && std::find(std::begin(Known), std::end(Known), Name) !=
                                                      std::end(Known));
            if (!IsKnown && Unknown.empty())
                Unknown = "{" + std::string(Name) + (HasArgument ? ":…}" : "}");
            return true;
        });
    return Unknown;
}
