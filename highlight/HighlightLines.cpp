/*
 * Keeps a table from a key (the highlighter's context, the state a line began in, the states below
 * it and the line's text) to the line's styled runs and the state it left. AddStates must run
 * first: MakeKey and Add only accept lines whose start and end states are among those it named. A
 * caller makes a key, looks it up with Find, and on a miss highlights the line and stores the
 * result with Add. When the estimated size would pass kBytes, the whole table is dropped at once.
 */
#include "highlight/HighlightLines.h"

#include <deque>

namespace {

// The states on a stack, bottom first (std::stack keeps them in c).
const std::deque<srchilite::HighlightStatePtr>& Deque(const srchilite::HighlightStateStack& Stack)
{
    // The derived class may name std::stack's protected container c, and the pointer to member
    // formed here can then be applied to a plain stack.
    struct TAccess : srchilite::HighlightStateStack {
        static const std::deque<srchilite::HighlightStatePtr>& Of(
            const srchilite::HighlightStateStack& Of)
        {
            return Of.*&TAccess::c;
        }
    };
    return TAccess::Of(Stack);
}

void AppendPointer(std::string& Key, const void* Pointer)
{
    // The pointer's own bytes, not what it points to, go into the key, so two states match only
    // when they are the same object.
    Key.append(reinterpret_cast<const char*>(&Pointer), sizeof Pointer);
}

} // namespace

std::vector<srchilite::HighlightStatePtr> THighlightedLines::Items(
    const srchilite::HighlightStateStack& Stack)
{
    return {Deque(Stack).begin(), Deque(Stack).end()};
}

void THighlightedLines::SetItems(srchilite::HighlightStateStack& Stack,
                                 const std::vector<srchilite::HighlightStatePtr>& Items)
{
    while (!Stack.empty())
        Stack.pop();
    for (const srchilite::HighlightStatePtr& Item : Items)
        Stack.push(Item);
}

void THighlightedLines::AddStates(const std::vector<const srchilite::HighlightState*>& States)
{
    States_.insert(States.begin(), States.end());
}

template <class TStates>
bool THighlightedLines::IsKnown(const srchilite::HighlightState* State, const TStates& Stack) const
{
    if (!States_.count(State))
        return false;
    for (const srchilite::HighlightStatePtr& Item : Stack)
        if (!States_.count(Item.get()))
            return false;
    return true;
}

bool THighlightedLines::MakeKey(const srchilite::HighlightState* State,
                                const srchilite::HighlightStateStack& Stack,
                                std::string_view Context, std::string_view Line,
                                std::string& Key) const
{
    // No key means the line is highlighted without the table.
    if (Line.size() > kLongLine || !IsKnown(State, Deque(Stack)))
        return false;
    Key.assign(Context);
    AppendPointer(Key, State);
    // The depth comes before the fixed-size pointers, so a stack of two pointers followed by the
    // line cannot be read as a stack of one whose line starts with pointer bytes.
    const size_t Depth = Stack.size();
    Key.append(reinterpret_cast<const char*>(&Depth), sizeof Depth);
    for (const srchilite::HighlightStatePtr& Item : Deque(Stack))
        AppendPointer(Key, Item.get());
    Key.append(Line);
    return true;
}

const THighlightedLines::TLine* THighlightedLines::Find(const std::string& Key) const
{
    const auto It = Lines_.find(Key);
    // The pointer stays valid until an Add clears the table.
    return It == Lines_.end() ? nullptr : &It->second;
}

void THighlightedLines::Add(const std::string& Key, TLine Line)
{
    // The state a line ends in must be known too, or a state made while reading the line would be
    // stored.
    if (!IsKnown(Line.State.get(), Line.Stack))
        return;
    // The key twice (in the table and as the copy of a long string), the
    // runs, the stack and the table's node and bucket.
    const size_t Bytes = 2 * Key.size() + Line.Runs.size() * sizeof(TStyleRun)
                         + Line.Stack.size() * sizeof(srchilite::HighlightStatePtr)
                         + sizeof(TLine) + 96;
    // With kBytes at 4 MiB, an entry that would pass it empties the table first, so Bytes_ starts
    // again from that entry.
    if (Bytes_ + Bytes > kBytes) {
        Lines_.clear();
        Bytes_ = 0;
    }
    // A key that is already present keeps its entry and adds nothing to Bytes_.
    if (Lines_.emplace(Key, std::move(Line)).second)
        Bytes_ += Bytes;
}
