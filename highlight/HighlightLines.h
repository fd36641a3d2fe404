// The lines highlighted so far, each with the state source-highlight was in
// when the line began: code repeats many lines (blank ones, braces, common
// statements), and a line begun in the same state is highlighted the same
// and leaves the same state behind, so it is highlighted once.
#pragma once

#include "highlight/StyledText.h"

#include <srchilite/highlightstate.h>
#include <srchilite/sourcehighlighter.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class THighlightedLines {
public:
    // A line's styles and the state it leaves.
    struct TLine {
        TStyleRuns Runs;
        srchilite::HighlightStatePtr State;
        std::vector<srchilite::HighlightStatePtr> Stack; // bottom first
    };

    // The states on a stack, bottom first, and a stack set to them.
    static std::vector<srchilite::HighlightStatePtr> Items(const srchilite::HighlightStateStack& Stack);
    static void SetItems(srchilite::HighlightStateStack& Stack,
                         const std::vector<srchilite::HighlightStatePtr>& Items);

    // Remembers the states of a language definition (as RememberMatches
    // lists them): only lines begun and ended in those are remembered, not
    // in the states source-highlight makes while it reads a line (such a
    // state's address may later be another's).
    void AddStates(const std::vector<const srchilite::HighlightState*>& States);

    // Sets Key to what identifies Line begun in State with Stack below it,
    // in a highlighter whose other choices (style, character set) Context
    // names; false when that state is not one to remember.
    bool MakeKey(const srchilite::HighlightState* State, const srchilite::HighlightStateStack& Stack,
                 std::string_view Context, std::string_view Line, std::string& Key) const;

    const TLine* Find(const std::string& Key) const;

    // Remembers Line under Key when the state it leaves is one to remember.
    // Lines longer than kLongLine are not kept (they seldom repeat); when
    // the lines kept reach kBytes, they are all forgotten.
    void Add(const std::string& Key, TLine Line);

    static constexpr size_t kLongLine = 1024;
    static constexpr size_t kBytes = 4 << 20;

private:
    template <class TStates>
    bool IsKnown(const srchilite::HighlightState* State, const TStates& Stack) const;

    std::unordered_set<const srchilite::HighlightState*> States_;
    std::unordered_map<std::string, TLine> Lines_;
    size_t Bytes_ = 0;
};
