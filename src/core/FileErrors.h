#pragma once

#include "core/Failure.h"

#include <QString>

// The number of the platform's last error (errno, or GetLastError on Windows).
int lastSystemError();

// The platform's description of an error, without its final full stop.
QString systemErrorDescription(int systemError);

// "Cannot create file "%s". %s" and "Cannot open file "%s". %s", with the full native path.
Failure cannotCreateFile(const QString& path, int systemError);
Failure cannotOpenFile(const QString& path, int systemError);

// The error number of a line-file operation, as users of the program know them
// (2 file not found, 3 invalid filename, 5 access denied, ...), and its text.
int lineFileErrorNumber(const QString& path, int systemError);
Failure lineFileError(int errorNumber);

// The platform's errors for causes the program finds before the system does, so that their
// texts and numbers are the ones the system itself would give.
int invalidNameError();   // a name that cannot stand in a file name
int accessDeniedError();  // a file the user may not write
int folderInPlaceError(); // a folder where a file should be
int inputOutputError();   // data that could not be read or put back
