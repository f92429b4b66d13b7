#pragma once
// A cheap look at how deeply a text nests its elements, made before parsing:
// TinyXML's parser recurses once per element level, so a hostile file could
// exhaust the stack.

#include <string>

// The deepest element nesting TinyXML reaches when it parses text (a
// top-level element is level 1, an empty-element tag counts as a level, as
// do the elements open where the parser stops at an error). Never less than
// the parser's own depth: the text is followed as the parser reads it, and
// from where that cannot be done exactly every "<" that could open an
// element counts as one more level. Stops counting once limit is passed and
// returns limit + 1.
int xmlNestingDepth(const std::string& text, int limit);
