// Cheaper searches with the same matches: an expression that begins with a
// letter and a run of word bytes (an identifier followed by "(", by "=", a
// declared name) is tried by the regular-expression search at every letter
// of every word and each try runs to the word's end, so that a line costs
// the square of its words' lengths. Such a match never starts right after a
// letter, because the same match would then also start one byte earlier,
// and a search returns the first. Saying so in front of the expression, as
// a look-behind, makes every try inside a word fail at its first byte.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Pattern with that look-behind in front, or empty where the expression's
// beginning is not one of those known to allow it.
std::string SkipWordInsides(const std::string& Pattern);

// Index just past the bracket expression that starts at Text[At] ("["), as
// Boost reads it: a "]" right after "[" or "[^" is a member, "\" escapes the
// next character and "[:alpha:]", "[.x.]" and "[=x=]" end with ":]", ".]"
// and "=]". npos where it is not closed.
size_t BracketEnd(std::string_view Text, size_t At);

// Walks Text as Boost reads an expression, calling Visit(I, Depth) for every
// character outside bracket expressions: for an escape at its "\\" (the
// escaped character is not visited), for "(" and ")" with the depth of the
// groups open after it. False where Visit returns false or a bracket
// expression is not closed.
bool WalkExpression(std::string_view Text, const std::function<bool(size_t I, int Depth)>& Visit);
