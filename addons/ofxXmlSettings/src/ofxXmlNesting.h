#pragma once
// A cheap look at how deeply a text nests its elements, made before parsing:
// the parser recurses once per level, so a hostile file could exhaust the stack.

#include <string>

// The deepest element nesting in text, counted as the parser will see it
// (comments, CDATA, declarations and other markup skipped, empty-element tags
// not counted). Stops counting once limit is passed and returns limit + 1.
int xmlNestingDepth(const std::string& text, int limit);
