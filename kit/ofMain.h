#pragma once
// Everything a program built on the kit includes.

#include "ofAppBaseWindow.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofConstants.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "ofPoint.h"
#include "ofUtils.h"
#include "ofFileUtils.h"
