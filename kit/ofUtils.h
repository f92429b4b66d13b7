#pragma once
// Time, calendar, number formatting and the data path.

#include <ctime>
#include <string>

// Milliseconds since the run started (the clock is reset by ofRunApp).
int ofGetElapsedTimeMillis();
float ofGetElapsedTimef();
void ofResetElapsedTimeCounter();

// Each query reads the local clock anew.
int ofGetYear();
int ofGetMonth();   // 1 to 12
int ofGetDay();     // day of the month
int ofGetHours();   // 0 to 23
int ofGetMinutes();
int ofGetSeconds();
// One reading of the local clock, for a stamp whose parts must agree.
std::tm ofGetLocalTime();

std::string ofToString(int value);
std::string ofToString(double value, int precision);  // fixed notation

// "data/" before the name: the data folder, relative to the working directory.
std::string ofToDataPath(const std::string& path);

void ofSeedRandom();
