// Numeric ids of the screensaver's own resources, shared by the code and zentavo.rc.
#pragma once

#define IDI_SAVER_ICON 101

#define IDS_SAVER_NAME 1      // the name Windows lists for the screensaver
#define IDS_WINDOW_TITLE 1000 // title of the saver windows and the settings dialog
#define IDS_MAKER_WEB_PAGE 1001 // the maker's web page, opened by the settings dialog

#define IDR_DOCUMENT 107      // the embedded document, resource type "KLR"

// Settings dialog.
#define IDD_SETTINGS 106
#define IDC_PICTURE_POSITION 1023
#define IDC_DISPLAY_SETTINGS 1006
#define IDC_SOUND_SETTINGS 1007
#define IDC_WEBSITE 1017

// Display settings dialog.
#define IDD_DISPLAY_SETTINGS 200
#define IDC_ADAPTER_NAME 2002
#define IDC_RENDERING_NOTE 2003
#define IDC_RENDERING_HELP 2004
#define IDC_DISABLE_HARDWARE 2005
#define IDC_DISPLAY_MODE_GROUP 2009
#define IDC_DISPLAY_MODE_LABEL 2010
#define IDC_DISPLAY_MODE_LIST 2011
#define IDC_AUTOMATIC_TEMPLATE 2012
#define IDC_AUTOMATIC_NOTE 2013
#define IDC_MODE_TEMPLATE 2016

// Sound settings dialog.
#define IDD_SOUND_SETTINGS 2214
#define IDC_VOLUME 1021
#define IDC_MUTE 1022

// Messages of the error mode (2100 to 2112) and rendering notes (2200 to 2212).
#define IDS_ERROR_FIRST 2100
#define IDS_NOTE_HARDWARE_OK 2200
#define IDS_NOTE_HW_NEEDS_SW 2201
#define IDS_NOTE_HW_SW_LACK 2202
#define IDS_NOTE_HW_LACKS_NO_SW 2203
#define IDS_NOTE_NO_HW_SW 2204
#define IDS_NOTE_NO_HW_SW_LACKS 2205
#define IDS_NOTE_NO_HW_NO_SW 2206
#define IDS_NOTE_DISABLED_SW 2207
#define IDS_NOTE_DISABLED_SW_LACKS 2208
#define IDS_NOTE_DISABLED_NO_SW 2209
#define IDS_CAN_USE_HARDWARE 2210
#define IDS_CAN_USE_SOFTWARE 2211
#define IDS_CANNOT_DISPLAY 2212
