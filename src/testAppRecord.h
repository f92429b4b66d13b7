#pragma once
// The records of the saved-shapes document, as saves write them; shared with
// the benchmarks and tests that build such records.

#include "ofxPoint2f.h"
#include "ofxXmlSettings.h"

#include <vector>

// Appends a record element at the document, moves into it and gives it its
// Meta stamp: day/month/year, and hours:minutes (with :seconds when asked).
void openRecord(ofxXmlSettings& xml, const char* tag, bool withSeconds);

// Appends the record's which-th Points (0 or 1) with one Point, x then y,
// for every point, and comes back to the record.
void appendPoints(ofxXmlSettings& xml, int which, const std::vector<ofxPoint2f>& points);
