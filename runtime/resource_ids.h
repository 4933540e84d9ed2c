// Numeric ids of the screensaver's own resources, shared by the code and zentavo.rc.
#pragma once

#define IDI_SAVER_ICON 101

#define IDS_SAVER_NAME 1      // the name Windows lists for the screensaver
#define IDS_WINDOW_TITLE 1000 // title of the saver windows and the settings dialog
