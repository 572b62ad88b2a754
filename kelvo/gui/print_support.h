// Whether this build can print: Qt's print support was found (KELVO_PRINT) and has a printer
// and its dialog. Saving as PDF needs only Qt GUI and is always there.
#pragma once

#if defined(KELVO_PRINT)
#include <QtPrintSupport/qtprintsupportglobal.h>
#if QT_CONFIG(printer) && QT_CONFIG(printdialog)
#define KELVO_CAN_PRINT 1
#endif
#endif
